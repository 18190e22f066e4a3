#!/usr/bin/env bash
# Whole-game benchmark: one 100-balls game played by the bot headless, from the map's build to
# the game's end. Prints the run's summary (simulated seconds per real second, the longest
# frame) and the peak memory of the process.
# Usage: bench/hundred_balls.sh [build-dir] [seed]
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR="${1:-build}"
SEED="${2:-3}"
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
/usr/bin/time -f '{"peakRssKiB":%M}' -o "$data/time.json" \
  "$BUILD_DIR/rowbreaker" --headless --start 100balls --autoplay --turns 1 \
  --seed "$SEED" --data-dir "$data" > "$data/summary.json"
python3 - "$data/summary.json" "$data/time.json" <<'PY'
import json, sys
s = json.load(open(sys.argv[1])); s.update(json.load(open(sys.argv[2])))
print(json.dumps(s, indent=2))
PY
