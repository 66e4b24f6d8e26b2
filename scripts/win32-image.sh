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

# A build that failed at its first boot keeps its folder, and the next run starts at the image.
build="$cache/build-$hash"
root="$build/root"
log="$build/build.log"
started=$SECONDS
step() { echo "win32-image: $1 ($((SECONDS - started)) s)" >&2; }
fail() {
  tail -n 30 "$@" >&2
  exit 1
}
unmount_proc() {
  if mountpoint -q "$root/proc"; then umount "$root/proc"; fi
}
trap unmount_proc EXIT
in_root() { chroot "$root" env DEBIAN_FRONTEND=noninteractive LC_ALL=C "$@"; }

make_root() {
  local mirror
  mirror=$(host_mirror) || {
    echo "win32-image: no Debian bookworm mirror in the host's apt sources" >&2
    exit 1
  }
  rm -rf "$build"
  mkdir -p "$build"
  step "debootstrap from $mirror"
  debootstrap --variant=minbase --include=kmod,procps bookworm "$root" "$mirror" >"$log" 2>&1 ||
    fail "$log"

  step "packages"
  mount -t proc proc "$root/proc"
  printf '#!/bin/sh\nexit 101\n' >"$root/usr/sbin/policy-rc.d"
  chmod +x "$root/usr/sbin/policy-rc.d"
  in_root dpkg --add-architecture i386
  in_root apt-get update -qq >>"$log" 2>&1 || fail "$log"
  # libglib2.0-0:i386's scripts try to run i386 programs here and print "Exec format error":
  # harmless, nothing on the machine needs what they make.
  in_root apt-get install -y -qq --no-install-recommends \
    linux-image-amd64 initramfs-tools wine wine32:i386 wine64 xvfb xauth fonts-wine xfonts-base \
    cmake >>"$log" 2>&1 || fail "$log"
  in_root apt-get clean
  unmount_proc
  rm "$root/usr/sbin/policy-rc.d"
  add_machine_files
  touch "$build/root-ready"
}

add_machine_files() {
  # PID 1: the file systems programs expect, then the job of the share "job", then power off.
  cat >"$root/sbin/corvane-init" <<'EOF'
#!/bin/sh
# The initramfs hands over /proc, /sys and /dev already mounted.
mountpoint -q /proc || mount -t proc proc /proc
mountpoint -q /sys || mount -t sysfs sys /sys
mountpoint -q /dev || mount -t devtmpfs dev /dev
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
}

# The first boot makes the win32 prefix once (in RAM, four times faster than on the disk) and
# keeps it in the image.
make_image() {
  rm -rf "$build/image" "$build/job"
  mkdir -p "$build/image" "$build/job"
  cp "$root"/boot/vmlinuz-* "$build/image/vmlinuz"
  cp "$root"/boot/initrd.img-* "$build/image/initrd.img"
  step "ext4 image"
  mke2fs -q -t ext4 -L corvane -d "$root" "$build/image/disk.img" 6G >&2

  step "first boot: the Wine prefix"
  cat >"$build/job/run" <<'EOF'
. /etc/corvane/wine.env
Xvfb :1 -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
export DISPLAY=:1
wineboot -i
echo "wineboot -i: $?"
# Without a window manager Wine waits 2 s whenever a window closes, unless unmanaged.
wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f
cp /usr/share/wine/fonts/*.ttf "$WINEPREFIX/drive_c/windows/Fonts/"
wineserver -w
if [ -f "$WINEPREFIX/system.reg" ] && [ -f "$WINEPREFIX/drive_c/windows/Fonts/tahoma.ttf" ]; then
  mkdir -p /var/lib/corvane
  cp -a "$WINEPREFIX" /var/lib/corvane/wine-prefix && echo 0 >/job/status
fi
EOF
  # shellcheck source=scripts/win32-qemu.sh
  . "$here/win32-qemu.sh"
  CORVANE_MACHINE_TIMEOUT=1800 boot_machine "$build/image" "$build/job" writable || true
  if [ "$(cat "$build/job/status" 2>/dev/null)" != 0 ]; then
    echo "win32-image: the first boot did not make the Wine prefix:" >&2
    fail "$build/job/init.log" "$build/job/serial.log"
  fi
}

if [ ! -f "$build/root-ready" ]; then make_root; fi
make_image
mv "$build/image" "$image"
rm -rf "$build"
step "done: $image"
echo "$image"
