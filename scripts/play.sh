#!/usr/bin/env bash
# Installs what is missing, builds the game and opens it in a window. Arguments go to the game
# (scripts/play.sh --help lists them; --scene FILE plays another scene).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target skythrow
exec build/release/skythrow "$@"
