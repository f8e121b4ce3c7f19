#!/usr/bin/env bash
# Checks the install command on a copy of the scripts, with cmake, xdpyinfo
# and the disk's installer replaced by stand-ins that record how they were
# called: the display is checked before anything is built, only the disk
# is built, and its installer runs with drive A: on the disk and drive C:
# the user's.
set -euo pipefail
source_scripts=$(cd "$(dirname "$0")/../../scripts" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

top="$work/tree"
mkdir -p "$top/scripts" "$top/build/disk" "$work/fakebin"
cp "$source_scripts"/*.sh "$source_scripts/debian-packages.txt" "$top/scripts/"
: > "$top/scripts/debian-packages.txt"

cat > "$work/fakebin/cmake" <<'FAKE'
#!/usr/bin/env bash
echo "cmake $*" >> "$ZT_TEST_LOG"
FAKE
cat > "$work/fakebin/xdpyinfo" <<'FAKE'
#!/usr/bin/env bash
[ "$DISPLAY" = ":good" ]
FAKE
cat > "$top/build/disk/INSTALL.EXE" <<'FAKE'
#!/usr/bin/env bash
echo "installer in $(pwd) A=$ZT_DRIVE_A C=$ZT_DRIVE_C" >> "$ZT_TEST_LOG"
FAKE
chmod +x "$work/fakebin/"* "$top/build/disk/INSTALL.EXE"
export PATH="$work/fakebin:$PATH" ZT_TEST_LOG="$work/log"

run() { : > "$ZT_TEST_LOG"; bash "$top/scripts/install.sh" "$@" > "$work/out" 2>&1; }

for display in "" ":dead"; do
  if DISPLAY=$display run; then fail "install.sh succeeded with DISPLAY='$display'"; fi
  grep -q "display" "$work/out" || fail "no word about the display for DISPLAY='$display'"
  if grep -q cmake "$ZT_TEST_LOG"; then fail "built before checking DISPLAY='$display'"; fi
done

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
