#!/bin/sh
# Pictures of the menus in a real window (under Xvfb) for docs/: the welcome picture, the
# privacy policy, the start menu, the main menu, the level grid, the shop, the daily reward and
# how to play.
# Usage: tools/menu_screenshots.sh [build-dir]   (needs Xvfb and python3)
set -eu
BUILD=${1:-build}
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BIN="$ROOT/$BUILD/rowbreaker"
DOCS="$ROOT/docs"
WORK=$(mktemp -d)
DISP=:$((90 + $$ % 9))
Xvfb "$DISP" -screen 0 1280x1024x24 >/dev/null 2>&1 &
XPID=$!
# A local page for the connection check, so the pictures show a connected game.
python3 -m http.server 0 --bind 127.0.0.1 --directory "$WORK" >"$WORK/http.log" 2>&1 &
HPID=$!
trap 'kill $XPID $HPID 2>/dev/null; rm -rf "$WORK"' EXIT
sleep 1
PORT=$(sed -n 's/.*port \([0-9]*\).*/\1/p' "$WORK/http.log" | head -n 1)
printf '{"connectivityUrl":"http://127.0.0.1:%s/"}\n' "$PORT" >"$WORK/config.json"

cat >"$WORK/script.jsonl" <<JSON
{"cmd":"step","frames":40}
{"cmd":"screenshot","file":"$DOCS/menu_welcome.png"}
{"cmd":"advance","seconds":3.6}
{"cmd":"screenshot","file":"$DOCS/menu_start.png"}
{"cmd":"click","path":"Canvas/StartMenu/Main/PlayAsGuest"}
{"cmd":"advance","seconds":1.6}
{"cmd":"screenshot","file":"$DOCS/menu_daily_reward.png"}
{"cmd":"click","path":"Canvas/DailyReward/RewardPanel/Main/Claim"}
{"cmd":"advance","seconds":3}
{"cmd":"screenshot","file":"$DOCS/menu_main.png"}
{"cmd":"click","path":"Canvas/MainMenu/Levels"}
{"cmd":"advance","seconds":1.2}
{"cmd":"screenshot","file":"$DOCS/menu_level_grid.png"}
{"cmd":"click","path":"Canvas/LevelGrid/Main/Back"}
{"cmd":"advance","seconds":1.2}
{"cmd":"click","path":"Canvas/MainMenu/Shop"}
{"cmd":"advance","seconds":1.2}
{"cmd":"screenshot","file":"$DOCS/menu_shop.png"}
{"cmd":"click","path":"Canvas/ShopMenu/Main/Back"}
{"cmd":"advance","seconds":1.2}
{"cmd":"click","path":"Canvas/MainMenu/HowToPlay"}
{"cmd":"advance","seconds":1.2}
{"cmd":"screenshot","file":"$DOCS/menu_how_to_play.png"}
{"cmd":"quit"}
JSON

# The first start: the privacy policy after the welcome picture.
printf '{"cmd":"advance","seconds":3.6}\n{"cmd":"screenshot","file":"%s/menu_policy.png"}\n{"cmd":"quit"}\n' \
    "$DOCS" >"$WORK/first.jsonl"
DISPLAY=$DISP SDL_AUDIODRIVER=dummy "$BIN" --data-dir "$WORK/first" --config "$WORK/config.json" \
    --seed 4 --script "$WORK/first.jsonl" >/dev/null 2>&1

# Some progress, so the grid and the shop show stars, unlocked levels and skins.
SETUP="$WORK/setup.jsonl"
: >"$SETUP"
printf '{"cmd":"prefs.set","key":"Policy","int":1}\n' >>"$SETUP"
for i in 1 2 3 4 5 6; do printf '{"cmd":"prefs.set","key":"LevelUnlock%s","int":1}\n' "$i" >>"$SETUP"; done
for kv in 1:3 2:3 3:2 5:1; do
    printf '{"cmd":"prefs.set","key":"LevelStar%s","int":%s}\n' "${kv%%:*}" "${kv##*:}" >>"$SETUP"
done
printf '{"cmd":"prefs.set","key":"CurrentLevel","int":6}\n' >>"$SETUP"
for i in 1 3 6 7 10; do printf '{"cmd":"prefs.set","key":"BallUnlock%s","int":1}\n' "$i" >>"$SETUP"; done
printf '{"cmd":"prefs.set","key":"CurrentBall","int":7}\n{"cmd":"prefs.set","key":"Star","int":250}\n{"cmd":"quit"}\n' >>"$SETUP"
"$BIN" --headless --data-dir "$WORK/data" --script "$SETUP" >/dev/null

DISPLAY=$DISP SDL_AUDIODRIVER=dummy "$BIN" --data-dir "$WORK/data" --config "$WORK/config.json" \
    --clock 2026-12-23T10:00:00+07:00 --seed 4 --script "$WORK/script.jsonl" >/dev/null 2>&1
echo "pictures written to $DOCS/menu_*.png"
