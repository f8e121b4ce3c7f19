#!/usr/bin/env bash
# Kill trials of the saves: TRIALS times each (default 1000), a program
# saving the reminder file or the settings over and over is killed with
# SIGKILL at a random moment, and the file left on disk is checked (see
# tests/faults/save_trials.cpp). Then TRIALS / 10 signal trials of the
# running clock on a private Xvfb server (tests/e2e/signal_trials_test.cpp):
# SIGTERM, SIGINT or SIGHUP at a random moment while it saves reminders
# added through it. Builds zt_save_trials and e2e_tests in build/ first.
#   scripts/fault-trials.sh [TRIALS]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
top=$(dirname "$here")
trials=${1:-1000}
build="$top/build"

[ -f "$build/CMakeCache.txt" ] || cmake -S "$top" -B "$build" >/dev/null
cmake --build "$build" -j "$(nproc)" --target zt_save_trials e2e_tests >/dev/null
status=0
for subject in reminders settings; do
  "$build/bin/zt_save_trials" "$subject" "$trials" || status=1
done
ZT_SIGNAL_TRIALS=$(( trials / 10 > 0 ? trials / 10 : 1 )) \
  "$build/bin/e2e_tests" --gtest_filter='SignalTrials.*' --gtest_brief=1 || status=1
exit $status
