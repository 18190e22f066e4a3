#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (-fsanitize=fuzzer,address,undefined) from only the
# sources each one needs, then runs each for a given time. Targets:
#   driver_line  the driver's command lines (engine/driver)
#   settings     the settings file reader (--config)
#   layout       the level layout parser (game/levels)
#   wire_records the records read from the game's backend (game/online)
# Seeds live in fuzz/corpus/TARGET and fuzz/cases/TARGET (kept in git); what a run finds goes to a scratch corpus in
# the build folder. A crash stops that target, leaves the input in build-fuzz/crashes/ and makes
# the script exit 1: copy the input into fuzz/cases/TARGET/ (the engine and game tests replay
# every case there), then mend the fault.
#
# Usage: tools/fuzz.sh [-t SECONDS] [-j JOBS] [-b BUILD_DIR] [TARGET...]
#   -t SECONDS   how long each target runs (default 60; 0 only builds)
#   -j JOBS      parallel fuzzing processes per target (default 1)
#   -b DIR       where the programs go (default build-fuzz)
# FUZZ_SEED=N fixes the fuzzer's random seed (0, the default, picks one); CI fixes it, so a run
# there repeats the start of a sequence already explored here.
set -uo pipefail
cd "$(dirname "$0")/.."

SECONDS_EACH=60
JOBS=1
OUT=build-fuzz
while getopts "t:j:b:h" opt; do
  case "$opt" in
    t) SECONDS_EACH="$OPTARG" ;;
    j) JOBS="$OPTARG" ;;
    b) OUT="$OPTARG" ;;
    *) sed -n '2,15p' "$0" | sed 's/^# \{0,1\}//'; exit 2 ;;
  esac
done
shift $((OPTIND - 1))
mkdir -p "$OUT" && OUT="$(cd "$OUT" && pwd)"
TARGETS=("$@")
((${#TARGETS[@]})) || TARGETS=(driver_line settings layout wire_records)

CXX="${FUZZ_CXX:-clang++}"
command -v "$CXX" >/dev/null || { echo "fuzz.sh: $CXX is missing (tools/setup.sh installs clang)" >&2; exit 2; }
FLAGS=(-std=c++20 -g -O1 -fno-omit-frame-pointer -fsanitize=fuzzer,address,undefined
       -fno-sanitize-recover=undefined -I. -DROWBREAKER_SOURCE_DIR="\"$PWD\"")

sources_of() {
  case "$1" in
    driver_line) echo engine/driver/driver.cpp engine/driver/line_reader.cpp engine/input/input.cpp engine/platform/stop_signal.cpp \
                      engine/platform/log.cpp engine/store/prefs.cpp engine/store/store.cpp \
                      engine/scene/static_reset.cpp ;;
    settings) echo engine/platform/settings.cpp engine/platform/log.cpp ;;
    layout) echo game/levels/layout_parser.cpp ;;
    wire_records) echo game/online/wire_records.cpp engine/net/json.cpp engine/platform/log.cpp ;;
    *) return 1 ;;
  esac
}
libs_of() {
  case "$1" in
    driver_line) echo -lsqlite3 -pthread ;;
    *) echo ;;
  esac
}

mkdir -p "$OUT/crashes"
# The targets build side by side.
builds=()
for t in "${TARGETS[@]}"; do
  srcs=$(sources_of "$t") || { echo "fuzz.sh: no target $t" >&2; exit 2; }
  bin="$OUT/${t}_fuzz"
  # Rebuilt only when a source or header under the folders it uses is newer.
  newest=$(find fuzz engine game/levels game/online -newer "$bin" \( -name '*.cpp' -o -name '*.h' \) 2>/dev/null | head -1)
  if [ ! -x "$bin" ] || [ -n "$newest" ]; then
    echo "fuzz.sh: building $t" >&2
    # shellcheck disable=SC2046
    "$CXX" "${FLAGS[@]}" "fuzz/${t}_fuzz.cpp" $srcs -o "$bin" $(libs_of "$t") &
    builds+=($!)
  fi
done
for pid in "${builds[@]}"; do wait "$pid" || { echo "fuzz.sh: a target did not build" >&2; exit 2; }; done

status=0
for t in "${TARGETS[@]}"; do
  bin="$OUT/${t}_fuzz"
  [ "$SECONDS_EACH" = 0 ] && continue
  scratch="$OUT/corpus/$t"
  mkdir -p "$scratch" "fuzz/corpus/$t" "fuzz/cases/$t"
  echo "fuzz.sh: running $t for ${SECONDS_EACH}s" >&2
  # Parallel jobs write their own fuzz-N.log files in the current folder: that is $OUT.
  parallel=()
  [ "$JOBS" -gt 1 ] && parallel=(-jobs="$JOBS" -workers="$JOBS")
  root="$PWD"
  (
    cd "$OUT" &&
    ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}" \
    "$bin" "$scratch" "$root/fuzz/corpus/$t" "$root/fuzz/cases/$t" \
      -max_total_time="$SECONDS_EACH" -timeout=10 -rss_limit_mb=2048 -max_len=65536 -seed="${FUZZ_SEED:-0}" \
      "${parallel[@]}" -print_final_stats=1 -artifact_prefix="$OUT/crashes/$t-"
  ) >"$OUT/$t.log" 2>&1
  rc=$?
  grep -E "^stat::number_of_executed_units|^stat::new_units_added" "$OUT/$t.log" | sed "s/^/fuzz.sh: $t /" >&2
  if [ $rc -ne 0 ]; then
    echo "fuzz.sh: $t FAILED (exit $rc); the input is in $OUT/crashes/, the report in $OUT/$t.log:" >&2
    grep -E "ERROR|SUMMARY|runtime error|Test unit written" "$OUT/$t.log" | head -5 >&2
    status=1
  fi
done
exit $status
