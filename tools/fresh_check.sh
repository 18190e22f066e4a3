#!/usr/bin/env bash
# Checks that the README's two commands work on a fresh Debian 12 machine: it builds a bare
# bookworm root file system with debootstrap, clones this repository's committed state into
# it and, inside chroot, runs tools/test.sh as root, then tools/play.sh headless and without a
# display. With --user it then runs tools/test.sh again, in a second fresh root, as a normal
# user with passwordless sudo (the sudo path of tools/setup.sh).
# Everything is unmounted and the root removed at the end, whatever happened (--keep keeps
# the root, still unmounted, to look into).
#
# Usage (as root, on a Debian machine): tools/fresh_check.sh [--user] [--keep] [ROOT]
#   ROOT    where the fresh root goes; default /var/tmp/rowbreaker-fresh-root. It must not exist.
#   MIRROR  the Debian mirror (default: the first one in this machine's apt sources).
# Logs: ROOT.log (root run) and ROOT-user.log (user run), beside the root.
set -euo pipefail
REPO="$(cd "$(dirname "$0")/.." && pwd)"

WITH_USER=0
KEEP=0
ROOT=""
for a in "$@"; do
  case "$a" in
    --user) WITH_USER=1 ;;
    --keep) KEEP=1 ;;
    -*) echo "fresh_check.sh: unknown option $a" >&2; exit 2 ;;
    *) ROOT="$a" ;;
  esac
done
ROOT="${ROOT:-/var/tmp/rowbreaker-fresh-root}"
ROOT="$(realpath -m "$ROOT")"

