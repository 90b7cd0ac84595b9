#!/usr/bin/env bash
# Plays many headless levels over several seeds at once and says what went wrong, if anything:
#   scripts/soak.sh LEVELS [--build asan|release] [--runs N] [--first-seed S]
# LEVELS are shared out over N runs (one per core unless given) with seeds S, S+1, ... (1).
# The ASan + UBSan build is the default; --build release measures memory without the sanitizers'
# own. Per run it reports the exit, crashes (a signal), sanitizer reports, levels that timed out,
# and the resident memory (RSS) after the first level, after level 100 and at the end. Exits 0
# only when every run is clean: status 0, no sanitizer report, no timeout.
set -euo pipefail
cd "$(dirname "$0")/.."

usage() {
    echo "usage: scripts/soak.sh LEVELS [--build asan|release] [--runs N] [--first-seed S]" >&2
    exit 2
}

[[ "${1:-}" =~ ^[1-9][0-9]*$ ]] || usage
levels=$1
shift
build=asan
runs=$(nproc)
first_seed=1
while (( $# > 0 )); do
    case "$1" in
    --build) [[ "${2:-}" =~ ^(asan|release)$ ]] || usage; build=$2; shift 2 ;;
    --runs) [[ "${2:-}" =~ ^[1-9][0-9]*$ ]] || usage; runs=$2; shift 2 ;;
    --first-seed) [[ "${2:-}" =~ ^[0-9]+$ ]] || usage; first_seed=$2; shift 2 ;;
    *) usage ;;
    esac
done
(( runs <= levels )) || runs=$levels

cmake --preset "$build" >/dev/null
cmake --build --preset "$build" -j "$(nproc)" --target skythrow >/dev/null
binary=build/$build/skythrow

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Resident memory of a live process in kB, or nothing once it is gone.
rss_of() {
    awk '/^VmRSS:/ { print $2 }' "/proc/$1/status" 2>/dev/null || true
}

# Plays one run, sampling its memory a few times a second, and leaves its figures in $work/seed.*.
soak_one() {
    local seed=$1 count=$2
    local out=$work/seed.$seed.out err=$work/seed.$seed.err
    "$binary" --headless --levels "$count" --seed "$seed" >"$out" 2>"$err" &
    local pid=$! first="" hundred="" last="" played rss
    while kill -0 "$pid" 2>/dev/null; do
        rss=$(rss_of "$pid")
        if [[ -n "$rss" ]]; then
            played=$(grep -c '^level ' "$out" || true)
            [[ -z "$first" && $played -ge 1 ]] && first=$rss
            [[ -z "$hundred" && $played -ge 100 ]] && hundred=$rss
            (( played >= 1 )) && last=$rss
        fi
        sleep 0.2
    done
    local status=0
    wait "$pid" || status=$?
    echo "$status ${first:--} ${hundred:--} ${last:--}" >"$work/seed.$seed.figures"
}

per_run=$(( (levels + runs - 1) / runs ))
echo "== soak: $levels levels over $runs runs of $per_run ($build build, seeds $first_seed to $(( first_seed + runs - 1 )))"
left=$levels
for (( i = 0; i < runs; ++i )); do
    count=$(( left < per_run ? left : per_run ))
    left=$(( left - count ))
    soak_one $(( first_seed + i )) "$count" &
done
wait

mb() {
    [[ "$1" == - ]] && { echo "-"; return; }
    awk -v k="$1" 'BEGIN { printf "%.1f MB", k / 1024 }'
}

problems=0
for (( i = 0; i < runs; ++i )); do
    seed=$(( first_seed + i ))
    read -r status first hundred last <"$work/seed.$seed.figures"
    err=$work/seed.$seed.err
    played=$(grep -c '^level ' "$work/seed.$seed.out" || true)
    sanitizer=$(grep -cE 'ERROR: (Address|Leak)Sanitizer|runtime error:' "$err" || true)
    timeouts=$(grep -c 'was not finished within' "$err" || true)
    verdict=clean
    if (( status > 128 )); then
        verdict="crashed (signal $(( status - 128 )))"
    elif (( status != 0 || sanitizer > 0 || timeouts > 0 )); then
        verdict="not clean"
    fi
    [[ "$verdict" == clean ]] || problems=$(( problems + 1 ))
    echo "seed $seed: $played levels, exit $status, $sanitizer sanitizer reports, $timeouts timeouts," \
        "RSS $(mb "$first") after level 1, $(mb "$hundred") after level 100, $(mb "$last") at the end: $verdict"
    if [[ "$verdict" != clean ]]; then
        # The first lines of what it said, enough to start from.
        grep -vE '^level ' "$err" | head -n 20 | sed 's/^/    /'
    fi
done
if (( problems > 0 )); then
    echo "soak: $problems of $runs runs not clean"
    exit 1
fi
echo "soak: all $runs runs clean"
