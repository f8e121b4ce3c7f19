#!/usr/bin/env bash
# The International applet's OK to the running clock's new date text,
# between the real programs on a virtual display of their own (800 x 600 x
# 24, no window manager): each round opens the applet, types a long-date
# picture into its field, and zt_ok_to_repaint presses Enter and times
# the first change of the strip's date text.
#   bench/control/measure_control.sh [ROUNDS] [BUILD_DIR]
# Needs the targets ZENTRAVE.EXE CONTROL.EXE zt_ok_to_repaint and the
# packages xvfb, xdotool and x11-utils.
set -euo pipefail
rounds=${1:-10}
build=$(cd "${2:-build}" && pwd)
bin="$build/bin"
work=$(mktemp -d)
display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 800x600x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
clock=
trap '[ -n "$clock" ] && kill $clock 2>/dev/null; kill $xvfb 2>/dev/null; wait 2>/dev/null || true; rm -rf "$work"' EXIT
export DISPLAY=$display ZT_DRIVE_C="$work/C" ZT_START_TIME="2026-12-24 10:00" LC_ALL=C
mkdir -p "$work/C/WINDOWS" "$work/C/ZT"
cp "$bin/ZENTRAVE.EXE" "$work/C/ZT/"
cp "$bin/CONTROL.EXE" "$work/C/WINDOWS/"
echo help >"$work/C/ZT/ZENTRAVE.HLP"
: >"$work/C/ZT/ZENTRAVE.DAT"
printf '[Zentraver]\nLastVersionRun=1\nDisplayFirstTimeMsg=0\n' >"$work/C/WINDOWS/ZENTRAVE.INI"
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done

"$work/C/ZT/ZENTRAVE.EXE" >/dev/null 2>&1 &
clock=$!
ruler=
for _ in $(seq 100); do
  ruler=$(xdotool search --name '^Zentraver$' 2>/dev/null | head -1) && [ -n "$ruler" ] && break
  sleep 0.05
done
sleep 0.5
pictures=("dd.MM.yyyy" "dddd, MMMM dd, yyyy")
for i in $(seq "$rounds"); do
  "$work/C/WINDOWS/CONTROL.EXE" main.cpl international >/dev/null 2>&1 &
  applet=$!
  for _ in $(seq 100); do xdotool search --name '^International$' >/dev/null 2>&1 && break; sleep 0.05; done
  sleep 0.3
  xdotool search --name '^International$' windowfocus --sync >/dev/null 2>&1 || true
  xdotool key --delay 20 Tab Tab Tab
  xdotool type --delay 20 "${pictures[$((i % 2))]}"
  sleep 0.3
  # The date text stands at the strip's right end.
  "$bin/zt_ok_to_repaint" "$ruler" 560 0 230 22
  wait $applet 2>/dev/null || true
done
