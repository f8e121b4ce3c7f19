#!/usr/bin/env bash
# Times reminder commands of ZENTRAVE.EXE on a private Xvfb server and
# prints a table: `/add` handed to a running clock (from the start of the
# command to its end, by which the running clock has saved its file), the
# same `/add` with no clock running (the command saves the file itself),
# and `/list` beside `true` as the floor of starting a process. A
# measurement that prints, not a test that judges.
#   bench/data/measure_commands.sh [RUNS] [BUILD_DIR]
set -euo pipefail
runs=${1:-20}
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${2:-$here/../../build}" && pwd)
exe=$build/bin/ZENTRAVE.EXE
[ -x "$exe" ] || { echo "No $exe: build it first." >&2; exit 1; }
command -v Xvfb >/dev/null || { echo "No Xvfb installed." >&2; exit 1; }

# shellcheck source-path=SCRIPTDIR source=../xvfb_lib.sh
. "$here/../xvfb_lib.sh"
private_xvfb 1280x1024x24
clock_drive_c "$exe"
export ZT_DRIVE_C=$work/C ZT_START_TIME="2027-03-10 10:00"
program=$work/C/ZT/ZENTRAVE.EXE
file=$work/C/ZT/ZENTRAVE.DAT

now() { date +%s.%N; }
# Median milliseconds of RUNS runs of a command line; the table is emptied
# by deleting what the runs added, so it never fills.
median_ms() {
  local times=() t0 t1
  for _ in $(seq "$runs"); do
    t0=$(now)
    "$@" >/dev/null
    t1=$(now)
    times+=("$(awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.2f", (b - a) * 1000 }')")
  done
  printf '%s\n' "${times[@]}" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'
}
reset_table() { rm -f "$file"; }

reset_table
floor=$(median_ms true)
alone=$(median_ms "$program" /add tomorrow 9:00 "Call the bank" /alarm)
count_alone=$("$program" /list | wc -l)
list=$(median_ms "$program" /list)

reset_table
"$program" &
pids+=($!)
for _ in $(seq 100); do
  xwininfo -root -tree 2>/dev/null | grep -q '"Zentraver"' && break
  sleep 0.05
done
sleep 1
handed=$(median_ms "$program" /add tomorrow 9:00 "Call the bank" /alarm)
count_handed=$("$program" /list | wc -l)

printf '%-34s %10s\n' "command" "median ms"
printf '%-34s %10s\n' "true (process start floor)" "$floor"
printf '%-34s %10s\n' "/add, no clock running" "$alone"
printf '%-34s %10s\n' "/list ($count_alone reminders)" "$list"
printf '%-34s %10s\n' "/add handed to the running clock" "$handed"
echo "($runs runs each; the running clock holds $count_handed added reminders at the end)"
