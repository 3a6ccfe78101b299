# The two commands of the README: `make play` and `make test`.
# The browser build: `make web` (the page in build-web/page/), `make web-serve`, `make web-test`.
BUILD ?= build
TEST_BUILD ?= build-test
WEB_BUILD ?= build-web
WEB_TEST_BUILD ?= build-web-test
PORT ?= 8080
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
ARGS ?=

.PHONY: play test build setup bench clean format web web-serve web-test web-setup web-screenshot

setup:
	@scripts/setup

web-setup:
	@scripts/setup web
	@cd tests/browser && { [ -d node_modules/playwright-core ] || npm ci --no-audit --no-fund --loglevel=error; }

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
	@$(MAKE) --no-print-directory web-test

# An optimised page for players; the tests use their own, quicker-to-build one.
web: web-setup
	@emcmake cmake -S . -B $(WEB_BUILD) -DCMAKE_BUILD_TYPE=Release -DPENSTROKE_BENCH=OFF >/dev/null
	@cmake --build $(WEB_BUILD) -j $(JOBS) --target penstroke
	@echo "The page: $(WEB_BUILD)/page (serve it with any static server, or: make web-serve)"

web-serve: web
	@echo "Serving http://127.0.0.1:$(PORT)/"
	@python3 -m http.server $(PORT) --bind 127.0.0.1 --directory $(WEB_BUILD)/page

# Engine and game tests as wasm under node, then the page in Chromium with touch.
web-test: web-setup
	@emcmake cmake -S . -B $(WEB_TEST_BUILD) -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-O1 \
	  -DPENSTROKE_WERROR=ON -DPENSTROKE_BENCH=OFF >/dev/null
	@cmake --build $(WEB_TEST_BUILD) -j $(JOBS)
	@cd $(WEB_TEST_BUILD) && ctest --no-tests=error --output-on-failure -j $(JOBS)
	@node tests/browser/run.mjs $(WEB_TEST_BUILD)/page

# Level 1 on a phone-sized page with the recorded strokes drawn by touch: OUT=file.png
web-screenshot: web
	@node tools/web_screenshot.mjs $(WEB_BUILD)/page $(or $(OUT),level1-web.png)

bench: setup
	@cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DPENSTROKE_BENCH=ON >/dev/null
	@cmake --build build-bench -j $(JOBS) --target penstroke_bench
	build-bench/penstroke_bench $(ARGS)

format:
	@clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf $(BUILD) $(TEST_BUILD) build-bench $(WEB_BUILD) $(WEB_TEST_BUILD)
