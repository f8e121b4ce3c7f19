#!/usr/bin/env bash
# Floods the running clock's window station from other programs on a
# private Xvfb server and prints what it does to the clock: resident
# memory idle, during and after the flood, and how late the strip's time
# turns to the next minute while the flood runs. A measurement that prints,
# not a test that judges.
#   bench/ruler/measure_flood.sh [RATE] [SECONDS] [BUILD_DIR]
# RATE (default 10000) records a second for SECONDS (default 20);
# ZT_FLOOD_RUNS picks runs (default "idle post raw batch").
# Needs the targets ZENTRAVE.EXE flood_clock zt_station_raw zt_screenshot.
#
# Each run starts the clock at 10:00:50 (ZT_START_TIME) with the time on
# its strip, so the strip turns to 10:01 ten seconds after the start, at
# its first 5-second tick after the minute; a flood starts 3 s after the
# clock and goes on past the minute. Runs:
# - idle: no flood (the strip's lateness without a flood);
# - post: two flood_clock programs post WM_NULL through the interface,
#   RATE a second together;
# - raw: zt_station_raw appends records to the clock's inbox as any X
#   client can, RATE a second, whole ones and damaged ones in turn;
# - batch: one append of RATE * SECONDS whole records.
# Lateness: the time from the minute to the first screenshot in which the
# strip differs (screenshots every 50 ms or so); it includes the wait for
# the tick (0 to 5 s). Memory: VmRSS before the flood, its highest reading
# (at least every 0.2 s) while the flood runs, and 2 s after the flood's last
# record was answered.
set -euo pipefail
rate=${1:-10000}
seconds=${2:-20}
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${3:-$here/../../build}" && pwd)
bin=$build/bin
for tool in ZENTRAVE.EXE flood_clock zt_station_raw zt_screenshot; do
  [ -x "$bin/$tool" ] || { echo "No $bin/$tool: build it first." >&2; exit 1; }
done
command -v Xvfb >/dev/null || { echo "No Xvfb installed." >&2; exit 1; }

# shellcheck source-path=SCRIPTDIR source=../xvfb_lib.sh
. "$here/../xvfb_lib.sh"
private_xvfb 800x600x24
clock_drive_c "$bin/ZENTRAVE.EXE" TimeDisplay=1
: >"$work/C/ZT/ZENTRAVE.DAT"
export ZT_DRIVE_C=$work/C

now() { date +%s.%N; }
rss() { awk '/^VmRSS/ {print $2}' /proc/"$1"/status 2>/dev/null || echo 0; }
strip() { "$bin/zt_screenshot" "$work/shot.png" >/dev/null 2>&1 && md5sum <"$work/shot.png"; }

# The flood of one run, in the background; its output in $work/flood.out.
flood() {
  case $1 in
    idle) sleep "$seconds"; echo "answered -" ;;
    post) # two senders: one alone waits for the server after every post
      "$bin/flood_clock" post $((rate / 2)) "$seconds" &
      "$bin/flood_clock" post $((rate / 2)) "$seconds"
      wait ;;
    raw) "$bin/zt_station_raw" Zentraver flood "$rate" "$seconds" &&
      "$bin/flood_clock" post 1 1 | grep answered ;;
    batch) "$bin/zt_station_raw" Zentraver batch $((rate * seconds)) &&
      "$bin/flood_clock" post 1 1 | grep answered ;;
  esac
}

declare -A idle peak after late
run() {
  local kind=$1
  local start
  start=$(now)
  ZT_START_TIME="2027-03-10 10:00:50" "$work/C/ZT/ZENTRAVE.EXE" &
  local clock=$!
  pids+=("$clock")
  local minute
  minute=$(awk -v s="$start" 'BEGIN { printf "%.3f", s + 10 }')
  sleep 2
  local before
  before=$(strip)
  idle[$kind]=$(rss "$clock")
  sleep 1
  flood "$kind" >"$work/flood.out" 2>&1 &
  local flooder=$!
  local highest=0 seen="" r
  while kill -0 "$flooder" 2>/dev/null || [ -z "$seen" ]; do
    r=$(rss "$clock")
    [ "$r" -gt "$highest" ] && highest=$r
    if [ -z "$seen" ]; then
      if [ "$(strip)" != "$before" ]; then seen=$(now); fi
      if [ -z "$seen" ] && awk -v m="$minute" -v t="$(now)" 'BEGIN { exit !(t > m + 60) }'; then
        seen=never
      fi
    else
      sleep 0.2
    fi
  done
  wait "$flooder" || true
  sleep 2
  after[$kind]=$(rss "$clock")
  peak[$kind]=$highest
  if [ "$seen" = never ]; then late[$kind]="> 60 s"; else
    late[$kind]=$(awk -v m="$minute" -v t="$seen" 'BEGIN { printf "%.2f s", t - m }')
  fi
  echo "$kind: $(tr '\n' ' ' <"$work/flood.out")"
  kill "$clock" 2>/dev/null || true
  wait "$clock" 2>/dev/null || true
}

echo "Flooding at $rate records a second for $seconds s on $DISPLAY..."
runs=${ZT_FLOOD_RUNS:-idle post raw batch}
for kind in $runs; do run "$kind"; done

kb() { awk -v k="$1" 'BEGIN { printf "%.2f", k / 1024 }'; }
printf '\n%-6s %10s %12s %11s %13s %14s\n' flood "idle MB" "highest MB" "after MB" \
  "after-idle KB" "minute late by"
for kind in $runs; do
  printf '%-6s %10s %12s %11s %13s %14s\n' "$kind" "$(kb "${idle[$kind]}")" \
    "$(kb "${peak[$kind]}")" "$(kb "${after[$kind]}")" \
    "$((after[$kind] - idle[$kind]))" "${late[$kind]}"
done
echo "goals: the minute no later than one tick (5 s), memory within 1 MB (1024 KB) of idle"