[ "$(id -u)" -eq 0 ] || { echo "fresh_check.sh: run as root (debootstrap, mount, chroot)" >&2; exit 2; }
[ ! -e "$ROOT" ] || { echo "fresh_check.sh: $ROOT already exists" >&2; exit 2; }
case "$ROOT/" in
  "$REPO"/*) echo "fresh_check.sh: the root must not be inside the repository" >&2; exit 2 ;;
esac
command -v debootstrap >/dev/null || apt-get install -y -qq debootstrap

if [ -z "${MIRROR:-}" ]; then
  MIRROR="$(cat /etc/apt/sources.list.d/*.sources 2>/dev/null |
              awk '/^URIs:/ && $2 ~ /\/debian\/?$/ {print $2; exit}')"
  [ -n "$MIRROR" ] || MIRROR="$(awk '$1 == "deb" && $3 ~ /^bookworm$/ {print $2; exit}' \
                                  /etc/apt/sources.list 2>/dev/null)"
  MIRROR="${MIRROR:-http://deb.debian.org/debian}"
fi
MIRROR="${MIRROR%/}"
SECURITY_MIRROR="${SECURITY_MIRROR:-${MIRROR%/debian}/debian-security}"

MOUNTED=()
ROOTS=()
unmount_all() {
  local i
  for ((i = ${#MOUNTED[@]} - 1; i >= 0; i--)); do
    umount "${MOUNTED[i]}" 2>/dev/null || umount -l "${MOUNTED[i]}" || true
  done
  MOUNTED=()
}
cleanup() {
  unmount_all
  local r
  for r in "${ROOTS[@]}"; do
    if grep -q " $r[/ ]" /proc/mounts; then
      echo "fresh_check.sh: something is still mounted under $r; not removing it" >&2
    elif ((KEEP)); then
      echo "fresh_check.sh: kept $r (unmounted)" >&2
    else
      rm -rf --one-file-system "$r"
    fi
  done
}
trap cleanup EXIT

# A bare bookworm root (minbase: no sudo, no locales, no fonts, no X) with the repository in it.
make_root() {
  local r="$1"
  ROOTS+=("$r")
  echo "== debootstrap bookworm into $r from $MIRROR"
  debootstrap --variant=minbase bookworm "$r" "$MIRROR" >"$r.debootstrap.log" 2>&1 ||
    { tail -20 "$r.debootstrap.log" >&2; return 1; }
  rm -f "$r/etc/apt/sources.list"
  cat >"$r/etc/apt/sources.list.d/debian.sources" <<EOF
Types: deb
URIs: $MIRROR
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb
URIs: $SECURITY_MIRROR
Suites: bookworm-security
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF
  cp /etc/resolv.conf "$r/etc/resolv.conf"
  local d
  for d in proc sys dev dev/pts dev/shm; do
    mount --bind "/$d" "$r/$d"
    MOUNTED+=("$r/$d")
  done
  mount -t tmpfs tmpfs "$r/tmp"
  MOUNTED+=("$r/tmp")
}

in_root() {  # in_root ROOT USER COMMAND: a login-like, clean environment, no standard input
  local r="$1" user="$2" cmd="$3"
  if [ "$user" = root ]; then
    env -i HOME=/root PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin TERM=dumb \
      /usr/sbin/chroot "$r" /bin/bash -c "$cmd" </dev/null
  else
    env -i PATH=/usr/local/bin:/usr/bin:/bin TERM=dumb \
      /usr/sbin/chroot "$r" /usr/sbin/runuser -u "$user" -- \
      env HOME="/home/$user" USER="$user" LOGNAME="$user" /bin/bash -c "$cmd" </dev/null
  fi
}
export -f in_root

FAILED=0
check() {  # check NAME COMMAND...: runs it, says PASS or FAIL
  local name="$1"; shift
  if "$@"; then echo "PASS $name"; else echo "FAIL $name"; FAILED=1; fi
}

# --- as root -------------------------------------------------------------------------------
make_root "$ROOT"
git clone -q "$REPO" "$ROOT/root/rowbreaker"
echo "== tools/test.sh as root (log: $ROOT.log)"
start=$SECONDS
check "tools/test.sh as root" \
  bash -c 'in_root "$@" >"$0.log" 2>&1 && grep -q "^100% tests passed" "$0.log"' \
  "$ROOT" "$ROOT" root 'cd /root/rowbreaker && tools/test.sh'
echo "   took $((SECONDS - start)) s"; tail -3 "$ROOT.log"

quit_cmds='{"cmd":"step","frames":30}\n{"cmd":"state"}\n{"cmd":"quit"}\n'
check "play.sh --headless --start classic (end of input)" \
  in_root "$ROOT" root 'cd /root/rowbreaker && tools/play.sh --headless --start classic >/dev/null'
check "play.sh --headless --start classic (quit command)" \
  bash -c 'in_root "$@" | grep -q "\"gameState\":\"PLAY\""' _ "$ROOT" root \
  "cd /root/rowbreaker && printf '$quit_cmds' | tools/play.sh --headless --start classic"
check "play.sh without a display says so and exits 1" \
  bash -c 'out="$(in_root "$@" 2>&1)"; rc=$?; [ $rc -eq 1 ] && grep -q "no display" <<<"$out"' \
  _ "$ROOT" root 'cd /root/rowbreaker && tools/play.sh'
unmount_all

# --- as a normal user with passwordless sudo ----------------------------------------------
if ((WITH_USER)); then
  UROOT="$ROOT-user"
  make_root "$UROOT"
  in_root "$UROOT" root 'apt-get update -qq &&
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq sudo >/dev/null &&
    useradd -m -s /bin/bash player &&
    echo "player ALL=(ALL) NOPASSWD:ALL" >/etc/sudoers.d/player && chmod 440 /etc/sudoers.d/player &&
    rm -rf /var/lib/apt/lists/*'
  git clone -q "$REPO" "$UROOT/home/player/rowbreaker"
  in_root "$UROOT" root 'chown -R player:player /home/player/rowbreaker'
  echo "== tools/test.sh as a user with sudo (log: $UROOT.log)"
  start=$SECONDS
  check "tools/test.sh as a user with sudo" \
    bash -c 'in_root "$@" >"$0.log" 2>&1 && grep -q "^100% tests passed" "$0.log"' \
    "$UROOT" "$UROOT" player 'cd ~/rowbreaker && tools/test.sh'
  echo "   took $((SECONDS - start)) s"; tail -3 "$UROOT.log"
  check "debconf asked nothing under sudo" bash -c '! grep -q "unable to initialize frontend" "$0.log"' "$UROOT"
  unmount_all
fi

((FAILED == 0)) && echo "fresh_check.sh: all checks passed" || echo "fresh_check.sh: some checks FAILED"
exit "$FAILED"
