#!/usr/bin/env bash
# Measures the idle wake-ups of the X11 backend: a window waits for input
# with a 5-second time-out (as the clock program waits for its timer) on a
# private Xvfb server, and prints its voluntary context switches per
# minute. A benchmark that prints, not a test that judges.
#   tests/platform/x11/measure_idle.sh [SECONDS] [BUILD_DIR]
set -euo pipefail
seconds=${1:-60}
here=$(cd "$(dirname "$0")" && pwd)
build=${2:-$here/../../../build}
probe="$build/bin/x11_idle_probe"
if [ ! -x "$probe" ]; then
  echo "No $probe: build the target x11_idle_probe first." >&2
  exit 1
fi
echo "Idle wait for $seconds s under Xvfb..."
xvfb-run -a "$probe" "$seconds"
