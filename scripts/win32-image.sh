#!/usr/bin/env bash
# Makes the disk image of the 32-bit test machine from Debian's packages, once: an image whose
# name carries the hash of this script is reused. Prints the folder that holds disk.img,
# vmlinuz and initrd.img.
# Usage: scripts/win32-image.sh   (as root; CORVANE_CACHE names the cache, default
# /var/cache/corvane)
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
cache="${CORVANE_CACHE:-/var/cache/corvane}"
hash=$(sha256sum "$here/win32-image.sh" | cut -c1-12)
image="$cache/win32-machine-$hash"

if [ -f "$image/disk.img" ]; then
  echo "$image"
  exit 0
fi

mkdir -p "$cache"
exec 9>"$cache/.lock"
flock 9
# Another run may have made it while this one waited.
if [ -f "$image/disk.img" ]; then
  echo "$image"
  exit 0
fi

# The Debian mirror the host itself uses, from its apt sources.
host_mirror() {
  {
    grep -hE '^\s*deb\s' /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null |
      awk '{ for (i = 2; i <= NF; i++) if ($i !~ /^\[/ && $i !~ /\]$/) { print $i; break } }'
    # deb822 files: the URIs of a stanza whose suites include bookworm itself.
    awk 'BEGIN { RS = ""; FS = "\n" }
      / bookworm( |$|\n)/ && /Types:[^\n]*deb( |$|\n)/ {
        for (i = 1; i <= NF; i++) if ($i ~ /^URIs:/) { split($i, f, " "); print f[2] } }' \
      /etc/apt/sources.list.d/*.sources 2>/dev/null
  } | grep -m1 -E '/debian/?$'
}
mirror=$(host_mirror) || {
  echo "win32-image: no Debian bookworm mirror in the host's apt sources" >&2
  exit 1
}

work=$(mktemp -d "$cache/build-XXXXXX")
root="$work/root"
cleanup() {
  if mountpoint -q "$root/proc"; then umount "$root/proc"; fi
  rm -rf "$work"
}
trap cleanup EXIT
started=$SECONDS
log="$work/build.log"
step() { echo "win32-image: $1 ($((SECONDS - started)) s)" >&2; }

step "debootstrap from $mirror"
debootstrap --variant=minbase --include=kmod,procps bookworm "$root" "$mirror" >"$log" 2>&1 ||
  { tail -20 "$log" >&2; exit 1; }

step "packages"
mount -t proc proc "$root/proc"
printf '#!/bin/sh\nexit 101\n' >"$root/usr/sbin/policy-rc.d"
chmod +x "$root/usr/sbin/policy-rc.d"
in_root() { chroot "$root" env DEBIAN_FRONTEND=noninteractive LC_ALL=C "$@"; }
in_root dpkg --add-architecture i386
in_root apt-get update -qq >>"$log" 2>&1
# libglib2.0-0:i386's scripts try to run i386 programs here and print "Exec format error":
# harmless, nothing on the machine needs what they make.
in_root apt-get install -y -qq --no-install-recommends \
  linux-image-amd64 initramfs-tools wine wine32:i386 wine64 xvfb xauth fonts-wine xfonts-base \
  cmake >>"$log" 2>&1 || { tail -20 "$log" >&2; exit 1; }
in_root apt-get clean
umount "$root/proc"
rm "$root/usr/sbin/policy-rc.d"

# PID 1: the file systems programs expect, then the job of the share "job", then power off.
cat >"$root/sbin/corvane-init" <<'EOF'
#!/bin/sh
mount -t proc proc /proc
mount -t sysfs sys /sys
mount -t devtmpfs dev /dev
mkdir -p /dev/pts /dev/shm
mount -t devpts devpts /dev/pts
mount -t tmpfs tmpfs /dev/shm
mount -t tmpfs tmpfs /run
mount -t tmpfs tmpfs /tmp
hostname win32-machine
modprobe 9pnet_virtio
modprobe 9p
mkdir -p /job
mount -t 9p -o trans=virtio,version=9p2000.L,msize=512000,cache=none job /job
/bin/bash /job/run >/job/init.log 2>&1
sync
echo o >/proc/sysrq-trigger
EOF
chmod +x "$root/sbin/corvane-init"

# What every Wine program on the machine runs with; the prefix is copied to RAM for each boot.
mkdir -p "$root/etc/corvane"
cat >"$root/etc/corvane/wine.env" <<'EOF'
export WINEPREFIX=/tmp/wine-prefix
export WINEARCH=win32
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
export LC_ALL=C.UTF-8
export HOME=/root
export PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin
EOF

mkdir -p "$work/image"
cp "$root"/boot/vmlinuz-* "$work/image/vmlinuz"
cp "$root"/boot/initrd.img-* "$work/image/initrd.img"

step "ext4 image"
mke2fs -q -t ext4 -L corvane -d "$root" "$work/image/disk.img" 6G

# The first boot makes the win32 prefix once (in RAM, four times faster than on the disk) and
# keeps it in the image.
step "first boot: the Wine prefix"
mkdir -p "$work/job"
cat >"$work/job/run" <<'EOF'
set -eu
. /etc/corvane/wine.env
Xvfb :1 -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
export DISPLAY=:1
wineboot -i
# Without a window manager Wine waits 2 s whenever a window closes, unless unmanaged.
wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f
cp /usr/share/wine/fonts/*.ttf "$WINEPREFIX/drive_c/windows/Fonts/"
wineserver -w
mkdir -p /var/lib/corvane
cp -a "$WINEPREFIX" /var/lib/corvane/wine-prefix
echo 0 >/job/status
EOF
# shellcheck source=scripts/win32-qemu.sh
. "$here/win32-qemu.sh"
CORVANE_MACHINE_TIMEOUT=1800 boot_machine "$work/image" "$work/job" writable
if [ "$(cat "$work/job/status" 2>/dev/null)" != 0 ]; then
  echo "win32-image: the first boot did not make the Wine prefix:" >&2
  tail -30 "$work/job/init.log" "$work/job/serial.log" >&2
  exit 1
fi

mv "$work/image" "$image"
step "done: $image"
echo "$image"
