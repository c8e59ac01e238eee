# Builds and starts the programs; installs missing Debian packages first.
BUILD := build
RELEASE := build-release
FUZZ := build-fuzz
FUZZ_SECONDS ?= 60
JOBS ?= $(shell nproc)

.PHONY: all deps configure build programs run presslet sumsheet axswap test bench fuzz clean

all: build

deps:
	@tools/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# The four programs and what they link, without the tests: starting a program waits for no more.
PROGRAMS := orva presslet_app sumsheet_app axswap_app

programs: configure
	@cmake --build $(BUILD) -j $(JOBS) --target $(PROGRAMS)

run: programs
	cd $(BUILD)/programs/orva && ./orva

presslet: programs
	cd $(BUILD)/programs/presslet && ./presslet

sumsheet: programs
	cd $(BUILD)/programs/sumsheet && ./sumsheet

axswap: programs
	cd $(BUILD)/programs/axswap && ./axswap

# The whole suite twice: in the C locale and in a German one, whose decimal comma and
# translated system messages must change nothing the programs read or write.
TEST_LOCALES := C de_DE.UTF-8

test: build
	@locale -a | grep -qix 'de_DE.utf-\?8' || { echo "The de_DE.UTF-8 locale is missing: install locales-all" >&2; exit 1; }
	@for loc in $(TEST_LOCALES); do \
	  echo "== make test: LC_ALL=$$loc"; \
	  (cd $(BUILD) && LC_ALL=$$loc QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)) || exit 1; \
	done

bench: deps
	@cmake -S . -B $(RELEASE) -G Ninja -DCMAKE_BUILD_TYPE=Release -DSUITE_BUILD_TESTS=OFF -DSUITE_BUILD_BENCH=ON >/dev/null
	@cmake --build $(RELEASE) -j $(JOBS)
	@for b in $(RELEASE)/bench/bench_*; do echo "== $$b"; $$b || exit 1; done

# The readers under libFuzzer with the address and undefined-behaviour sanitizers (clang),
# each for FUZZ_SECONDS, side by side; corpora and artefacts stay in $(FUZZ).
fuzz:
	@cmake -S . -B $(FUZZ) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g" \
	  -DCMAKE_CXX_COMPILER=clang++ -DSUITE_BUILD_FUZZ=ON -DSUITE_BUILD_TESTS=OFF >/dev/null
	@cmake --build $(FUZZ) --target fuzz_all -j $(JOBS)
	@FUZZ_SECONDS=$(FUZZ_SECONDS) fuzz/run.sh $(FUZZ)

clean:
	rm -rf $(BUILD) $(RELEASE) $(FUZZ)
