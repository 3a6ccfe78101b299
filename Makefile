# The two commands of the README: `make play` and `make test`.
BUILD ?= build
TEST_BUILD ?= build-test
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
ARGS ?=

.PHONY: play test build setup bench clean format

setup:
	@scripts/setup

build: setup
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPENSTROKE_BENCH=OFF >/dev/null
	@cmake --build $(BUILD) -j $(JOBS) --target penstroke

play: build
	$(BUILD)/penstroke $(ARGS)

test: setup
	@cmake -S . -B $(TEST_BUILD) -DCMAKE_BUILD_TYPE=Debug -DPENSTROKE_SANITIZE=ON -DPENSTROKE_WERROR=ON -DPENSTROKE_BENCH=OFF >/dev/null
	@cmake --build $(TEST_BUILD) -j $(JOBS)
	@cd $(TEST_BUILD) && ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp \
	  SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy \
	  ctest --no-tests=error --output-on-failure -j $(JOBS)

bench: setup
	@cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DPENSTROKE_BENCH=ON >/dev/null
	@cmake --build build-bench -j $(JOBS) --target penstroke_bench
	build-bench/penstroke_bench $(ARGS)

format:
	@clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf $(BUILD) $(TEST_BUILD) build-bench
