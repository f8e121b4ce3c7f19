#!/usr/bin/env bash
# Checks the run command on a copy of the scripts, with cmake, xdpyinfo and
# the built program replaced by stand-ins that record how they were called:
# the display is checked before anything is built, only the clock and its
# help are built, the clock and its help file are installed into
# C:\ZENTRAVE and the help engine into C:\WINDOWS, and the clock is started
# from there.
set -euo pipefail
# shellcheck source-path=SCRIPTDIR source=lib.sh
. "$(dirname "$0")/lib.sh"

mkdir -p "$top/build/bin"
cat > "$top/build/bin/ZENTRAVE.EXE" <<'FAKE'
#!/usr/bin/env bash
echo "started $0 in $(pwd) with $*" >> "$ZT_TEST_LOG"
FAKE
echo "help engine" > "$top/build/bin/WINHELP.EXE"
echo "control panel" > "$top/build/bin/CONTROL.EXE"
echo "help file" > "$top/build/bin/ZENTRAVE.HLP"
chmod +x "$top/build/bin/ZENTRAVE.EXE"

run() { run_script run.sh "$@"; }

expect_display_checked_first run.sh

# A good display: only the clock and its help are built, installed on drive
# C: and the clock started there.
drive="$work/driveC"
echo "old reminders" > "$top/build/bin/ZENTRAVE.DAT"
DISPLAY=:good ZT_DRIVE_C="$drive" run --an-argument || fail "run.sh failed: $(cat "$work/out")"
grep -q -- "--build .* --target ZENTRAVE.EXE WINHELP.EXE CONTROL.EXE zt_help_file$" "$ZT_TEST_LOG" \
  || fail "the clock, its help and the Control Panel alone were not built: $(cat "$ZT_TEST_LOG")"
[ "$(cat "$drive/ZENTRAVE/ZENTRAVE.HLP" 2>/dev/null)" = "help file" ] \
  || fail "the help file is not beside the clock"
[ "$(cat "$drive/WINDOWS/WINHELP.EXE" 2>/dev/null)" = "help engine" ] \
  || fail "the help engine is not in C:\\WINDOWS"
[ "$(cat "$drive/WINDOWS/CONTROL.EXE" 2>/dev/null)" = "control panel" ] \
  || fail "the Control Panel is not in C:\\WINDOWS"
grep -q "started $drive/ZENTRAVE/ZENTRAVE.EXE in $drive/ZENTRAVE with --an-argument" "$ZT_TEST_LOG" \
  || fail "not started from C:\\ZENTRAVE: $(cat "$ZT_TEST_LOG")"
[ "$(cat "$drive/ZENTRAVE/ZENTRAVE.DAT" 2>/dev/null)" = "old reminders" ] \
  || fail "reminders from the build tree were not carried over"

# A second run keeps the reminders on drive C: as they are.
echo "newer reminders" > "$drive/ZENTRAVE/ZENTRAVE.DAT"
DISPLAY=:good ZT_DRIVE_C="$drive" run || fail "second run failed"
[ "$(cat "$drive/ZENTRAVE/ZENTRAVE.DAT")" = "newer reminders" ] || fail "second run replaced the reminders"

if [ $failures -eq 0 ]; then echo "run script: all checks passed"; fi
exit $((failures > 0))
