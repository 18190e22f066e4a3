#!/usr/bin/env bash
# Runs ctest in a build folder inside an already running D-Bus session:
# starts a throwaway gnome-keyring and a virtual X display first.
set -uo pipefail
BUILD_DIR="${1:-build}"
export ROWBREAKER_TEST_KEYRING_HOME
ROWBREAKER_TEST_KEYRING_HOME="$(mktemp -d)"
if command -v gnome-keyring-daemon >/dev/null; then
  # An unlocked login keyring in a private home, so nothing of the user's is touched.
  (export HOME="$ROWBREAKER_TEST_KEYRING_HOME" XDG_DATA_HOME="$ROWBREAKER_TEST_KEYRING_HOME/.local/share"
   echo -n "rowbreaker-test" | gnome-keyring-daemon --unlock --components=secrets >/dev/null 2>&1
   gnome-keyring-daemon --start --components=secrets >/dev/null 2>&1) || true
fi
if [ -z "${DISPLAY:-}" ] && command -v Xvfb >/dev/null; then
  disp=":$((90 + RANDOM % 400))"
  Xvfb "$disp" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
  XVFB_PID=$!
  export DISPLAY="$disp"
  trap 'kill $XVFB_PID 2>/dev/null' EXIT
  for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X${disp#:}" ] && break; sleep 0.1; done
fi
ctest --test-dir "$BUILD_DIR" --output-on-failure -j"$(nproc)"
