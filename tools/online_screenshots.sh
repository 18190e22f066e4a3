#!/bin/sh
# Pictures of the online windows in a real window (under Xvfb) for docs/: the log-in form, the
# registration form, the leaderboard with its calendar and a level result's top three, against
# a local backend with three players who posted scores today.
# Usage: tools/online_screenshots.sh [build-dir]   (needs Xvfb, python3 and curl)
set -eu
BUILD=${1:-build}
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BIN="$ROOT/$BUILD/rowbreaker"
DOCS="$ROOT/docs"
WORK=$(mktemp -d)
DISP=:$((80 + $$ % 9))
Xvfb "$DISP" -screen 0 1280x1024x24 >/dev/null 2>&1 &
XPID=$!
python3 -m http.server 0 --bind 127.0.0.1 --directory "$WORK" >"$WORK/http.log" 2>&1 &
HPID=$!
mkdir "$WORK/server"
"$ROOT/$BUILD/rowbreaker-server" --listen 127.0.0.1:0 --data-dir "$WORK/server" --password-cost minimal \
    >"$WORK/server.log" 2>&1 &
SPID=$!
trap 'kill $XPID $HPID $SPID 2>/dev/null; rm -rf "$WORK"' EXIT
sleep 1
PORT=$(sed -n 's/.*port \([0-9]*\).*/\1/p' "$WORK/http.log" | head -n 1)
API=$(sed -n 's/.*listening on \(http[^ ]*\).*/\1/p' "$WORK/server.log" | head -n 1)
printf '{"connectivityUrl":"http://127.0.0.1:%s/","serverURL":"%s"}\n' "$PORT" "$API" >"$WORK/config.json"

# Three players with today's scores.
for p in "maya 4210 3" "oskar 3180 2" "lin 950 1"; do
    set -- $p
    curl -s -d "username=$1&email=$1@example.test&password=secret1" "${API}user/register" >/dev/null
    TOKEN=$(curl -s -d "login=$1&password=secret1&game_id=1" "${API}user/login" |
        python3 -c 'import json,sys; print(json.load(sys.stdin)["data"]["user"]["token"])')
    curl -s -H "authorization: Bearer $TOKEN" -d "score=$2&game_id=1&level=$3" "${API}score" >/dev/null
done

W='Canvas/SimpleLogin'
run() {  # run DATA-DIR EXTRA-ARGS... < commands (a line "sleep" waits for the server)
    data=$1
    shift
    while IFS= read -r line; do
        if [ "$line" = sleep ]; then sleep 1; else printf '%s\n' "$line"; fi
    done | DISPLAY=$DISP SDL_AUDIODRIVER=dummy "$BIN" --data-dir "$data" --config "$WORK/config.json" \
        --seed 4 --script /dev/stdin "$@" >/dev/null 2>&1
}

run "$WORK/menu" <<JSON
{"cmd":"prefs.set","key":"Policy","int":1}
{"cmd":"advance","seconds":3.6}
{"cmd":"click","path":"Canvas/StartMenu/Main/PlayAsGuest"}
{"cmd":"advance","seconds":1.6}
{"cmd":"click","path":"Canvas/DailyReward/RewardPanel/Main/Close"}
{"cmd":"advance","seconds":1}
{"cmd":"click","path":"Canvas/MainMenu/Login"}
{"cmd":"advance","seconds":1.2}
{"cmd":"type","path":"$W/Login/Main/User","text":"maya"}
{"cmd":"type","path":"$W/Login/Main/Password","text":"secret1"}
{"cmd":"click","path":"$W/Login/Main/Remember"}
{"cmd":"screenshot","file":"$DOCS/online_login.png"}
{"cmd":"click","path":"$W/Login/Main/RegisterLink"}
{"cmd":"advance","seconds":1.2}
{"cmd":"type","path":"$W/Register/Main/UserName","text":"ann"}
{"cmd":"type","path":"$W/Register/Main/Email","text":"ann@example.test"}
{"cmd":"type","path":"$W/Register/Main/Password","text":"secret1"}
{"cmd":"type","path":"$W/Register/Main/Confirm","text":"secret1"}
{"cmd":"screenshot","file":"$DOCS/online_register.png"}
{"cmd":"click","path":"$W/Register/Main/Back"}
{"cmd":"advance","seconds":1.2}
{"cmd":"click","path":"Canvas/MainMenu/Leaderboard"}
sleep
{"cmd":"advance","seconds":1.5}
{"cmd":"screenshot","file":"$DOCS/online_leaderboard_calendar.png"}
{"cmd":"quit"}
JSON

# A level cleared with the TNT booster: the result with today's top three.
run "$WORK/level" --start level:1 <<JSON
{"cmd":"prefs.set","key":"hasRate","int":1}
{"cmd":"step","frames":30}
{"cmd":"click","path":"Canvas/MainGame/ButtonMain/BottomItem/TntButton"}
{"cmd":"advance","seconds":10}
sleep
{"cmd":"advance","seconds":1}
{"cmd":"click","path":"Canvas/GameOverPanel/RewardNotice/Card/ClaimButton"}
{"cmd":"advance","seconds":3}
sleep
{"cmd":"advance","seconds":1}
{"cmd":"screenshot","file":"$DOCS/online_level_top3.png"}
{"cmd":"quit"}
JSON
echo "pictures written under $DOCS"
