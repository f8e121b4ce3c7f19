#!/usr/bin/env bash
# Measures a DDE request across two programs on a virtual display of its
# own: Program Manager (PROGMAN.EXE) with a few groups, and the tests' DDE
# client asking it COUNT times (default 500) for its group list, one
# request at a time, each answered with the data before the next.
#   bench/install/measure_progman.sh [BUILD_DIR] [COUNT]
# Needs the targets PROGMAN.EXE progman_client and the packages xvfb and
# x11-utils.
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
count=${2:-500}
bin="$build/bin"
work=$(mktemp -d)
display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
progman=
trap '[ -n "$progman" ] && kill $progman 2>/dev/null; kill $xvfb 2>/dev/null; wait 2>/dev/null || true; rm -rf "$work"' EXIT
export DISPLAY=$display ZT_DRIVE_C="$work/C" XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config"
mkdir -p "$work/C/WINDOWS"
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done

"$bin/PROGMAN.EXE" >/dev/null 2>&1 &
progman=$!
printf '[CreateGroup("Main")][CreateGroup("Accessories")][CreateGroup("Games")][CreateGroup("Startup")]' \
  >"$work/groups"
for _ in $(seq 100); do
  "$bin/progman_client" execute "$work/groups" | grep -q '^ack' && break
  sleep 0.1
done
"$bin/progman_client" request PROGMAN "$count" | sed -n 's/^per request /DDE request across two programs (µs): /p'
