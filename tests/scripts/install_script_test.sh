#!/usr/bin/env bash
# Checks the install command on a copy of the scripts, with cmake, xdpyinfo
# and the disk's installer replaced by stand-ins that record how they were
# called: the display is checked before anything is built, only the disk
# is built, and its installer runs with drive A: on the disk and drive C:
# the user's.
set -euo pipefail
# shellcheck source-path=SCRIPTDIR source=lib.sh
. "$(dirname "$0")/lib.sh"

mkdir -p "$top/build/disk"
cat > "$top/build/disk/INSTALL.EXE" <<'FAKE'
#!/usr/bin/env bash
echo "installer in $(pwd) A=$ZT_DRIVE_A C=$ZT_DRIVE_C" >> "$ZT_TEST_LOG"
FAKE
chmod +x "$top/build/disk/INSTALL.EXE"

run() { run_script install.sh; }

expect_display_checked_first install.sh

drive="$work/driveC"
DISPLAY=:good ZT_DRIVE_C="$drive" run || fail "install.sh failed: $(cat "$work/out")"
grep -q -- "--build .* --target disk$" "$ZT_TEST_LOG" \
  || fail "the disk alone was not built: $(cat "$ZT_TEST_LOG")"
grep -q "installer in $top/build/disk A=$top/build/disk C=$drive$" "$ZT_TEST_LOG" \
  || fail "the installer did not run from the disk as drive A:: $(cat "$ZT_TEST_LOG")"

# Without ZT_DRIVE_C the user's drive C: under XDG_DATA_HOME.
(unset ZT_DRIVE_C; DISPLAY=:good XDG_DATA_HOME="$work/data" run) || fail "install.sh failed: $(cat "$work/out")"
grep -q "C=$work/data/zentraver/C$" "$ZT_TEST_LOG" \
  || fail "drive C: is not the user's: $(cat "$ZT_TEST_LOG")"

[ "$failures" -eq 0 ] && echo "install.sh: all checks passed"
exit "$failures"
