#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, build/fuzz) and runs them.
#   scripts/fuzz.sh TARGET SECONDS   one target (hex_color, pref_file, pref_set, ui_layout,
#                                    routes, vehicles, audio, script, remote_document) for SECONDS
#   scripts/fuzz.sh all SECONDS      every target in turn, SECONDS each
#   scripts/fuzz.sh --list           the target names
# Seeds come from fuzz/corpus/TARGET (read only); what the fuzzer learns is kept in
# build/fuzz/corpus/TARGET between runs and crashing inputs go to build/fuzz/findings/TARGET/.
# Exit status: 0 when nothing was found, 1 when a target crashed, leaked or timed out.
set -euo pipefail
cd "$(dirname "$0")/.."
targets=(hex_color pref_file pref_set ui_layout routes vehicles audio script remote_document)
if [ "${1:-}" = "--list" ]; then printf '%s\n' "${targets[@]}"; exit 0; fi
if [ $# -ne 2 ] || ! [[ "$2" =~ ^[0-9]+$ ]]; then
  echo "usage: scripts/fuzz.sh TARGET|all SECONDS   (scripts/fuzz.sh --list for targets)" >&2
  exit 2
fi
want=("$1")
[ "$1" = "all" ] && want=("${targets[@]}")
for t in "${want[@]}"; do
  [[ " ${targets[*]} " == *" $t "* ]] || { echo "unknown fuzz target \"$t\"" >&2; exit 2; }
done

launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
cmake --preset fuzz "${launcher[@]}" >/dev/null
cmake --build --preset fuzz -j "$(nproc)" --target $(printf 'fuzz_%s ' "${want[@]}")

status=0
for t in "${want[@]}"; do
  work="build/fuzz/corpus/$t" findings="build/fuzz/findings/$t"
  mkdir -p "$work" "$findings"
  dict=()
  case "$t" in ui_layout|routes|vehicles|audio|remote_document) dict=(-dict=fuzz/json.dict) ;; esac
  echo "== fuzz_$t for $2 s"
  # -timeout: one input taking over 10 s is a hang; -rss_limit_mb: runaway memory is a finding.
  # detect_leaks stays on: a leak is a finding as well.
  # The store's target writes a file per input: on a RAM disk its syncs cost nothing.
  tmp="${TMPDIR:-/tmp}"; [ -d /dev/shm ] && [ -w /dev/shm ] && tmp=/dev/shm
  if ! TMPDIR="$tmp" ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}" ALSOFT_DRIVERS=null \
      "build/fuzz/fuzz_$t" "$work" "fuzz/corpus/$t" "${dict[@]}" -max_total_time="$2" -timeout=10 \
      -rss_limit_mb=2048 -max_len=65536 -print_final_stats=1 -artifact_prefix="$findings/" \
      2> "build/fuzz/$t.log"; then
    echo "fuzz_$t found a problem; see build/fuzz/$t.log and $findings/" >&2
    tail -n 40 "build/fuzz/$t.log" >&2
    status=1
  else
    grep -E '^stat::number_of_executed_runs|^#[0-9]+.*DONE' "build/fuzz/$t.log" | tail -n 2 || true
  fi
done
exit $status
