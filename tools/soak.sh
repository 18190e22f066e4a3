#!/usr/bin/env bash
# Soak: the autoplay bot plays N classic turns on each of M seeds, all seeds in parallel, each
# in a data folder of its own. Reports per seed and in total: crashes (a signal or a non-zero
# exit), sanitizer reports on standard error (use a -DROWBREAKER_SANITIZE=ON build to get any),
# turns longer than 40 s of game time (the bot skips those; flatTurnsOver40s counts the ones in
# which a ball was still flying level), and balls seen outside the field.
# Exits 1 when any run crashed, wrote a sanitizer report or lost a ball out of the field.
#
# Usage: tools/soak.sh [-n TURNS] [-m SEEDS] [-f FIRST_SEED] [-b BINARY] [-t SECONDS] [-k]
#   -n TURNS       turns per seed (default 10000)
#   -m SEEDS       how many seeds, run in parallel (default 3)
#   -f FIRST_SEED  the first seed; the others follow it (default 1)
#   -b BINARY      the program (default build/rowbreaker)
#   -t SECONDS     stop a run after this long (SIGTERM; it still reports; default: no limit)
#   -k             keep the work folder (logs, data folders) and print its path
set -uo pipefail
cd "$(dirname "$0")/.."

TURNS=10000
SEEDS=3
FIRST=1
BIN=build/rowbreaker
LIMIT=""
KEEP=0
while getopts "n:m:f:b:t:kh" opt; do
  case "$opt" in
    n) TURNS="$OPTARG" ;;
    m) SEEDS="$OPTARG" ;;
    f) FIRST="$OPTARG" ;;
    b) BIN="$OPTARG" ;;
    t) LIMIT="$OPTARG" ;;
    k) KEEP=1 ;;
    *) sed -n '2,16p' "$0" | sed 's/^# \{0,1\}//'; exit 2 ;;
  esac
done
[ -x "$BIN" ] || { echo "soak.sh: no program at $BIN (build it first)" >&2; exit 2; }

WORK="$(mktemp -d "${TMPDIR:-/tmp}/rowbreaker-soak.XXXXXX")"
PIDS=()
cleanup() {
  for pid in "${PIDS[@]}"; do kill "$pid" 2>/dev/null; done
  if [ "$KEEP" = 1 ]; then echo "soak.sh: work folder kept: $WORK" >&2; else rm -rf "$WORK"; fi
}
trap cleanup EXIT
trap 'exit 130' INT TERM

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1}"
echo "soak.sh: $TURNS turns on $SEEDS seed(s) from $FIRST with $BIN" >&2
began=$(date +%s)
for ((i = 0; i < SEEDS; ++i)); do
  seed=$((FIRST + i))
  mkdir -p "$WORK/$seed/data"
  (
    cmd=("$BIN" --headless --autoplay --start classic --turns "$TURNS" --seed "$seed"
         --data-dir "$WORK/$seed/data")
    if [ -n "$LIMIT" ]; then cmd=(timeout -s TERM "$LIMIT" "${cmd[@]}"); fi
    "${cmd[@]}" </dev/null >"$WORK/$seed/summary.json" 2>"$WORK/$seed/stderr.log"
    echo $? >"$WORK/$seed/rc"
  ) &
  PIDS+=($!)
done
for pid in "${PIDS[@]}"; do wait "$pid"; done
PIDS=()
elapsed=$(($(date +%s) - began))

python3 - "$WORK" "$FIRST" "$SEEDS" "$elapsed" <<'EOF'
import json, re, sys
work, first, seeds, elapsed = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4])
report = re.compile(r"ERROR: (Address|Leak|Memory|Thread)Sanitizer|runtime error:|SUMMARY: \w+Sanitizer")
totals = {"turns": 0, "crashes": 0, "sanitizerReports": 0, "turnsOver40s": 0, "flatTurnsOver40s": 0,
          "ballsOutsideField": 0}
bad = False
for seed in range(first, first + seeds):
    d = f"{work}/{seed}"
    rc = int(open(f"{d}/rc").read().strip() or -1)
    err = open(f"{d}/stderr.log", errors="replace").read()
    reports = sum(1 for line in err.splitlines() if report.search(line))
    try:
        s = json.loads(open(f"{d}/summary.json").read().strip().splitlines()[-1])
    except Exception:
        s = {}
    crashed = rc != 0 or not s
    line = {"seed": seed, "exit": rc, "crashed": crashed, "sanitizerReports": reports,
            "turns": s.get("turns"), "turnsOver40s": s.get("turnsSkipped"),
            "flatTurnsOver40s": s.get("flatTurnsSkipped"),
            "longestTurnSeconds": s.get("longestTurnSeconds"),
            "ballsOutsideField": s.get("ballsOutsideField"), "gamesLost": s.get("gamesLost"),
            "best": s.get("best"), "realSeconds": s.get("realSeconds"),
            "longestFrameMs": s.get("longestFrameMs"), "stopped": s.get("stopped")}
    print(json.dumps(line))
    if crashed or reports:
        tail = "\n".join(err.splitlines()[-15:])
        print(f"--- seed {seed}: last lines of standard error ---\n{tail}", file=sys.stderr)
    totals["turns"] += s.get("turns") or 0
    totals["crashes"] += int(crashed)
    totals["sanitizerReports"] += reports
    totals["turnsOver40s"] += s.get("turnsSkipped") or 0
    totals["flatTurnsOver40s"] += s.get("flatTurnsSkipped") or 0
    totals["ballsOutsideField"] += s.get("ballsOutsideField") or 0
    bad = bad or crashed or reports > 0 or (s.get("ballsOutsideField") or 0) > 0
totals["seeds"] = seeds
totals["wallSeconds"] = elapsed
print(json.dumps({"total": totals}))
sys.exit(1 if bad else 0)
EOF
