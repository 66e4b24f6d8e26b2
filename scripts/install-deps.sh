#!/usr/bin/env bash
# Installs what building and testing Corvane needs on Debian 12; quick when all is there.
set -euo pipefail

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO=sudo; fi

packages=()
want() { # want COMMAND-OR-PATH PACKAGE
  if ! command -v "$1" >/dev/null 2>&1 && [ ! -e "$1" ]; then packages+=("$2"); fi
}

want cmake cmake
want g++ g++
want make make
want /usr/src/googletest/CMakeLists.txt googletest
want clang-format clang-format
# The fuzz targets: clang with libFuzzer.
want clang++ clang
want /usr/lib/llvm-14/lib/clang/14.0.6/lib/linux/libclang_rt.fuzzer-x86_64.a libclang-rt-14-dev
# The benchmarks: peak memory, instruction counts and Google Benchmark.
want /usr/bin/time time
want valgrind valgrind
want bc bc
want /usr/include/benchmark/benchmark.h libbenchmark-dev
# The program as users get it: 32-bit Windows.
want i686-w64-mingw32-g++-posix g++-mingw-w64-i686-posix
want i686-w64-mingw32-gcc-posix gcc-mingw-w64-i686-posix
want i686-w64-mingw32-windres binutils-mingw-w64-i686
# The Windows tests run as 64-bit programs under 64-bit Wine, which needs no 32-bit support
# from the kernel (some virtual machines have none).
want x86_64-w64-mingw32-g++-posix g++-mingw-w64-x86-64-posix
want x86_64-w64-mingw32-gcc-posix gcc-mingw-w64-x86-64-posix
want x86_64-w64-mingw32-windres binutils-mingw-w64-x86-64
want /usr/lib/wine/wine64 wine64
want setarch util-linux
want xvfb-run xvfb
want xauth xauth
want /usr/share/wine/fonts/tahoma.ttf fonts-wine
# The command line's .deb (CPack reads the libraries it needs with dpkg-shlibdeps) and the check
# of its manual page.
want dpkg-shlibdeps dpkg-dev
want groff groff-base
# Debian's own check of the .deb.
want lintian lintian
# The setup program: CPack's NSIS generator.
want makensis nsis
# The 32-bit test machine: an emulated PC whose disk image is made from Debian's packages.
want qemu-system-x86_64 qemu-system-x86
want debootstrap debootstrap
want mke2fs e2fsprogs
want flock util-linux

if [ ${#packages[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${packages[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${packages[@]}" >/dev/null
