#!/usr/bin/env bash
# Checks the run command on a copy of the scripts, with cmake, xdpyinfo and
# the built program replaced by stand-ins that record how they were called:
# the display is checked before anything is built, only the clock and its
# help are built, the clock and its help file are installed into
# C:\ZENTRAVE and the help engine into C:\WINDOWS, and the clock is started
# from there.
set -euo pipefail
source_scripts=$(cd "$(dirname "$0")/../../scripts" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

top="$work/tree"
mkdir -p "$top/scripts" "$top/build/bin" "$work/fakebin"
cp "$source_scripts"/*.sh "$source_scripts/debian-packages.txt" "$top/scripts/"
# The package check is not under test: an empty list needs nothing installed.
: > "$top/scripts/debian-packages.txt"

cat > "$work/fakebin/cmake" <<'FAKE'
#!/usr/bin/env bash
echo "cmake $*" >> "$ZT_TEST_LOG"
FAKE
cat > "$work/fakebin/xdpyinfo" <<'FAKE'
#!/usr/bin/env bash
[ "$DISPLAY" = ":good" ]
FAKE
cat > "$top/build/bin/ZENTRAVE.EXE" <<'FAKE'
#!/usr/bin/env bash
echo "started $0 in $(pwd) with $*" >> "$ZT_TEST_LOG"
FAKE
echo "help engine" > "$top/build/bin/WINHELP.EXE"
echo "control panel" > "$top/build/bin/CONTROL.EXE"
echo "help file" > "$top/build/bin/ZENTRAVE.HLP"
chmod +x "$work/fakebin/"* "$top/build/bin/ZENTRAVE.EXE"
export PATH="$work/fakebin:$PATH" ZT_TEST_LOG="$work/log"

run() { : > "$ZT_TEST_LOG"; bash "$top/scripts/run.sh" "$@" > "$work/out" 2>&1; }

# No display at all, then a display that cannot be opened: nothing is built.
for display in "" ":dead"; do
  if DISPLAY=$display run; then fail "run.sh succeeded with DISPLAY='$display'"; fi
  grep -q "display" "$work/out" || fail "no word about the display for DISPLAY='$display'"
  if grep -q cmake "$ZT_TEST_LOG"; then fail "built before checking DISPLAY='$display'"; fi
done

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
