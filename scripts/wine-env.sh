#!/usr/bin/env bash
# Runs a command inside the project's own Wine prefix (64-bit), prepared on first use.
# Usage: scripts/wine-env.sh COMMAND [ARGS...]
set -euo pipefail

# Debian's wine64 has no preloader: with address space randomisation the kernel may start the
# loader's heap over the page Wine maps at 0x7ffe0000, and Wine ends the program with code 1
# before its main ("failed to map the shared user data"). Every process of the command starts
# without it.
if (( (16#$(</proc/self/personality) & 16#40000) == 0 )); then
  exec setarch "$(uname -m)" --addr-no-randomize "$0" "$@"
fi

root=$(cd "$(dirname "$0")/.." && pwd)
export WINEPREFIX="${CORVANE_WINEPREFIX:-$root/build/wine-prefix}"
export WINEARCH=win64
export WINELOADER=/usr/lib/wine/wine64
# Wine's own error lines stay on: a program that Wine fails to start then says why instead of
# ending at once with no output at all.
export WINEDEBUG=-all,err+all
export WINEDLLOVERRIDES="mscoree,mshtml="
export LC_ALL=C.UTF-8
wine=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver64

if [ ! -f "$WINEPREFIX/.corvane-ready" ]; then
  echo "Preparing the Wine prefix in $WINEPREFIX ..."
  rm -rf "$WINEPREFIX"
  "$wine" wineboot -i >/dev/null 2>&1
  # Without a window manager Wine waits 2 s whenever a window closes, unless unmanaged.
  "$wine" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >/dev/null 2>&1
  cp /usr/share/wine/fonts/*.ttf "$WINEPREFIX/drive_c/windows/Fonts/"
  "$wineserver" -w
  touch "$WINEPREFIX/.corvane-ready"
fi

# One server for the whole command, with its helpers started on /dev/null: otherwise they
# hold the caller's output pipes open and every program seems to run 2.5 s longer.
"$wineserver" -p
trap '"$wineserver" -k >/dev/null 2>&1 || true' EXIT
"$wine" cmd /c exit 0 >/dev/null 2>&1 </dev/null
"$@"
