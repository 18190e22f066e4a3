#!/usr/bin/env bash
# Runs ctest in a build folder, inside a D-Bus session of its own (tools/test.sh starts it
# with dbus-run-session). First it starts, for this run only:
#   - a throwaway gnome-keyring whose login collection is unlocked, in a private home, so the
#     credential tests store and read back a real secret without touching anyone's keyring;
#   - a virtual X display (Xvfb) when there is none, for the real-window test.
#   - a throwaway PostgreSQL server on a Unix socket in a private folder (no TCP port), for the
#     backend tests against PostgreSQL.
# All are stopped when the run ends. Usage: tools/run_tests.sh [build-dir] [ctest arguments...]
set -uo pipefail
BUILD_DIR="${1:-build}"
shift || true

WORK="$(mktemp -d "${TMPDIR:-/tmp}/rowbreaker-tests.XXXXXX")"
KEYRING_PID=""
XVFB_PID=""
PG_DIR=""
PG_CTL=()
cleanup() {
  if [ -n "$PG_DIR" ]; then
    "${PG_CTL[@]}" -D "$PG_DIR/data" -m immediate stop >/dev/null 2>&1
    rm -rf "$PG_DIR"
  fi
  [ -n "$KEYRING_PID" ] && kill "$KEYRING_PID" 2>/dev/null && wait "$KEYRING_PID" 2>/dev/null
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null && wait "$XVFB_PID" 2>/dev/null
  rm -rf "$WORK"
}
trap cleanup EXIT

secret_service_up() {
  dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.NameHasOwner string:org.freedesktop.secrets 2>/dev/null | grep -q 'boolean true'
}

# The credential tests run (and must pass) whenever this is set; a keyring that cannot be
# started makes them fail with a clear message rather than skip.
export ROWBREAKER_TEST_KEYRING=1
if [ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ]; then
  echo "run_tests.sh: no D-Bus session; run it as 'dbus-run-session -- $0' (tools/test.sh does)." >&2
  echo "run_tests.sh: the credential tests will fail." >&2
elif ! command -v gnome-keyring-daemon >/dev/null; then
  echo "run_tests.sh: gnome-keyring-daemon is not installed (tools/setup.sh installs it);" \
       "the credential tests will fail." >&2
elif secret_service_up; then
  echo "run_tests.sh: this D-Bus session already has a secret service; using it." >&2
else
  mkdir -p "$WORK/home"
  # --unlock reads the password from standard input and creates the login collection with
  # it, unlocked; it becomes the default collection. --foreground keeps the daemon our child.
  HOME="$WORK/home" XDG_DATA_HOME="$WORK/home/.local/share" XDG_CONFIG_HOME="$WORK/home/.config" \
    XDG_CACHE_HOME="$WORK/home/.cache" \
    gnome-keyring-daemon --foreground --unlock --components=secrets \
    < <(printf '%s' "rowbreaker-test") >"$WORK/keyring.log" 2>&1 &
  KEYRING_PID=$!
  for _ in $(seq 100); do
    secret_service_up && break
    kill -0 "$KEYRING_PID" 2>/dev/null || break
    sleep 0.1
  done
  if secret_service_up; then
    echo "run_tests.sh: throwaway gnome-keyring running (pid $KEYRING_PID)." >&2
  else
    echo "run_tests.sh: gnome-keyring did not come up; the credential tests will fail. Its log:" >&2
    cat "$WORK/keyring.log" >&2
  fi
fi

if [ -z "${DISPLAY:-}" ] && command -v Xvfb >/dev/null; then
  # Xvfb picks a free display itself and writes its number once it accepts clients.
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$WORK/display" >"$WORK/xvfb.log" 2>&1 &
  XVFB_PID=$!
  for _ in $(seq 100); do
    [ -s "$WORK/display" ] && break
    kill -0 "$XVFB_PID" 2>/dev/null || break
    sleep 0.1
  done
  if [ -s "$WORK/display" ]; then
    export DISPLAY=":$(tr -d '[:space:]' <"$WORK/display")"
    echo "run_tests.sh: Xvfb on display $DISPLAY." >&2
  else
    echo "run_tests.sh: Xvfb did not start; tests that need a window will skip or fail. Its log:" >&2
    cat "$WORK/xvfb.log" >&2
    XVFB_PID=""
  fi
fi

# PostgreSQL refuses to run as root, so as root it runs as the postgres account the package made.
PG_BIN="$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)"
export ROWBREAKER_TEST_PG_REQUIRED=1
if [ -z "$PG_BIN" ]; then
  echo "run_tests.sh: PostgreSQL is not installed (tools/setup.sh installs it); its backend tests will fail." >&2
else
  PG_DIR="$(mktemp -d "${TMPDIR:-/tmp}/rowbreaker-pg.XXXXXX")"
  RUN_AS=()
  if [ "$(id -u)" -eq 0 ]; then
    chown postgres: "$PG_DIR"
    RUN_AS=(runuser -u postgres --)
  fi
  PG_CTL=("${RUN_AS[@]}" "$PG_BIN/pg_ctl")
  if "${RUN_AS[@]}" "$PG_BIN/initdb" -D "$PG_DIR/data" -U postgres -A trust -E UTF8 --no-sync \
       >"$PG_DIR/initdb.log" 2>&1 &&
     "${PG_CTL[@]}" -D "$PG_DIR/data" -l "$PG_DIR/server.log" -w -t 60 \
       -o "-k $PG_DIR -c listen_addresses='' -c fsync=off -c max_connections=200" start >/dev/null 2>&1; then
    export ROWBREAKER_TEST_PG_HOST="$PG_DIR"
    echo "run_tests.sh: throwaway PostgreSQL on socket $PG_DIR." >&2
  else
    echo "run_tests.sh: PostgreSQL did not start; its backend tests will fail. Its log:" >&2
    cat "$PG_DIR/initdb.log" "$PG_DIR/server.log" >&2 2>/dev/null
  fi
fi

ctest --test-dir "$BUILD_DIR" --output-on-failure -j"$(nproc)" "$@"
