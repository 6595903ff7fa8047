#!/usr/bin/env bash
# Soak: the optimised game drives N routes in a row in one process (--autopilot --repeat N),
# back through the menu between them, and prints each route's objects, live sequences and
# resident memory as measured in the menu, then the growth from the second route to the last.
#   bench/soak.sh [N] [--check]   N defaults to 100; --check exits 1 when the object count
#                                 still changes in the second half of the routes (caches of
#                                 bounded size, such as one material per passenger colour, fill
#                                 over the first few), a sequence is left running, or memory
#                                 grows by over 5 % from the second route.
# Extra settings: ROUTE (MapId, default 0), SEED (default 7), TRAFFIC (vehicles on the road,
# 0 to 30, default the stored default).
set -euo pipefail
cd "$(dirname "$0")/.."
routes=100 check=0
for a in "$@"; do
  case "$a" in
    --check) check=1 ;;
    *[!0-9]*|"") echo "usage: bench/soak.sh [N] [--check]" >&2; exit 2 ;;
    *) routes="$a" ;;
  esac
done
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
cmake --preset release "${launcher[@]}" >/dev/null
cmake --build --preset release -j "$(nproc)" --target coachway >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
start=$(date +%s)
ALSOFT_DRIVERS=null ./build/release/coachway --headless --autopilot --scene GamePlay --repeat "$routes" \
  --seed "${SEED:-7}" --data-dir "$work/data" --set "MapId=${ROUTE:-0}" \
  ${TRAFFIC:+--set "TrafficDensity=$TRAFFIC"} --report "$work/report.json"
echo "$routes routes in $(( $(date +%s) - start )) s wall"
python3 - "$work/report.json" "$check" <<'PY'
import json, sys
routes = json.load(open(sys.argv[1]))["routes"]
print(f"{'route':>5} {'objects':>8} {'gameObj':>8} {'seqs':>5} {'RSS KiB':>9} {'sim s':>7}")
for r in routes:
    print(f"{r['route']:>5} {r['objects']:>8} {r['gameObjects']:>8} {r['liveSequences']:>5} "
          f"{r['residentKiB']:>9} {r['simulatedSeconds']:>7.1f}")
base = routes[1] if len(routes) > 1 else routes[0]
last = routes[-1]
growth = (last["residentKiB"] - base["residentKiB"]) / max(1, len(routes) - 2)
print(f"objects {routes[0]['objects']} after route 1, {base['objects']} after route 2, {last['objects']} at the end; "
      f"RSS {base['residentKiB']} -> {last['residentKiB']} KiB ({growth:+.1f} KiB per route)")
half = routes[len(routes) // 2]
ok = (all(r["objects"] == half["objects"] and r["gameObjects"] == half["gameObjects"]
          for r in routes[len(routes) // 2:])
      and all(r["liveSequences"] == 0 for r in routes)
      and last["residentKiB"] <= base["residentKiB"] * 1.05)
if sys.argv[2] == "1" and not ok:
    print("soak check failed", file=sys.stderr)
    sys.exit(1)
PY
