#!/usr/bin/env bash
# Builds the game for the browser into build/web/ and serves it on this machine:
#   scripts/web.sh                 install what is missing, build, serve on 127.0.0.1:8080
#   scripts/web.sh --port N        serve on another port
#   scripts/web.sh --lan           serve on every interface, so a phone on the same network can
#                                  open http://<this machine's address>:PORT/
#   scripts/web.sh --build-only    build and stop (what the browser test runs first)
# build/web/ is a plain static folder (index.html, skythrow.js, skythrow.wasm, skythrow.data,
# the manifest and icons): any static web server can serve it.
set -euo pipefail
cd "$(dirname "$0")/.."

port=8080
bind=127.0.0.1
serve=1
while [ $# -gt 0 ]; do
    case "$1" in
    --port) port=${2:?--port needs a number}; shift ;;
    --lan) bind=0.0.0.0 ;;
    --build-only) serve=0 ;;
    *) echo "usage: scripts/web.sh [--port N] [--lan] [--build-only]" >&2; exit 2 ;;
    esac
    shift
done
[[ "$port" =~ ^[0-9]+$ ]] || { echo "web: --port takes a number" >&2; exit 2; }

scripts/deps.sh --web
scripts/web-bullet.sh >/dev/null
cmake --preset web >/dev/null
cmake --build --preset web -j "${SKY_JOBS:-3}"

(( serve )) || exit 0
echo "web: serving build/web/ at http://$bind:$port/ (Ctrl-C stops)"
if [ "$bind" = 0.0.0.0 ]; then
    for address in $(hostname -I 2>/dev/null); do
        echo "web: on a phone on the same network: http://$address:$port/"
    done
fi
exec python3 -m http.server --bind "$bind" --directory build/web "$port"
