#!/usr/bin/env bash
# Sets everything up, builds with AddressSanitizer and UndefinedBehaviorSanitizer, and runs every
# test. Rendering tests need a display: without one, a virtual X server is started for the run.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
jobs=$(nproc)
cmake --preset dev >/dev/null
cmake --build --preset dev -j "$jobs"
# The whole-route scenarios drive every route with every bus: they run an optimised game binary
# (the sanitised one is some twenty times slower), while everything else runs sanitised.
cmake --preset release >/dev/null
cmake --build --preset release -j "$jobs" --target coachway
export COACHWAY_SCENARIO_BINARY="$PWD/build/release/coachway"

xvfb_pid=""
cleanup() { [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true; }
trap cleanup EXIT
if [ -z "${DISPLAY:-}" ]; then
  for n in $(seq 90 120); do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
    Xvfb ":$n" -screen 0 1280x720x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb_pid=$!
    export DISPLAY=":$n"
    for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$n" ] && break; sleep 0.1; done
    break
  done
fi
# A display is promised from here on: tests that need one fail instead of skipping.
export COACHWAY_REQUIRE_DISPLAY=1
export ALSOFT_DRIVERS=null
ctest --preset dev -j "$jobs" "$@"

# After the tests, unless asked not to (COACHWAY_FUZZ_SECONDS=0, COACHWAY_SOAK_ROUTES=0,
# COACHWAY_MONKEY_SECONDS=0): every fuzz target for a bounded time (its seeds, found crashes
# included, run first), routes in a row on the optimised build, where resident memory means
# something, and the random player for a simulated minute on each of three seeds.
fuzz_seconds=${COACHWAY_FUZZ_SECONDS:-20}
if [ "$fuzz_seconds" -gt 0 ]; then bash scripts/fuzz.sh all "$fuzz_seconds"; fi
soak_routes=${COACHWAY_SOAK_ROUTES:-10}
if [ "$soak_routes" -gt 0 ]; then bash bench/soak.sh "$soak_routes" --check; fi
monkey_seconds=${COACHWAY_MONKEY_SECONDS:-60}
if [ "$monkey_seconds" -gt 0 ]; then bash scripts/monkey.sh "$monkey_seconds" 3; fi

# The browser build (its wasm libraries built once into build/web-deps/, which a CI cache may
# keep) and its test in headless Chromium: a whole route by the autopilot, the store kept over
# a reload, touches, the offline copy. COACHWAY_WEB_TEST=0 leaves it out.
if [ "${COACHWAY_WEB_TEST:-1}" != 0 ]; then
  WEB_SERVE=0 WEB_JOBS="$jobs" bash scripts/web.sh
  /usr/bin/python3 tests/web/browser_test.py build/web
fi
