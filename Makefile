# Tollvane: `make run` starts the program, `make test` builds everything and runs every test,
# in a normal build and in a build with AddressSanitizer and UndefinedBehaviorSanitizer, and
# runs each fuzzing harness a few seconds; `make fuzz` runs the harnesses for minutes.

JOBS ?= $(shell nproc)
BUILD_TYPE ?= RelWithDebInfo

.PHONY: all deps build build-asan test run install package clean fuzz bench

all: build

deps:
	@./scripts/install-deps.sh

build: deps
	cmake -S . -B build -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DTOLLVANE_WERROR=ON
	cmake --build build -j $(JOBS)

build-asan: deps
	cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DTOLLVANE_SANITIZE=ON -DTOLLVANE_WERROR=ON
	cmake --build build-asan -j $(JOBS)

test: build build-asan
	cd build && ctest --output-on-failure -j $(JOBS)
	cd build-asan && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
		ctest --output-on-failure -j $(JOBS)
	./fuzz/run.sh --smoke 5

run: build
	@if [ -z "$${DISPLAY:-}" ] && [ -z "$${WAYLAND_DISPLAY:-}" ]; then \
		echo "Tollvane is a desktop program: it needs a graphical session, and this shell has none"; \
		echo "(neither DISPLAY nor WAYLAND_DISPLAY is set). Run 'make run' from a terminal of your desktop."; \
		echo "To try it without one, install the Debian package xvfb and take a picture of it with"; \
		echo "scripts/screenshot.sh, which runs it on a virtual display."; \
		exit 1; \
	fi
	./build/tollvane

# The fuzzing harnesses (fuzz/), each for FUZZ_SECONDS; `make test` runs them for 5 seconds.
FUZZ_SECONDS ?= 180
fuzz: deps
	./fuzz/run.sh $(FUZZ_SECONDS)

# The benchmarks (bench/), in build-bench: the engine, a Save and the start-up against floors
# measured in the same run; the run ends with a table of each figure, its target and its ratio.
bench: deps
	cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTOLLVANE_BENCH=ON -DTOLLVANE_WERROR=ON
	cmake --build build-bench -j $(JOBS) --target tollvane-bench
	cd build-bench && ./tollvane-bench

PREFIX ?= $(HOME)/.local
install: build
	cmake --install build --prefix "$(PREFIX)" --strip

# The Debian package of what `make install` installs, written into build/.
package: build
	cd build && cpack -G DEB

clean:
	rm -rf build build-asan build-fuzz build-bench
