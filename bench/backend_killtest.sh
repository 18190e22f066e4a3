#!/usr/bin/env bash
# Kill test of rowbreaker-server: under load, the server is killed with SIGKILL KILLS times (at a
# random moment each round) and started again on the same database; after each restart every
# account, record and score the server had acknowledged must be there and whole.
# Usage: bench/backend_killtest.sh [build-dir] [kills] [sqlite|postgresql]
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR="${1:-build}"
KILLS="${2:-10}"
KIND="${3:-sqlite}"
WORK="$(mktemp -d)"
. bench/backend_pg.sh
trap 'kill -9 "${SERVER_PID:-}" 2>/dev/null || true; pg_stop; rm -rf "$WORK"' EXIT
ARGS=(--data-dir "$WORK/data" --password-cost minimal --threads 64)
if [ "$KIND" = postgresql ]; then pg_start; ARGS+=(--database "$PG_URL"); fi
failures=0
for round in $(seq "$KILLS"); do
  server_start "${ARGS[@]}"
  "$BUILD_DIR/backend_load" 127.0.0.1 "$PORT" 50 30 --acked "$WORK/acked" --prefix "k$round" >/dev/null 2>&1 &
  LOAD_PID=$!
  sleep "$(python3 -c 'import random; print(round(random.uniform(0.5, 3.0), 2))')"
  kill -9 "$SERVER_PID"; wait "$SERVER_PID" 2>/dev/null || true
  wait "$LOAD_PID" 2>/dev/null || true
  server_start "${ARGS[@]}"
  if ! "$BUILD_DIR/backend_load" verify 127.0.0.1 "$PORT" "$WORK/acked"; then failures=$((failures + 1)); fi
  kill "$SERVER_PID"; wait "$SERVER_PID" 2>/dev/null || true
done
echo "$KIND: $KILLS kills, $failures rounds lost acknowledged data"
[ "$failures" -eq 0 ]
