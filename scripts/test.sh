#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test twice: an optimised build and an
# AddressSanitizer + UndefinedBehaviorSanitizer build, fuzzes the scene file loader for a minute,
# then gives the benchmarks a short run. Exits non-zero on the first failure.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh

jobs=$(nproc)

for preset in release asan; do
    echo "== ${preset}: configure and build"
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset" -j "$jobs"
    echo "== ${preset}: test"
    ctest --preset "$preset" -j "$jobs"
done

# A minute of libFuzzer over the project's own JSON files: any crash, leak, hang (10 s per input)
# or runaway memory fails the run. Only the fuzz target and the engine library it needs are built.
echo "== fuzz: scene file loader, 60 s"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$jobs"
fuzz_corpus=$(mktemp -d)
trap 'rm -rf "$fuzz_corpus"' EXIT
# A failing input is kept as build/fuzz/crash-*, leak-* or timeout-* for replaying.
build/fuzz/skythrow_fuzz_scenefile -max_total_time=60 -rss_limit_mb=2048 -timeout=10 \
    -dict=fuzz/scenefile.dict -artifact_prefix=build/fuzz/ -print_final_stats=1 \
    "$fuzz_corpus" content tests/platform/scenefile/data

# A short pass over the benchmarks proves they still build and run; it asserts no timings.
echo "== release: benchmark smoke run"
build/release/skythrow_bench --benchmark_filter=BM_ --benchmark_min_time=0.01
