#!/usr/bin/env bash
# Tries the README's two commands the way a new user on a fresh Debian 12 meets them: a
# minimal Debian 12 made with debootstrap in a folder, a normal user with sudo and no locale,
# only what scripts/install-deps.sh installs. The project (this working tree as it is, without
# build/ and var/) is copied in; the user runs scripts/test.sh, then scripts/run.sh up to the
# main window under Xvfb, of which a screenshot is written. Needs root and the Debian package
# mirror, nothing else.
#
# Usage (as root): scripts/check-fresh.sh [folder]      (default: /var/tmp/ostrel-fresh)
#   The Debian made by debootstrap is kept in <folder>/base and copied for each run, so a
#   second run does not fetch it again; <folder>/root is the run's system, left for a look
#   afterwards; <folder>/test.log, run.log and main-window.png are what the run wrote.
#   OSTREL_FRESH_MIRROR  the Debian mirror (default http://deb.debian.org/debian)
#   OSTREL_FRESH_PGPORT  the port of the private cluster inside (default: a free one); the
#                        system inside shares this machine's network, so not 5432 or 5433
#   OSTREL_JOBS          passed on to the build and ctest inside
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
[[ $(id -u) -eq 0 ]] || { echo "check-fresh.sh må kjøres som root (debootstrap og chroot)" >&2; exit 2; }
WORK=$(mkdir -p "${1:-/var/tmp/ostrel-fresh}" && cd "${1:-/var/tmp/ostrel-fresh}" && pwd)
MIRROR=${OSTREL_FRESH_MIRROR:-http://deb.debian.org/debian}
BASE="$WORK/base"
SYS="$WORK/root"
USERNAME=ostrel

free_port() {
  python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])' 2>/dev/null ||
    shuf -i 20000-29999 -n 1
}
PGPORT_INSIDE=${OSTREL_FRESH_PGPORT:-$(free_port)}

if ! command -v debootstrap >/dev/null; then
  DEBIAN_FRONTEND=noninteractive apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends debootstrap
fi

if [[ ! -f $BASE/.complete ]]; then
  rm -rf "$BASE"
  echo "Lager et minimalt Debian 12 i $BASE"
  debootstrap --variant=minbase --include=sudo,passwd bookworm "$BASE" "$MIRROR" >"$WORK/debootstrap.log"
  touch "$BASE/.complete"
fi

# The run's system. Its mounts live in a mount namespace of their own (below), so none is
# left behind here; still, never remove a folder something is mounted on.
if findmnt -rn -o TARGET | grep -q "^$SYS\(/\|$\)"; then
  echo "Noe er montert under $SYS; avbryter" >&2
  exit 1
fi
rm -rf "$SYS"
cp -a "$BASE" "$SYS"
rm -f "$SYS/.complete"
cp /etc/resolv.conf "$SYS/etc/resolv.conf"
# The system inside shares this machine's network: services the packages bring (Debian's
# PostgreSQL cluster, MariaDB) must not start there at installation and take this machine's
# ports. The user's scripts start what they need themselves.
printf '#!/bin/sh\nexit 101\n' >"$SYS/usr/sbin/policy-rc.d"
chmod 755 "$SYS/usr/sbin/policy-rc.d"
chroot "$SYS" useradd -m -s /bin/bash -G sudo "$USERNAME"
echo "$USERNAME ALL=(ALL) NOPASSWD:ALL" >"$SYS/etc/sudoers.d/$USERNAME"
chmod 440 "$SYS/etc/sudoers.d/$USERNAME"
project="/home/$USERNAME/ostrel"
mkdir -p "$SYS$project"
(cd "$ROOT" && git ls-files -z -co --exclude-standard | grep -zv '^\(build\|build-asan\|var\)/' |
  tar --null -T - -cf -) | tar -xf - -C "$SYS$project"
chroot "$SYS" chown -R "$USERNAME:$USERNAME" "$project"

# A user's login environment with no locale at all: no LANG, no LC_*.
userenv=(env -i HOME="/home/$USERNAME" USER="$USERNAME" LOGNAME="$USERNAME" SHELL=/bin/bash TERM=dumb
  PATH=/usr/local/bin:/usr/bin:/bin OSTREL_PGPORT="$PGPORT_INSIDE")
