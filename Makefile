# Builds and starts the programs; installs missing Debian packages first.
BUILD := build
RELEASE := build-release
JOBS ?= $(shell nproc)

.PHONY: all deps configure build run presslet sumsheet axswap test bench clean

all: build

deps:
	@tools/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	cd $(BUILD)/programs/orva && ./orva

presslet: build
	cd $(BUILD)/programs/presslet && ./presslet

sumsheet: build
	cd $(BUILD)/programs/sumsheet && ./sumsheet

axswap: build
	cd $(BUILD)/programs/axswap && ./axswap

test: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

bench: deps
	@cmake -S . -B $(RELEASE) -G Ninja -DCMAKE_BUILD_TYPE=Release -DSUITE_BUILD_TESTS=OFF -DSUITE_BUILD_BENCH=ON >/dev/null
	@cmake --build $(RELEASE) -j $(JOBS)
	@for b in $(RELEASE)/bench/bench_*; do echo "== $$b"; $$b || exit 1; done

clean:
	rm -rf $(BUILD) $(RELEASE)
