#!/usr/bin/env bash
# Sets up, builds and starts the clock program on the current X display.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
top=$(dirname "$here")
"$here/setup.sh" normal
bin="$top/build/bin"
if [ -x "$bin/ZENTRAVE.EXE" ]; then
  if [ -z "${DISPLAY:-}" ]; then
    echo "No X display: set DISPLAY to the display the clock should appear on." >&2
    exit 1
  fi
  exec "$bin/ZENTRAVE.EXE" "$@"
fi
echo "Built. The clock program is not there yet; what there is to run is in $bin:"
ls -1 "$bin" 2>/dev/null || true
