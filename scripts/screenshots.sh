#!/usr/bin/env bash
# Takes the picture of the window that the README shows: the real corvane.exe under Wine on a
# virtual display, the example log chosen with Browse. At 96 dpi it replaces docs/corvane-window.png;
# at another DPI (to look at, not kept) it writes build/screenshots/corvane-window-DPI.png.
# Usage: scripts/screenshots.sh [DPI]   (after `make win64`)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dpi="${1:-96}"

if [ "$dpi" = 96 ]; then
  output=docs/corvane-window.png
else
  output=build/screenshots/corvane-window-$dpi.png
  # A prefix of its own: the tests expect the one of the project at 96 dpi.
  export CORVANE_WINEPREFIX="$root/build/wine-prefix-$dpi"
  "$root/scripts/wine-env.sh" /usr/lib/wine/wine64 reg add 'HKCU\Control Panel\Desktop' \
    /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1
fi
mkdir -p "$root/$(dirname "$output")"
cd "$root"
xvfb-run -a -s "-screen 0 1024x768x24" scripts/wine-env.sh /usr/lib/wine/wine64 \
  build/win64/bin/window-screenshot.exe "$output" examples/mixw-example.adi
