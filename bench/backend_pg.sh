# Sourced by the backend benchmarks: starts a throwaway PostgreSQL on a Unix socket in a private
# folder (no TCP port) and sets PG_URL; pg_stop stops it and removes the folder.
PG_BIN="$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)"
pg_start() {
  PG_DIR="$(mktemp -d "${TMPDIR:-/tmp}/rowbreaker-pg.XXXXXX")"
  RUN_AS=()
  if [ "$(id -u)" -eq 0 ]; then chown postgres: "$PG_DIR"; RUN_AS=(runuser -u postgres --); fi
  "${RUN_AS[@]}" "$PG_BIN/initdb" -D "$PG_DIR/data" -U postgres -A trust -E UTF8 --no-sync >/dev/null
  "${RUN_AS[@]}" "$PG_BIN/pg_ctl" -D "$PG_DIR/data" -l "$PG_DIR/server.log" -w \
    -o "-k $PG_DIR -c listen_addresses='' -c max_connections=200" start >/dev/null
  "${RUN_AS[@]}" "$PG_BIN/psql" -h "$PG_DIR" -U postgres -qc "CREATE DATABASE rowbreaker" >/dev/null
  PG_URL="postgresql:///rowbreaker?host=$PG_DIR&user=postgres"
}
pg_stop() {
  [ -n "${PG_DIR:-}" ] || return 0
  "${RUN_AS[@]}" "$PG_BIN/pg_ctl" -D "$PG_DIR/data" -m fast stop >/dev/null 2>&1 || true
  rm -rf "$PG_DIR"
  PG_DIR=""
}
# Starts the server in the background on a free port of 127.0.0.1; sets SERVER_PID and PORT.
server_start() {
  "$BUILD_DIR/rowbreaker-server" --listen 127.0.0.1:0 --quiet "$@" >"$WORK/server.out" 2>>"$WORK/server.err" &
  SERVER_PID=$!
  for _ in $(seq 100); do grep -q 'listening on' "$WORK/server.out" 2>/dev/null && break; sleep 0.1; done
  PORT="$(sed -n 's|.*://127.0.0.1:\([0-9]*\)/.*|\1|p' "$WORK/server.out")"
  [ -n "$PORT" ] || { echo "the server did not start:" >&2; cat "$WORK/server.err" >&2; exit 1; }
}
