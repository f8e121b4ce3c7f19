#!/usr/bin/env bash
# Measures the clock program beside its peers on a private Xvfb server and
# prints a table: the bare Xlib strip (the floor), `xclock -digital -update 5`
# and `dclock`. A measurement that prints, not a test that judges.
#   bench/ruler/measure_clock.sh [SECONDS] [BUILD_DIR]
# SECONDS (default 60) is the idle interval and the callgrind interval.
# Needs the targets ZENTRAVE.EXE zt_bare_strip zt_first_map zt_bench_reminders_tool (which writes
# bin/zt_bench_reminders),
# and xvfb, x11-apps, dclock and valgrind installed.
#
# Methods:
# - wake-ups (all four side by side): voluntary context switches of all threads (/proc/PID/task/*/status)
#   over the interval, scaled to a minute; the clock has 100 reminders, 10
#   of them later today, none due.
# - CPU: on-CPU time of all threads (/proc/PID/task/*/schedstat, in ns)
#   over the interval, per minute; utime+stime in clock ticks is too coarse.
# - memory: VmRSS (status) and Pss (smaps_rollup) 2 s after the window is
#   up, each program alone on the display (Pss shares pages among the
#   processes that map them).
# - start to the finished image (all four): zt_first_map starts the
#   program, takes the time at which the server reports its first top-level
#   map ("mapped") and follows the window's drawing through DAMAGE events
#   ("image"): for ours and the bare strip, the first drawing after which a
#   pixel of the elapsed fill has the fill's colour (read back from the
#   server); for xclock and dclock, which draw their picture once, the last
#   drawing before the window stays unchanged for 300 ms. Ours and the bare
#   strip also print the time of their first present (ZT_FIRST_PAINT_STAMP,
#   "first frame"): for ours that is the blank frame of the window's
#   background, not the ruler. Each program is started once before, so the
#   font cache is warm.
# - instructions: callgrind with collection switched on after start-up for
#   the interval, all user-space instructions of the process (libraries
#   included), divided by the 5-second ticks in it.
set -euo pipefail
seconds=${1:-60}
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${2:-$here/../../build}" && pwd)
bin=$build/bin
for tool in ZENTRAVE.EXE zt_bare_strip zt_first_map zt_bench_reminders; do
  [ -x "$bin/$tool" ] || { echo "No $bin/$tool: build it first." >&2; exit 1; }
done
for tool in Xvfb xclock dclock valgrind callgrind_control; do
  command -v "$tool" >/dev/null || { echo "No $tool installed." >&2; exit 1; }
done

# shellcheck source-path=SCRIPTDIR source=../xvfb_lib.sh
. "$here/../xvfb_lib.sh"
# The server, on the first free display number it finds.
private_xvfb 1280x1024x24
# The clock's drive C: and its program directory.
clock_drive_c "$bin/ZENTRAVE.EXE"
# The reminder tool and every start of the clock see the same morning,
# whatever the hour of the run: today's ten reminders fall after 10:20.
export ZT_START_TIME="2027-03-10 10:00"
"$bin/zt_bench_reminders" "$work/C/ZT/ZENTRAVE.DAT"
export ZT_DRIVE_C=$work/C ZT_FIRST_PAINT_STAMP=1

names=(ours bare xclock dclock)
declare -A cmd=(
  [ours]="$work/C/ZT/ZENTRAVE.EXE"
  [bare]="$bin/zt_bare_strip"
  [xclock]="xclock -digital -update 5"
  [dclock]="dclock"
)
# The pixel of the finished image: in the elapsed fill (10:00 on a ruler
# from 8 to 22, yellow by default; the bare strip's teal).
declare -A probe=(
  [ours]="--pixel 60 6 FFFF00"
  [bare]="--pixel 50 11 008080"
  [xclock]=""
  [dclock]=""
)
declare -A pid start map finish mapped painted imaged

# Starts a program through zt_first_map; sets pid, start, map for it.
launch() {
  local name=$1 out=$work/$1.map
  # shellcheck disable=SC2086
  "$bin/zt_first_map" ${probe[$name]} ${cmd[$name]} >"$out" 2>"$work/$name.err" &
  local watcher=$!
  for _ in $(seq 300); do [ -s "$out" ] && break; sleep 0.05; done
  wait "$watcher" || true
  read -r _ pid[$name] _ start[$name] _ map[$name] _ finish[$name] <"$out"
  pids+=("${pid[$name]}")
}

