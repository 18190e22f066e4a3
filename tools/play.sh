#!/usr/bin/env bash
# Sets everything up on a fresh Debian 12 machine, builds, and plays Rowbreaker.
# Any arguments are passed to the game (see `build/rowbreaker --help`).
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh build
exec build/rowbreaker "$@"
