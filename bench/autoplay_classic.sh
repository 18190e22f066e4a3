#!/usr/bin/env bash
# Whole-game benchmark: the bot plays 300 classic turns headless (restarting lost games).
# Prints the run's summary: simulated seconds per real second, the longest frame and the
# longest frame of a row step, and the peak memory of the process.
# Usage: bench/autoplay_classic.sh [build-dir] [turns] [seed]
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR="${1:-build}"
TURNS="${2:-300}"
SEED="${3:-4}"
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
/usr/bin/time -f '{"peakRssKiB":%M}' -o "$data/time.json" \
  "$BUILD_DIR/rowbreaker" --headless --start classic --autoplay --turns "$TURNS" \
  --seed "$SEED" --data-dir "$data" > "$data/summary.json"
python3 - "$data/summary.json" "$data/time.json" <<'PY'
import json, sys
s = json.load(open(sys.argv[1])); s.update(json.load(open(sys.argv[2])))
print(json.dumps(s, indent=2))
PY
