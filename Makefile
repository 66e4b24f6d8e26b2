# The README's two commands, `make run` and `make test`, and the steps behind them.
.PHONY: run test deps native win32 win64-tests test-native test-windows format

JOBS ?= 2

deps:
	@scripts/install-deps.sh

native: deps
	@cmake --preset native >/dev/null
	@cmake --build --preset native -j$(JOBS)

win32: deps
	@cmake --preset win32 >/dev/null
	@cmake --build --preset win32 -j$(JOBS)

win64-tests: deps
	@cmake --preset win64-tests >/dev/null
	@cmake --build --preset win64-tests -j$(JOBS)

run: native
	@mkdir -p build/run
	build/native/bin/corvane-convert --comment "CQ WW" --output build/run/mixw-example_new.adi \
		examples/mixw-example.adi

test: test-native win32 test-windows

test-native: native
	ctest --preset native

test-windows: win64-tests
	scripts/wine-env.sh ctest --preset win64-tests

format:
	@git ls-files '*.cpp' '*.h' | xargs clang-format -i
