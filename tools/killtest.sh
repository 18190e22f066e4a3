#!/usr/bin/env bash
# K random SIGKILLs of a headless autoplay run on one data folder. Each run plays classic games
# through the driver while a marker is written twice per frame (killtest.a and killtest.b, the
# same number, one frame after another). Before each kill the file is read from outside (what
# it holds then is committed); after it the store must pass integrity_check, hold both markers
# equal (never half a frame) and hold at least the marker read before the kill (never losing
# a committed frame); the next run must open it without calling it damaged.
# Usage: tools/killtest.sh [kills=100] [build-dir=build]
set -uo pipefail
KILLS="${1:-100}"
BUILD="${2:-build}"
BIN="$BUILD/rowbreaker"
command -v sqlite3 >/dev/null || { echo "killtest: needs the sqlite3 program (tools/setup.sh installs it)" >&2; exit 2; }
[ -x "$BIN" ] || { echo "killtest: no $BIN; build first" >&2; exit 2; }
DATA="$(mktemp -d "${TMPDIR:-/tmp}/rowbreaker-killtest.XXXXXX")"
trap 'rm -rf "$DATA"' EXIT
DB="$DATA/prefs.sqlite"
q() { sqlite3 -readonly "$DB" "$1" 2>/dev/null; }
marker() { q "SELECT value FROM prefs WHERE key='killtest.a'"; }

fail=0; lost=0; next=1
for ((k = 1; k <= KILLS; k++)); do
  # The driver's lines: two markers, then a frame; as fast as the program takes them.
  ( for ((m = next; m < next + 1000000; m++)); do
      printf '{"cmd":"prefs.set","key":"killtest.a","int":%d}\n{"cmd":"prefs.set","key":"killtest.b","int":%d}\n{"cmd":"step","frames":1}\n' "$m" "$m"
    done ) | "$BIN" --headless --autoplay --start classic --seed "$k" --frame-time 0.05 --data-dir "$DATA" >/dev/null 2>&1 &
  pid=$!
  sleep "$(awk -v r=$RANDOM 'BEGIN { printf "%.2f", 0.3 + r / 32768 * 1.2 }')"
  before="$(marker)"; before="${before:-0}"
  # The game process itself (the last of the pipeline); the feeder then ends on a broken pipe.
  kill -KILL "$pid" 2>/dev/null; wait "$pid" 2>/dev/null
  check="$(q 'PRAGMA integrity_check')"
  a="$(marker)"; b="$(q "SELECT value FROM prefs WHERE key='killtest.b'")"
  if [ "$check" != "ok" ]; then echo "kill $k: integrity_check says: $check"; fail=$((fail + 1)); fi
  if [ "${a:-0}" != "${b:-0}" ]; then echo "kill $k: half a frame (a=$a b=$b)"; fail=$((fail + 1)); fi
  if [ "${a:-0}" -lt "$before" ]; then echo "kill $k: lost committed frames ($a < $before)"; fail=$((fail + 1)); lost=$((lost + 1)); fi
  next=$(( ${a:-0} + 1 ))
done
# The next run opens it as it is.
printf '{"cmd":"step","frames":2}\n{"cmd":"log"}\n{"cmd":"quit"}\n' | "$BIN" --headless --data-dir "$DATA" >"$DATA/last.out" 2>&1
if grep -q damaged "$DATA/last.out"; then echo "the store was called damaged after the kills"; fail=$((fail + 1)); fi
echo "killtest: $KILLS kills, last marker $((next - 1)), $fail failures, $lost with committed frames lost"
[ "$fail" -eq 0 ]
