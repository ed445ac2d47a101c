#!/usr/bin/env bash
# Runs every libFuzzer target of a build made with -DTAVELO_FUZZ=ON for a fixed time each
# (as many at once as there are cores), from its corpus in fuzz/corpus/ and the crash inputs
# kept in fuzz/regressions/. Any finding (a crash, a sanitizer report, a time-out) fails the
# run and leaves the input in the work folder, named in the output; put it in
# fuzz/regressions/<target>/ once mended.
#   scripts/fuzz.sh BUILD_DIR [SECONDS_PER_TARGET]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:?usage: scripts/fuzz.sh BUILD_DIR [SECONDS_PER_TARGET]}" && pwd)
seconds=${2:-20}
work=$(mktemp -d /tmp/tavelo-fuzz.XXXXXX)
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
export QT_QPA_PLATFORM=offscreen

# One target: its log in $work/<name>.log, "ok" or "finding" in $work/<name>.result.
fuzz_one() {
  local name=$1
  local seeds=("$root/fuzz/corpus/$name")
  [[ -d "$root/fuzz/regressions/$name" ]] && seeds+=("$root/fuzz/regressions/$name")
  mkdir -p "$work/$name"
  if (cd "$work/$name" && "$build/fuzz/fuzz_$name" -max_total_time="$seconds" -timeout=10 \
      -rss_limit_mb=2560 -print_final_stats=1 "$work/$name" "${seeds[@]}") \
      >"$work/$name.log" 2>&1; then
    echo ok >"$work/$name.result"
  else
    echo finding >"$work/$name.result"
  fi
}

names=()
for corpus in "$root"/fuzz/corpus/*/; do names+=("$(basename "$corpus")"); done
running=0
for name in "${names[@]}"; do
  if ((running >= $(nproc))); then
    wait -n
    running=$((running - 1))
  fi
  fuzz_one "$name" &
  running=$((running + 1))
done
wait

status=0
for name in "${names[@]}"; do
  if [[ $(cat "$work/$name.result") == ok ]]; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/$name.log")
    echo "fuzz_$name: ${runs:-?} runs in $seconds s, no finding"
  else
    status=1
    echo "fuzz_$name: FINDING (inputs in $work/$name):"
    tail -n 40 "$work/$name.log"
  fi
done
[[ $status -eq 0 ]] && rm -rf "$work"
exit $status
