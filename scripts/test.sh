#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test twice: an optimised build and an
# AddressSanitizer + UndefinedBehaviorSanitizer build, fuzzes for a minute shared by the targets,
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

# A minute of libFuzzer shared by the fuzz targets (the scene file loader, the game's scene and
# templates, the settings file, the command line), each seeded with the project's own files: any
# crash, leak, hang (10 s per input) or runaway memory fails the run. Only the fuzz targets and
# the libraries they need are built.
echo "== fuzz: every target, 60 s in all"
scripts/fuzz.sh --share 60

# A short pass over the benchmarks proves they still build and run; it asserts no timings.
echo "== release: benchmark smoke run"
build/release/skythrow_bench --benchmark_filter=BM_ --benchmark_min_time=0.01

# The browser build played in headless chromium: through the loading screen and the start menu
# into a level, throws until a section is passed (tests/web/play.mjs). Bullet for the browser is
# built once and cached outside the build tree, so later runs only compile the game.
echo "== web: browser build and headless chromium test"
scripts/web-test.sh
