#!/usr/bin/env bash
# Sets up and runs every test twice: in a normal build and under
# AddressSanitizer + UndefinedBehaviorSanitizer (the kill and full-disk
# trials of the saves among them), then every fuzz target for a short
# time over its corpus. Ends with the fuzz targets' figures.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
top=$(dirname "$here")
jobs=$(nproc)
status=0

"$here/setup.sh" normal
echo "=== Tests, normal build ==="
ctest --test-dir "$top/build" --output-on-failure -j "$jobs" || status=1

"$here/setup.sh" asan
echo "=== Tests, AddressSanitizer + UndefinedBehaviorSanitizer build ==="
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir "$top/build-asan" --output-on-failure -j "$jobs" || status=1

# 15 s for each target, four at a time: well under two minutes.
ZT_FUZZ_JOBS=4 "$here/fuzz.sh" 15 || status=1
exit $status
