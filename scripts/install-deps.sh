#!/usr/bin/env bash
# Installs what building and testing Corvane needs on Debian 12; quick when all is there.
set -euo pipefail

need_sudo() { if [ "$(id -u)" -ne 0 ]; then echo sudo; fi; }
SUDO=$(need_sudo)

packages=()
want() { # want COMMAND-OR-PATH PACKAGE
  if ! command -v "$1" >/dev/null 2>&1 && [ ! -e "$1" ]; then packages+=("$2"); fi
}

want cmake cmake
want g++ g++
want make make
want /usr/src/googletest/CMakeLists.txt googletest
want i686-w64-mingw32-g++-posix g++-mingw-w64-i686-posix
want i686-w64-mingw32-gcc-posix gcc-mingw-w64-i686-posix
want i686-w64-mingw32-windres binutils-mingw-w64-i686
want wine wine
want xvfb-run xvfb
want xauth xauth
want /usr/share/wine/fonts/tahoma.ttf fonts-wine

wine32_missing=false
if ! dpkg-query -W -f='${Status}' wine32:i386 2>/dev/null | grep -q 'install ok installed'; then
  wine32_missing=true
  packages+=(wine32:i386)
fi

if [ ${#packages[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${packages[*]}"
if $wine32_missing && ! dpkg --print-foreign-architectures | grep -qx i386; then
  $SUDO dpkg --add-architecture i386
fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${packages[@]}" >/dev/null
