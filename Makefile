# The two commands: `make run` and `make test`. Both install what is missing first.
BUILD      ?= build
BUILD_ASAN ?= build-asan
JOBS       ?= $(shell nproc)
MAKEFLAGS  += --no-print-directory
CMAKE_ARGS ?=

.PHONY: run test bench test-asan lint lint-deps deps configure build package format clean

deps:
	@bash scripts/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_ARGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j$(JOBS)

run: build
	./$(BUILD)/bin/vellox

test: build
	@bash scripts/check-layers.sh
	@bash scripts/check-includes.sh
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j$(JOBS)

# The Debian package $(BUILD)/vellox_<version>_amd64.deb.
package: build
	@cd $(BUILD) && cpack -G DEB

bench: configure
	@cmake --build $(BUILD) -j$(JOBS) --target benchmarks
	@cd $(BUILD) && failed=; for b in bin/bench_*; do echo "== $$b"; QT_QPA_PLATFORM=offscreen ./$$b || failed="$$failed $$b"; done; \
	  if [ -n "$$failed" ]; then echo "bench: failed:$$failed" >&2; exit 1; fi

test-asan: deps
	@cmake -S . -B $(BUILD_ASAN) -DCMAKE_BUILD_TYPE=Debug -DVELLOX_ASAN=ON -DVELLOX_BENCH=OFF >/dev/null
	@cmake --build $(BUILD_ASAN) -j$(JOBS)
	cd $(BUILD_ASAN) && QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0 ctest --output-on-failure -j$(JOBS)

# clang-tidy's bug-prone and performance checks (.clang-tidy) over src/; any finding fails.
lint: lint-deps build
	@bash scripts/lint.sh $(BUILD) $(JOBS)

lint-deps:
	@bash scripts/install-deps.sh --lint

# Lays out every C++ file of src/, tests/ and bench/ by .clang-format (written for clang-format 14).
CLANG_FORMAT ?= clang-format
format:
	@command -v $(CLANG_FORMAT) >/dev/null || { echo "format: $(CLANG_FORMAT) is missing (apt-get install clang-format)" >&2; exit 1; }
	@$(CLANG_FORMAT) --version | grep -q ' version 14\.' \
	  || echo "format: .clang-format is written for clang-format 14, $(CLANG_FORMAT) is another version" >&2
	@find src tests bench -type f \( -name '*.h' -o -name '*.cpp' \) -print0 | xargs -0 -n 50 -P $(JOBS) $(CLANG_FORMAT) -i

clean:
	rm -rf $(BUILD) $(BUILD_ASAN)
