#!/usr/bin/env bash
# Builds the fuzz targets (clang, libFuzzer, ASan + UBSan) and runs each of them in turn.
#   scripts/fuzz.sh MINUTES             every target for MINUTES minutes (fractions allowed)
#   scripts/fuzz.sh --share SECONDS     SECONDS in all, shared evenly (what scripts/test.sh runs)
# Any crash, leak, hang (10 s per input) or runaway memory stops it with a non-zero status; the
# failing input is kept as build/fuzz/crash-*, leak-*, timeout-* or oom-* for replaying
# (build/fuzz/skythrow_fuzz_<target> FILE). What each target learns is kept in
# build/fuzz/corpus/<target>, so a later run starts from there.
set -euo pipefail
cd "$(dirname "$0")/.."

usage() {
    echo "usage: scripts/fuzz.sh MINUTES | --share SECONDS" >&2
    exit 2
}

# name, dictionary, seed folders: the project's own files of each kind.
targets=(
    "scenefile fuzz/scenefile.dict content tests/platform/scenefile/data"
    "gamescene fuzz/scenefile.dict content"
    "settings fuzz/settings.dict fuzz/corpus/settings"
    "commandline fuzz/commandline.dict fuzz/corpus/commandline"
)

case "${1:-}" in
--share)
    [[ "${2:-}" =~ ^[0-9]+$ ]] || usage
    seconds=$(( $2 / ${#targets[@]} ))
    ;;
"" | -*)
    usage
    ;;
*)
    [[ "$1" =~ ^[0-9]+([.][0-9]+)?$ ]] || usage
    seconds=$(awk -v m="$1" 'BEGIN { printf "%d", m * 60 }')
    ;;
esac
(( seconds >= 1 )) || seconds=1

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc)"

for entry in "${targets[@]}"; do
    read -r name dict seeds <<<"$entry"
    corpus=build/fuzz/corpus/$name
    mkdir -p "$corpus"
    echo "== fuzz: $name, ${seconds} s"
    # shellcheck disable=SC2086 # the seed folders are separate arguments
    build/fuzz/skythrow_fuzz_"$name" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 \
        -dict="$dict" -artifact_prefix=build/fuzz/ -print_final_stats=1 "$corpus" $seeds
done
