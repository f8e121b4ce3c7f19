#!/usr/bin/env bash
# Measures help on a virtual display of its own (1280 x 1024 x 24, no
# window manager): the time from WinHelp to the help engine's first paint
# when the engine has to start (warm font cache), the time of a request to
# the running engine, the engine's memory, and the same for a peer that
# shows the topic's plain text (xmessage -file).
#   bench/help/measure_help.sh [BUILD_DIR]
# Needs the targets WINHELP.EXE zt_help_file help_client zt_first_map and
# the packages xvfb and x11-utils (xmessage).
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
bin="$build/bin"
work=$(mktemp -d)
display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; wait $xvfb 2>/dev/null || true; rm -rf "$work"' EXIT
export DISPLAY=$display ZT_DRIVE_C="$work/C" ZT_FIRST_PAINT_STAMP=1
mkdir -p "$work/C/WINDOWS" "$work/C/HELP"
cp "$bin/ZENTRAVE.HLP" "$work/C/HELP/"
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done

field() { awk -v k="$1" '$1 == k { print $2; exit }' "$2"; }
rss_kb() { awk '/^VmRSS:/ { print $2 }' "/proc/$1/status"; }
ms() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.1f", (b - a) * 1000 }'; }

# A first run fills the font cache; it ends with its display's engine.
"$bin/help_client" hold 'C:\HELP\ZENTRAVE.HLP' 1 200 >"$work/warmup" 2>&1 &
warmup=$!
for _ in $(seq 100); do grep -q '^engine ' "$work/warmup" && break; sleep 0.05; done
kill -TERM $warmup; wait $warmup 2>/dev/null || true
for _ in $(seq 100); do "$bin/help_client" query | grep -q 'engine none' && break; sleep 0.05; done

# The engine has to start.
"$bin/help_client" hold 'C:\HELP\ZENTRAVE.HLP' 1 200 >"$work/cold" 2>"$work/cold.err" &
cold=$!
for _ in $(seq 100); do grep -q '^engine ' "$work/cold" && break; sleep 0.05; done
sleep 3
asked=$(field asked "$work/cold")
painted=$(field first-paint "$work/cold.err")
engine=$(pgrep -n -x WINHELP.EXE)
echo "engine started: WinHelp to first paint $(ms "$asked" "$painted") ms, VmRSS $(rss_kb "$engine") kB"

# The engine runs: a request for another topic.
"$bin/help_client" hold 'C:\HELP\ZENTRAVE.HLP' 1 300 >"$work/warm" 2>&1 &
warm=$!
for _ in $(seq 100); do grep -q '^engine ' "$work/warm" && break; sleep 0.05; done
echo "engine running: WinHelp answered after $(ms "$(field asked "$work/warm")" "$(field answered "$work/warm")") ms"
kill -TERM $warm $cold; wait $warm $cold 2>/dev/null || true

# The peer shows the same topic's text.
awk '/^## Getting started/,/^## The main dialog/' "$build/resources/help/user-guide.md" >"$work/topic.txt"
"$bin/zt_first_map" xmessage -file "$work/topic.txt" >"$work/peer"
read -r _ peer _ start _ mapped <"$work/peer"
sleep 3
echo "xmessage -file: start to map $(ms "$start" "$mapped") ms, VmRSS $(rss_kb "$peer") kB"
kill "$peer"
