#!/usr/bin/env bash
# Installs the Debian packages that building, testing and playing need. Quiet and quick when
# everything is present; on a fresh machine it refreshes the package lists first.
#   scripts/deps.sh          the desktop game, its tests, benchmarks and fuzzing
#   scripts/deps.sh --web    and the browser build and its test: emscripten, chromium, node + npm
set -euo pipefail

packages=(
    build-essential cmake pkg-config
    libglm-dev nlohmann-json3-dev libbullet-dev
    clang libclang-rt-14-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    # The window: SDL2 with its font renderer and its mixer (sound), OpenGL ES through EGL, stb for
    # PNG screenshots, the interface font, and Mesa's software driver (llvmpipe) for running with
    # no GPU or display.
    libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev libstb-dev libgles-dev libegl-dev fonts-dejavu-core
    libegl-mesa0 libgl1-mesa-dri
)

if [ "${1:-}" = --web ]; then
    # Emscripten compiles the game (and Bullet's source) to WebAssembly; chromium runs the browser
    # test headless; npm installs the test's pinned puppeteer-core. dpkg-dev unpacks Bullet's
    # source package.
    packages+=(emscripten chromium dpkg-dev)
    if ! command -v npm >/dev/null 2>&1; then
        packages+=(nodejs npm)
    fi
fi

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

echo "deps: installing ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
    sudo_cmd=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
log=$(mktemp)
if ! { "${sudo_cmd[@]}" apt-get update -qq && \
       "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"; } >"$log" 2>&1; then
    cat "$log" >&2
    echo "deps: apt-get failed (see above)" >&2
    rm -f "$log"
    exit 1
fi
rm -f "$log"
