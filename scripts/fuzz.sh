#!/usr/bin/env bash
# Builds the fuzz targets (clang, libFuzzer, ASan + UBSan) in build-fuzz and
# runs each for SECONDS (default 20) over its seed corpus, then prints the
# figures of each run. Fails when any target finds a crash, a leak, a hang
# or an out-of-memory; the input that did it is kept and its path printed.
#   scripts/fuzz.sh [SECONDS] [TARGET...]    targets: reminder_file, profile, ...
#   ZT_FUZZ_JOBS=N      run N targets at a time (default 1)
#   ZT_FUZZ_KEEP=1      keep the grown corpora of an earlier run and go on from them
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
top=$(dirname "$here")
seconds=${1:-20}
[ $# -gt 0 ] && shift
build="$top/build-fuzz"
work="$build/fuzz-work"
seeds="$top/tests/fuzz/corpus"
parallel=${ZT_FUZZ_JOBS:-1}
# Leaks count as findings; what the sanitizers report ends the run.
export ASAN_OPTIONS=detect_leaks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

if [ $# -gt 0 ]; then
  targets=("$@")
else
  targets=()
  for dir in "$seeds"/*/; do targets+=("$(basename "$dir")"); done
fi

echo "=== Fuzz targets: building in $build ==="
if [ ! -f "$build/CMakeCache.txt" ]; then
  CC=clang CXX=clang++ cmake -S "$top" -B "$build" -DZT_FUZZ=ON -DZT_TESTS=OFF \
    -DZT_BENCHMARKS=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$build" -j "$(nproc)" --target "${targets[@]/#/fuzz_}" >/dev/null

# One run: the target's corpus grows in its work folder, never among the
# committed seeds. Leaves the log and the CPU seconds in the work folder.
run_target() {
  local name=$1 dir="$work/$1"
  [ "${ZT_FUZZ_KEEP:-0}" = 1 ] || rm -rf "$dir"
  mkdir -p "$dir/corpus" "$dir/artifacts"
  local status=0
  local TIMEFORMAT='%U %S'
  { time "$build/bin/fuzz_$name" "$dir/corpus" "$seeds/$name" -max_total_time="$seconds" \
      -timeout=30 -rss_limit_mb=2048 -print_final_stats=1 \
      -artifact_prefix="$dir/artifacts/" >"$dir/log" 2>&1 || status=$?; } 2>"$dir/cpu"
  echo "$status" >"$dir/status"
}

# The figures of one finished run, on one line.
report_target() {
  local name=$1 dir="$work/$1"
  local runs cov corpus cpu status
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$dir/log" | tail -1)
  cov=$(grep -o 'cov: [0-9]*' "$dir/log" | tail -1 | cut -d' ' -f2)
  corpus=$(find "$dir/corpus" -type f | wc -l)
  cpu=$(awk '{printf "%.0f", $1 + $2}' "$dir/cpu")
  status=$(cat "$dir/status")
  printf '%-16s %12s runs %7s edges %6s inputs %6s CPU s  %s\n' "$name" "${runs:-?}" \
    "${cov:-?}" "$corpus" "$cpu" "$([ "$status" = 0 ] && echo ok || echo FAILED)"
  if [ "$status" != 0 ]; then
    grep -E '^(==[0-9]+==ERROR|SUMMARY|.*runtime error|ERROR: libFuzzer)' "$dir/log" | head -5 | sed 's/^/    /'
    find "$dir/artifacts" -type f | sed 's/^/    input: /'
    return 1
  fi
}

echo "=== Fuzz targets: ${#targets[@]} for ${seconds} s each, $parallel at a time ==="
running=0
for name in "${targets[@]}"; do
  run_target "$name" &
  running=$((running + 1))
  if [ "$running" -ge "$parallel" ]; then
    wait -n
    running=$((running - 1))
  fi
done
wait

failed=0
for name in "${targets[@]}"; do report_target "$name" || failed=1; done
exit $failed
