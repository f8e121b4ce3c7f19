#!/usr/bin/env bash
# Kill trials of the saves: TRIALS times each (default 1000), a program
# saving the reminder file or the settings over and over is killed with
# SIGKILL at a random moment, and the file left on disk is checked (see
# tests/faults/save_trials.cpp). Builds zt_save_trials in build/ first.
#   scripts/fault-trials.sh [TRIALS]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
top=$(dirname "$here")
trials=${1:-1000}
build="$top/build"

[ -f "$build/CMakeCache.txt" ] || cmake -S "$top" -B "$build" >/dev/null
cmake --build "$build" -j "$(nproc)" --target zt_save_trials >/dev/null
status=0
for subject in reminders settings; do
  "$build/bin/zt_save_trials" "$subject" "$trials" || status=1
done
exit $status
