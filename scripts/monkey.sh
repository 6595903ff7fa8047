#!/usr/bin/env bash
# The random player on the optimised game: SECONDS of simulated play (--monkey) on each of
# SEEDS seeds, each from a fresh store with a wallet that can buy buses, headless. Prints per
# seed the actions, purchases, upgrades and unlocks it confirmed and the scenes it played, and
# exits 1 when a run broke a rule (the run's own line names it, with the last actions) or
# ended otherwise than by its time.
#   scripts/monkey.sh [SECONDS] [SEEDS]   SECONDS defaults to 60, SEEDS to 3 (seeds 1..SEEDS)
# Extra settings: FIRST_SEED (default 1), WALLET (default 100000).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60} seeds=${2:-3}
case "$seconds$seeds" in *[!0-9]*|"") echo "usage: scripts/monkey.sh [SECONDS] [SEEDS]" >&2; exit 2 ;; esac
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
cmake --preset release "${launcher[@]}" >/dev/null
cmake --build --preset release -j "$(nproc)" --target coachway >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
first=${FIRST_SEED:-1}
failed=0
for seed in $(seq "$first" $((first + seeds - 1))); do
  start=$(date +%s.%N)
  code=0
  # Info lines (the store pages it opens, say) are many; errors and the failure still show.
  ALSOFT_DRIVERS=null ./build/release/coachway --headless --monkey "$seconds" --seed "$seed" \
    --data-dir "$work/data$seed" --set "PlayerLocalMoney=${WALLET:-100000}" \
    --report "$work/report$seed.json" 2> >(grep -v '^\[info\]' >&2) >/dev/null || code=$?
  python3 - "$work/report$seed.json" "$seed" "$code" "$start" <<'PY' || failed=1
import json, sys, time
path, seed, code = sys.argv[1], sys.argv[2], int(sys.argv[3])
wall = time.time() - float(sys.argv[4])
try:
    m = json.load(open(path))["monkey"]
except (OSError, ValueError, KeyError):
    print(f"seed {seed}: exit {code}, no report")
    sys.exit(1)
scenes = ", ".join(f"{k} {v}" for k, v in m["actionsPerScene"].items())
print(f"seed {seed}: {m['actions']} actions in {m['seconds']:.0f} s ({m['actions'] / max(m['seconds'], 1e-9):.1f}/s, "
      f"{wall:.1f} s wall), {m['purchases']} purchases, {m['upgrades']} upgrades, {m['unlocks']} unlocks, "
      f"{m['invariantChecks']} checks; {scenes}" + ("" if code == 0 else f"; exit {code}"))
sys.exit(0 if code == 0 and m["failure"] is None else 1)
PY
done
if [ "$failed" -ne 0 ]; then echo "monkey: a run broke a rule (see above)" >&2; exit 1; fi
