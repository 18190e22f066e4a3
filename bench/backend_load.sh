#!/usr/bin/env bash
# Load test of rowbreaker-server on 127.0.0.1: CLIENTS concurrent players (default 200) register,
# then log in, download and upload their progress record and post scores for SECONDS (default
# 60), against SQLite and then PostgreSQL. Prints requests per second, p50/p99 latency and errors.
# Usage: bench/backend_load.sh [build-dir] [clients] [seconds] [password-cost]
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR="${1:-build}"
CLIENTS="${2:-200}"
SECONDS_RUN="${3:-60}"
COST="${4:-interactive}"
WORK="$(mktemp -d)"
. bench/backend_pg.sh
trap 'kill "${SERVER_PID:-}" 2>/dev/null || true; pg_stop; cat "$WORK/server.err" | grep -v "^{" | sort | uniq -c | head; rm -rf "$WORK"' EXIT

echo "== SQLite (password cost $COST)"
server_start --data-dir "$WORK/sqlite" --password-cost "$COST" --threads 256
"$BUILD_DIR/backend_load" 127.0.0.1 "$PORT" "$CLIENTS" "$SECONDS_RUN" || true
kill "$SERVER_PID"; wait "$SERVER_PID" || true

echo "== PostgreSQL (password cost $COST)"
pg_start
server_start --data-dir "$WORK/pg" --database "$PG_URL" --db-connections 32 --password-cost "$COST" --threads 256
"$BUILD_DIR/backend_load" 127.0.0.1 "$PORT" "$CLIENTS" "$SECONDS_RUN" || true
kill "$SERVER_PID"; wait "$SERVER_PID" || true
