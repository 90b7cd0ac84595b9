#!/usr/bin/env bash
# Installs what is missing, builds the game and runs it. Arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target skythrow
exec build/release/skythrow "$@"
