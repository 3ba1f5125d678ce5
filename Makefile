# Quorvane: one-command set-up, build, run and test on Debian 12.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=Release

.PHONY: all deps build run test test-asan fuzz bench package clean

all: build

deps:
	@scripts/bootstrap

$(BUILD)/CMakeCache.txt: | deps
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)

build: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

run: build
	@scripts/run-window $(BUILD)/src/quorvane

test: build
	QT_QPA_PLATFORM=offscreen ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# The whole suite again under AddressSanitizer (leaks included) and UndefinedBehaviorSanitizer,
# in its own build directory; any report fails the test that caused it.
ASAN_BUILD ?= build-asan
SANITIZERS = -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer
test-asan: deps
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug \
	  "-DCMAKE_CXX_FLAGS=-O1 -g $(SANITIZERS)" "-DCMAKE_EXE_LINKER_FLAGS=$(SANITIZERS)"
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	QT_QPA_PLATFORM=offscreen \
	ASAN_OPTIONS=detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1 \
	UBSAN_OPTIONS=print_stacktrace=1 \
	  ctest --test-dir $(ASAN_BUILD) --output-on-failure -j $(JOBS)

# libFuzzer on the response models and the scenario reader, FUZZ_SECONDS each; needs clang
# (see fuzz/README.md). Not in CI.
FUZZ_SECONDS ?= 60
fuzz:
	@fuzz/run $(FUZZ_SECONDS)

# The benchmark suite (Google Benchmark), Release, in its own build directory; not part of
# `make test`. Medians of BENCH_REPETITIONS runs; the slider movements again at pixel ratio 2.
BENCH_BUILD ?= build-bench
BENCH_REPETITIONS ?= 5
BENCH_FLAGS = --benchmark_repetitions=$(BENCH_REPETITIONS) --benchmark_report_aggregates_only=true
bench: deps
	cmake -S . -B $(BENCH_BUILD) -DCMAKE_BUILD_TYPE=Release -DQUORVANE_BUILD_BENCHMARKS=ON
	cmake --build $(BENCH_BUILD) -j $(JOBS) --target models_bench window_bench files_bench
	$(BENCH_BUILD)/bench/models_bench $(BENCH_FLAGS)
	$(BENCH_BUILD)/bench/files_bench $(BENCH_FLAGS)
	QT_QPA_PLATFORM=offscreen $(BENCH_BUILD)/bench/window_bench $(BENCH_FLAGS)
	QT_QPA_PLATFORM=offscreen $(BENCH_BUILD)/bench/window_bench --pixel-ratio=2 $(BENCH_FLAGS)

package: build
	cmake --build $(BUILD) --target package

clean:
	rm -rf $(BUILD)
