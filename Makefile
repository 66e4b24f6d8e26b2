# The README's two commands, `make run` and `make test`, and the steps behind them.
.PHONY: run test deps native win32 win64 release fuzz-build test-native test-windows test-win32 package bench fuzz format

# Build jobs at once: one for each core of the machine.
JOBS ?= $(shell nproc)

deps:
	@scripts/install-deps.sh

# One target per build preset: configure, then build.
PRESETS := native win32 win64 release
$(PRESETS): deps
	@cmake --preset $@ >/dev/null
	@cmake --build --preset $@ -j$(JOBS)

run: native win64
	@scripts/run.sh

test: test-native test-windows test-win32 test-setup test-install

test-native: native
	ctest --preset native

# The window tests need a display: a virtual one, with the Wine server inside it.
test-windows: win64
	xvfb-run -a -s "-screen 0 1024x768x24" scripts/wine-env.sh ctest --preset win64

# The 32-bit programs as users get them, in an emulated machine that runs 32-bit code (this host
# may not): scripts/win32-machine.sh, whose first run makes the machine's disk image.
test-win32: win32
	scripts/win32-machine.sh ctest --preset win32

# The Windows zip and setup program, and the command line's .deb for Linux.
package: win32 release
	cmake --build --preset win32 --target package
	cmake --build --preset release --target package

# corvane-convert and its manual page into PREFIX/bin and PREFIX/share/man/man1.
PREFIX ?= /usr/local
install: release
	cmake --install build/release --prefix $(PREFIX)

.PHONY: test-setup test-install install screenshots

# The setup program installed and removed again where 32-bit programs run.
test-setup: package
	scripts/win32-machine.sh tests/setup/setup-test.sh build/win32/corvane-2.0.0-setup.exe

# The command line installed into a prefix, and its .deb installed and removed where we are root.
test-install: package
	tests/setup/linux-install-test.sh build/release build/release/corvane-convert_2.0.0-1_amd64.deb

# The README's picture of the window, taken anew from the real program (96 dpi).
screenshots: win64
	scripts/screenshots.sh 96

fuzz-build: deps
	@cmake --preset fuzz >/dev/null
	@cmake --build --preset fuzz -j$(JOBS)

# Every fuzz target for SECONDS each (CI: 30).
SECONDS ?= 30
fuzz: fuzz-build
	scripts/fuzz.sh $(SECONDS)

# Figures, not pass or fail: see bench/README.md.
bench: release
	bench/run.sh 5
	bench/instructions.sh
	build/release/bin/micro-benchmarks

format:
	@git ls-files '*.cpp' '*.h' | xargs clang-format -i
