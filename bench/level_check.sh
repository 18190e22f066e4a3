#!/usr/bin/env bash
# The level checker's benchmark: every shipped layout through the parser, then all 132
# catalogue levels played by the bot headless. Prints the summary line (levels, cleared,
# real seconds) and the peak memory; the per-level table goes to the file given (default: a
# temporary file, so docs/level_check.md is only rewritten on purpose).
# Usage: bench/level_check.sh [build-dir] [report.md]
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR="${1:-build}"
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
REPORT="${2:-$data/level_check.md}"
/usr/bin/time -f '{"peakRssKiB":%M}' -o "$data/time.json" \
  "$BUILD_DIR/rowbreaker" --check-levels --check-out "$REPORT" > "$data/out.jsonl" || true
python3 - "$data/out.jsonl" "$data/time.json" <<'PY'
import json, sys
lines = [json.loads(l) for l in open(sys.argv[1]) if l.startswith("{")]
s = lines[-1]; s.update(json.load(open(sys.argv[2])))
turns = sorted(l["turns"] for l in lines[:-1] if l.get("cleared"))
if turns:
    s["turnsMin"], s["turnsMedian"], s["turnsMax"] = turns[0], turns[len(turns) // 2], turns[-1]
print(json.dumps(s, indent=2))
PY
