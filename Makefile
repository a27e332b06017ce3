# Tollvane: `make run` starts the program, `make test` builds everything and runs every test,
# in a normal build and in a build with AddressSanitizer and UndefinedBehaviorSanitizer.

JOBS ?= $(shell nproc)
BUILD_TYPE ?= RelWithDebInfo

.PHONY: all deps build build-asan test run install clean

all: build

deps:
	@./scripts/install-deps.sh

build: deps
	cmake -S . -B build -DCMAKE_BUILD_TYPE=$(BUILD_TYPE)
	cmake --build build -j $(JOBS)

build-asan: deps
	cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DTOLLVANE_SANITIZE=ON
	cmake --build build-asan -j $(JOBS)

test: build build-asan
	cd build && ctest --output-on-failure -j $(JOBS)
	cd build-asan && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
		ctest --output-on-failure -j $(JOBS)

run: build
	@if [ -z "$${DISPLAY:-}" ] && [ -z "$${WAYLAND_DISPLAY:-}" ]; then \
		echo "No display found: start Tollvane under a virtual one with: xvfb-run -a ./build/tollvane"; \
		exit 1; \
	fi
	./build/tollvane

PREFIX ?= $(HOME)/.local
install: build
	cmake --install build --prefix "$(PREFIX)"

clean:
	rm -rf build build-asan
