#!/usr/bin/env bash
# Builds the game for browsers and serves it: installs what is missing, builds the wasm
# libraries once (scripts/web-deps.sh), builds build/web/ and serves it on
# http://127.0.0.1:8080/ (another port: PORT=8000; build only: WEB_SERVE=0).
# A phone on the same network reaches it through a forwarded port or a tunnel of your own.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/web-deps.sh >/dev/null
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
cmake --preset web >/dev/null
cmake --build --preset web -j "${WEB_JOBS:-$(nproc)}"
[ "${WEB_SERVE:-1}" = 0 ] && exit 0
port=${PORT:-8080}
echo "Coachway: http://127.0.0.1:$port/  (options in the address: ?scene=GamePlay&autopilot&seed=3)"
exec python3 -m http.server "$port" --bind 127.0.0.1 --directory build/web