if [[ -n ${OSTREL_JOBS:-} ]]; then userenv+=(OSTREL_JOBS="$OSTREL_JOBS"); fi
display=$((500 + PGPORT_INSIDE % 400))

# Inside: its own mount and process namespaces; when the run ends, every process it left
# (the private PostgreSQL, Xvfb) ends with it and its mounts go.
inside=$(cat <<'INSIDE'
set -euo pipefail
SYS=$1; USERNAME=$2; project=$3; display=$4; shift 4
mount -t proc proc "$SYS/proc"
mount -t sysfs -o ro sysfs "$SYS/sys"
mount -t tmpfs -o mode=755 tmpfs "$SYS/dev"
for d in null:1:3 zero:1:5 full:1:7 random:1:8 urandom:1:9 tty:5:0; do
  IFS=: read -r name major minor <<<"$d"
  mknod -m 666 "$SYS/dev/$name" c "$major" "$minor"
done
mkdir -p "$SYS/dev/pts" "$SYS/dev/shm"
mount -t devpts -o newinstance,ptmxmode=0666 devpts "$SYS/dev/pts"
ln -s pts/ptmx "$SYS/dev/ptmx"
mount -t tmpfs -o mode=1777 tmpfs "$SYS/dev/shm"
mount -t tmpfs -o mode=755 tmpfs "$SYS/run"
ln -s /proc/self/fd "$SYS/dev/fd"

as_user() { chroot "$SYS" runuser -u "$USERNAME" -- "$@"; }

echo "== scripts/test.sh som $USERNAME"
status=0
as_user "$@" bash -c "cd $project && scripts/test.sh" >"$SYS/../test.log" 2>&1 || status=$?
echo "scripts/test.sh: avsluttet med $status"
tail -n 15 "$SYS/../test.log"

echo "== scripts/run.sh under Xvfb"
# The wait for the main window and the screenshot's conversion are this check's own tools.
chroot "$SYS" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends x11-utils >/dev/null
# The frame buffer and the screenshot stay in the test user's home inside the new system.
screen="/home/$USERNAME/skjerm"
as_user mkdir -p "$screen"
as_user "$@" Xvfb ":$display" -screen 0 1280x800x24 -fbdir "$screen" -nolisten tcp >/dev/null 2>&1 &
as_user "$@" DISPLAY=":$display" DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent \
  bash -c "cd $project && scripts/run.sh '' '' AUTOLOGIN" >"$SYS/../run.log" 2>&1 &
runpid=$!
shown=0
for _ in $(seq 1 1800); do
  if as_user env DISPLAY=":$display" xwininfo -root -tree 2>/dev/null | grep -q ' Enterprise - '; then
    shown=1
    break
  fi
  kill -0 "$runpid" 2>/dev/null || break
  sleep 1
done
if ((shown == 0)); then
  echo "Hovedvinduet ble ikke vist; se $SYS/../run.log"
  tail -n 15 "$SYS/../run.log"
  exit 1
fi
sleep 5 # lets it draw
as_user "$@" python3 - "$screen/Xvfb_screen0" "$screen/main-window.png" <<'PY'
# An XWD file (Xvfb's frame buffer, 32 bits a pixel) to a PNG.
import struct, sys, zlib
data = open(sys.argv[1], "rb").read()
h = struct.unpack(">25I", data[:100])
header_size, width, height, bpl, ncolors = h[0], h[4], h[5], h[12], h[19]
start = header_size + ncolors * 12
rows = []
for y in range(height):
    line = data[start + y * bpl:start + y * bpl + width * 4]
    rgb = bytearray(width * 3)
    rgb[0::3], rgb[1::3], rgb[2::3] = line[2::4], line[1::4], line[0::4]
    rows.append(b"\0" + bytes(rgb))
def chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
png += chunk(b"IDAT", zlib.compress(b"".join(rows), 6)) + chunk(b"IEND", b"")
open(sys.argv[2], "wb").write(png)
PY
cp "$SYS$screen/main-window.png" "$SYS/../main-window.png"
echo "Hovedvinduet vises; skjermbilde: $(cd "$SYS/.." && pwd)/main-window.png"
exit "$status"
INSIDE
)

unshare --mount --pid --fork bash -c "$inside" check-fresh "$SYS" "$USERNAME" "$project" "$display" "${userenv[@]}"
