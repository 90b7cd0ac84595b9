#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test twice: an optimised build and an
# AddressSanitizer + UndefinedBehaviorSanitizer build, then gives the benchmarks a short run.
# Exits non-zero on the first failure.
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

# A short pass over the benchmarks proves they still build and run; it asserts no timings.
echo "== release: benchmark smoke run"
build/release/skythrow_bench --benchmark_filter=BM_ --benchmark_min_time=0.01
