#!/usr/bin/env bash
# The browser test: builds the page (scripts/web.sh --build-only: emscripten, Bullet from its
# Debian source once, cached), installs the test's pinned puppeteer-core (no browser download:
# it drives Debian's chromium), and plays build/web/ in headless chromium (tests/web/play.mjs).
#   scripts/web-test.sh [--screenshot FILE] [--small-screenshot FILE] [--menu-screenshot FILE]
#                       [--trace FILE]
# The screenshot goes to build/web-test/level.png unless given; --trace writes the page's events
# one JSON object a line, as --headless --trace does. The test replays the page's session with
# the native game, so build/release/skythrow must be built first (scripts/test.sh does).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/web.sh --build-only

work=build/web-test
mkdir -p "$work"
# npm ci only when the pinned versions changed since the last install.
if ! cmp -s tests/web/package-lock.json "$work/package-lock.json" || [ ! -d "$work/node_modules" ]; then
    cp tests/web/package.json tests/web/package-lock.json "$work/"
    (cd "$work" && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)
fi
cp tests/web/play.mjs tests/web/serve-page.mjs "$work/"
node "$work/play.mjs" --root build/web --screenshot "$work/level.png" "$@"
