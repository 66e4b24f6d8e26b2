#!/usr/bin/env bash
# Runs one command inside the emulated 32-bit test machine and gives back its output and exit
# status. The checkout is there at the same path, the command runs in the same folder (the
# checkout's root when called from outside it), under a virtual display and 32-bit Wine. A
# Windows program may be the command itself.
# Usage: scripts/win32-machine.sh COMMAND [ARGS...]
#   e.g. scripts/win32-machine.sh build/win32/bin/corvane-convert.exe --version
# The machine boots for the command and powers off after it; the first run makes its disk image
# (scripts/win32-image.sh, about 8 minutes). CORVANE_MACHINE_TIMEOUT bounds a run in seconds.
set -euo pipefail

if [ $# -eq 0 ]; then
  echo "usage: scripts/win32-machine.sh COMMAND [ARGS...]" >&2
  exit 2
fi

here=$(cd "$(dirname "$0")" && pwd)
checkout=$(cd "$here/.." && pwd)
image=$("$here/win32-image.sh")

workdir=$(pwd)
case "$workdir/" in
  "$checkout"/*) ;;
  *) workdir=$checkout ;;
esac

job=$(mktemp -d)
tails=()
cleanup() {
  if [ ${#tails[@]} -gt 0 ]; then kill "${tails[@]}" 2>/dev/null || true; fi
  rm -rf "$job"
}
trap cleanup EXIT

{
  printf 'checkout=%q\nworkdir=%q\ncommand=(' "$checkout" "$workdir"
  printf ' %q' "$@"
  printf ' )\n'
  cat "$here/win32-guest.sh"
} >"$job/run"
: >"$job/stdout"
: >"$job/stderr"

# shellcheck source=scripts/win32-qemu.sh
. "$here/win32-qemu.sh"
boot_machine "$image" "$job" snapshot "$checkout" &
machine=$!
# The command's output shows as it comes: the guest writes it through the share.
tail -n +1 -f --pid="$machine" "$job/stdout" &
tails+=($!)
tail -n +1 -f --pid="$machine" "$job/stderr" >&2 &
tails+=($!)
machine_status=0
wait "$machine" || machine_status=$?
wait "${tails[@]}" || true
tails=()

if [ ! -s "$job/status" ]; then
  echo "win32-machine: the machine stopped (status $machine_status) before the command ended." >&2
  tail -n 30 "$job/init.log" "$job/serial.log" >&2 2>/dev/null || true
  exit 125
fi
exit "$(cat "$job/status")"
