#!/usr/bin/env bash
# Opens corvane.exe under Wine, or without a display converts the example log from the terminal.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

if [ -z "${DISPLAY:-}" ]; then
  echo "No display here: converting the example log with corvane-convert instead."
  mkdir -p "$root/build/run"
  exec "$root/build/native/bin/corvane-convert" --comment "CQ WW" \
    --output "$root/build/run/mixw-example_new.adi" "$root/examples/mixw-example.adi"
fi
exec "$root/scripts/wine-env.sh" /usr/lib/wine/wine64 "$root/build/win64/bin/corvane.exe"
