#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need (only those missing),
# then configures and builds into the given folder (default: build/).
# Usage: tools/setup.sh [build-dir] [extra cmake arguments...]
set -euo pipefail
cd "$(dirname "$0")/.."

PACKAGES=(
  build-essential cmake ninja-build pkg-config g++
  libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev libsdl2-image-dev
  libbox2d-dev libsqlite3-dev sqlite3 libcurl4-openssl-dev nlohmann-json3-dev libsecret-1-dev
  fonts-dejavu-core googletest libgtest-dev libbenchmark-dev
  xvfb xauth dbus dbus-x11 gnome-keyring python3 time openssl xdg-utils curl
  clang libclang-rt-14-dev libx11-dev
  libcpp-httplib-dev libssl-dev libsodium-dev libpq-dev postgresql
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
if ((${#missing[@]})); then
  echo "Installing missing packages: ${missing[*]}"
  SUDO=()
  if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null; then
      echo "tools/setup.sh: these packages are missing and sudo is not installed: ${missing[*]}" >&2
      echo "tools/setup.sh: run this once as root (or install sudo), then again as yourself." >&2
      exit 1
    fi
    SUDO=(sudo)
  fi
  "${SUDO[@]}" apt-get update -qq
  # sudo drops the caller's environment, so the front end is set on the far side of it:
  # no debconf question may stop an unattended install.
  "${SUDO[@]}" env DEBIAN_FRONTEND=noninteractive \
    apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

BUILD_DIR="${1:-build}"
shift || true
if [ ! -f "$BUILD_DIR/build.ninja" ]; then
  cmake -S . -B "$BUILD_DIR" -G Ninja "$@"
fi
cmake --build "$BUILD_DIR" -j"$(nproc)"
