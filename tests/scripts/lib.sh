# shellcheck shell=bash
# Sourced by the tests of the scripts: a copy of the scripts in $top (with
# an empty package list, so the package check needs nothing installed),
# and stand-ins first on PATH for cmake, which records its calls in
# $ZT_TEST_LOG, and xdpyinfo, which opens the display ":good" alone.
# $work goes at the end; `fail` counts failures in $failures.
source_scripts=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../scripts" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

top="$work/tree"
mkdir -p "$top/scripts" "$work/fakebin"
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
chmod +x "$work/fakebin/"*
export PATH="$work/fakebin:$PATH" ZT_TEST_LOG="$work/log"

# Runs the copy of scripts/SCRIPT with ARGS, its output in $work/out.
run_script() {
  local script=$1
  shift
  : > "$ZT_TEST_LOG"
  bash "$top/scripts/$script" "$@" > "$work/out" 2>&1
}

# No display at all, then a display that cannot be opened: SCRIPT fails,
# says so, and builds nothing.
expect_display_checked_first() {
  local display
  for display in "" ":dead"; do
    if DISPLAY=$display run_script "$1"; then fail "$1 succeeded with DISPLAY='$display'"; fi
    grep -q "display" "$work/out" || fail "no word about the display for DISPLAY='$display'"
    if grep -q cmake "$ZT_TEST_LOG"; then fail "built before checking DISPLAY='$display'"; fi
  done
}
