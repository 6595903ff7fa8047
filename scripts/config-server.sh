#!/usr/bin/env bash
# Serves config/ (one <environment>.json per remote configuration environment) on a loopback
# port for play-testing. Point the game at it with:
#   bash scripts/play.sh --remote-config http://127.0.0.1:8731
# Edit config/production.json while it runs; the game fetches once each time the menu opens.
# Usage: scripts/config-server.sh [PORT]   (default 8731)
set -euo pipefail
cd "$(dirname "$0")/.."
port="${1:-8731}"
echo "Serving $(pwd)/config on http://127.0.0.1:${port}/ (Ctrl-C stops it)"
exec python3 -m http.server "$port" --bind 127.0.0.1 --directory config
