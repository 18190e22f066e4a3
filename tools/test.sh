#!/usr/bin/env bash
# Sets everything up on a fresh Debian 12 machine, builds, and runs every test.
# Usage: tools/test.sh [build-dir] [extra cmake arguments...]
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR="${1:-build}"
tools/setup.sh "$@"
# The credential tests talk to a real gnome-keyring inside a private D-Bus session,
# and the window test needs an X server: both are started here for the run.
exec dbus-run-session -- tools/run_tests.sh "$BUILD_DIR"
