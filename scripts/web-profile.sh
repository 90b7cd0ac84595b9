#!/usr/bin/env bash
# The logic and physics time of a frame (the world step's phases without rendering) on the same
# recorded frames, four ways, in interleaved rounds so a busy machine weighs on all alike:
#   headless  skythrow --replay FILE --headless --profile      native, nothing drawn
#   window    skythrow --replay FILE --profile (offscreen)     native, drawn by llvmpipe
#   node      the game's WebAssembly under node, nothing drawn (app/web/NodeReplay.cpp)
#   page      the page in headless chromium, drawn by swiftshader (tests/web/replay-profile.mjs)
# The page draws between its frames as the window does, so `window` is the native figure to hold
# the page against; `node` against `headless` is the WebAssembly module's own cost.
#   scripts/web-profile.sh [--runs N] [--cores LIST] [--session FILE]
# --cores runs everything under `taskset -c LIST`. The session is the one the browser test
# recorded (build/web-test/played.session.jsonl: run scripts/web-test.sh first).
set -euo pipefail
cd "$(dirname "$0")/.."

runs=5
cores=
session=build/web-test/played.session.jsonl
while [ $# -gt 0 ]; do
    case "$1" in
    --runs) runs=${2:?--runs needs a number}; shift ;;
    --cores) cores=${2:?--cores needs a list of cores}; shift ;;
    --session) session=${2:?--session needs a file}; shift ;;
    *) echo "usage: scripts/web-profile.sh [--runs N] [--cores LIST] [--session FILE]" >&2; exit 2 ;;
    esac
    shift
done
[[ "$runs" =~ ^[1-9][0-9]*$ ]] || { echo "web-profile: --runs takes a whole number" >&2; exit 2; }
for needed in build/release/skythrow build/web/skythrow.wasm build/web-test/node_modules "$session"; do
    [ -e "$needed" ] || { echo "web-profile: $needed is missing; run scripts/web-test.sh first" >&2; exit 1; }
done
NODE_PATH=/usr/share/nodejs:${NODE_PATH:-} cmake --build --preset web --target skythrow-replay >/dev/null
cp tests/web/replay-profile.mjs tests/web/serve-page.mjs build/web-test/
pin=()
[ -z "$cores" ] || pin=(taskset -c "$cores")

# The logic figure from a --profile text: every phase but rendering, in µs a frame.
logic() { awk '/^  rendering /{r=$2} /^  world step /{w=$3} END{if (w == "") exit 1; printf "%.0f", w - r}'; }
declare -A figures
for ((round = 1; round <= runs; ++round)); do
    headless=$("${pin[@]}" build/release/skythrow --replay "$session" --headless --profile | logic)
    window=$(SDL_VIDEODRIVER=offscreen "${pin[@]}" build/release/skythrow --replay "$session" --profile 2>/dev/null | logic)
    # Emscripten 3.1.6's loader takes node's fetch for a browser's and cannot load the module with it.
    node=$("${pin[@]}" node --no-experimental-fetch build/web/skythrow-replay.js "$session" content 2>/dev/null | logic)
    page=$("${pin[@]}" node build/web-test/replay-profile.mjs --root build/web --session "$session" --runs 1 |
        sed -n 's/.*logic and physics \([0-9]*\) µs a frame.*/\1/p')
    echo "web-profile: round $round: headless $headless, window $window, node $node, page $page µs a frame"
    figures[headless]+="$headless "
    figures[window]+="$window "
    figures[node]+="$node "
    figures[page]+="$page "
done
for way in headless window node page; do
    # shellcheck disable=SC2086
    printf '%s\n' ${figures[$way]} | sort -n | awk -v way="$way" -v runs="$runs" \
        '{v[NR] = $1} END{printf "web-profile: %-8s min %5d, median %5d µs a frame (%d runs)\n", way, v[1], v[int((NR + 1) / 2)], runs}'
done
