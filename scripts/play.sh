#!/usr/bin/env bash
# Sets everything up, builds the game optimised and starts it. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake --preset release >/dev/null
cmake --build --preset release --target coachway
exec ./build/release/coachway "$@"