ms() { awk -v a="$1" -v b="$2" 'BEGIN { if (a == "" || b == "" || b == "-") print "-"; else printf "%.1f", (b - a) * 1000 }'; }
kb() { awk -v k="$1" 'BEGIN { printf "%.1f", k / 1024 }'; }
switches() { cat /proc/"$1"/task/*/status | awk '/^voluntary_ctxt/ {s += $2} END {print s}'; }
runtime() { cat /proc/"$1"/task/*/schedstat | awk '{s += $1} END {print s}'; }

# Start-up and memory, each program alone on the display: a warm-up start,
# then the measured one.
echo "Start-up and memory, one program at a time, on $DISPLAY..."
declare -A rss pss sw0 cpu0 sw cpu
for n in "${names[@]}"; do
  launch "$n"
  sleep 0.5
  kill "${pid[$n]}"
  sleep 0.2
  launch "$n"
  sleep 2
  stamp=$(awk '/^first-paint/ {print $2; exit}' "$work/$n.err")
  mapped[$n]=$(ms "${start[$n]}" "${map[$n]}")
  painted[$n]=$(ms "${start[$n]}" "$stamp")
  imaged[$n]=$(ms "${start[$n]}" "${finish[$n]}")
  rss[$n]=$(awk '/^VmRSS/ {print $2}' /proc/"${pid[$n]}"/status)
  pss[$n]=$(awk '/^Pss:/ {print $2}' /proc/"${pid[$n]}"/smaps_rollup)
  kill "${pid[$n]}"
  sleep 0.2
done

# Wake-ups and CPU, all four side by side.
for n in "${names[@]}"; do launch "$n"; done
sleep 2
for n in "${names[@]}"; do
  sw0[$n]=$(switches "${pid[$n]}")
  cpu0[$n]=$(runtime "${pid[$n]}")
done
echo "Idle for $seconds s..."
sleep "$seconds"
for n in "${names[@]}"; do
  sw[$n]=$(awk -v a="${sw0[$n]}" -v b="$(switches "${pid[$n]}")" -v s="$seconds" \
    'BEGIN { printf "%.1f", (b - a) * 60 / s }')
  cpu[$n]=$(awk -v a="${cpu0[$n]}" -v b="$(runtime "${pid[$n]}")" -v s="$seconds" \
    'BEGIN { printf "%.2f", (b - a) / 1e6 * 60 / s }')
  kill "${pid[$n]}"
done

# Instructions: everything under callgrind at once, collection on once up.
echo "Callgrind for $seconds s..."
declare -A cgpid ir
for n in "${names[@]}"; do
  # shellcheck disable=SC2086
  valgrind --tool=callgrind --instr-atstart=no --callgrind-out-file="$work/$n.cg" \
    ${cmd[$n]} >/dev/null 2>"$work/$n.vg" &
  cgpid[$n]=$!
  pids+=("${cgpid[$n]}")
done
sleep 8
for n in "${names[@]}"; do callgrind_control -i on "${cgpid[$n]}" >/dev/null 2>&1; done
sleep "$seconds"
for n in "${names[@]}"; do
  callgrind_control -d "${cgpid[$n]}" >/dev/null 2>&1
  callgrind_control -i off "${cgpid[$n]}" >/dev/null 2>&1
done
for n in "${names[@]}"; do kill "${cgpid[$n]}" 2>/dev/null || true; done
for n in "${names[@]}"; do
  wait "${cgpid[$n]}" 2>/dev/null || true
  # The dump asked for above is the first one: collection was on only then.
  total=$(awk '/^(summary|totals):/ {print $2; exit}' "$work/$n.cg.1" 2>/dev/null || true)
  ir[$n]=$(awk -v t="${total:-0}" -v s="$seconds" 'BEGIN { printf "%.0f", t / (s / 5) }')
done

printf '\n%-8s %12s %12s %10s %9s %10s %14s %10s %14s\n' program "switches/min" "CPU ms/min" \
  "VmRSS MB" "Pss MB" "mapped ms" "first frame ms" "image ms" "instr/5 s"
for n in "${names[@]}"; do
  printf '%-8s %12s %12s %10s %9s %10s %14s %10s %14s\n' "$n" "${sw[$n]}" "${cpu[$n]}" \
    "$(kb "${rss[$n]}")" "$(kb "${pss[$n]}")" "${mapped[$n]}" "${painted[$n]}" "${imaged[$n]}" \
    "${ir[$n]}"
done
echo "targets: 12 switches/min, <= 3 ms CPU/min, VmRSS <= 6 MB, Pss <= 4 MB," \
  "image <= 2.5 x the bare strip's map and before xclock's image, <= 20000 instructions per tick"
