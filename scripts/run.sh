#!/usr/bin/env bash
# Sets up, builds and starts the clock program on the current X display.
#
# The program is installed into C:\ZENTRAVE on the user's drive C: and
# started from there, as an installation would place it, so the reminder
# file it keeps beside itself (ZENTRAVE.DAT) lives with the user's data and
# not in the build tree. Arguments are passed on to the program.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
top=$(dirname "$here")

if [ -z "${DISPLAY:-}" ]; then
  echo "No X display: set DISPLAY to the display the clock should appear on." >&2
  exit 1
fi
"$here/setup.sh" packages
if ! xdpyinfo >/dev/null 2>&1; then
  echo "Cannot open the X display '$DISPLAY': is it running, and may this user open it?" >&2
  exit 1
fi

"$here/setup.sh" normal ZENTRAVE.EXE WINHELP.EXE CONTROL.EXE zt_help_file
built="$top/build/bin/ZENTRAVE.EXE"

# Drive C: as the programs see it (README, "Drives and directories").
drive_c=${ZT_DRIVE_C:-}
if [ -z "$drive_c" ]; then
  data_home=${XDG_DATA_HOME:-}
  case "$data_home" in /*) ;; *) data_home="$HOME/.local/share" ;; esac
  drive_c="$data_home/zentraver/C"
fi
dest="$drive_c/ZENTRAVE"
mkdir -p "$dest"

# Replace a file in one step, so a program that is running keeps its own.
replace() {
  install -m "$1" "$2" "$3.new"
  mv -f "$3.new" "$3"
}
replace 755 "$built" "$dest/ZENTRAVE.EXE"
# The help file beside the program, the help engine and the Control Panel
# in the Windows directory.
replace 644 "$top/build/bin/ZENTRAVE.HLP" "$dest/ZENTRAVE.HLP"
mkdir -p "$drive_c/WINDOWS"
replace 755 "$top/build/bin/WINHELP.EXE" "$drive_c/WINDOWS/WINHELP.EXE"
replace 755 "$top/build/bin/CONTROL.EXE" "$drive_c/WINDOWS/CONTROL.EXE"

# Reminders kept beside the program in the build tree by earlier versions of
# this script move with it once.
old_reminders="$top/build/bin/ZENTRAVE.DAT"
if [ -f "$old_reminders" ] && [ ! -e "$dest/ZENTRAVE.DAT" ]; then
  cp -p "$old_reminders" "$dest/ZENTRAVE.DAT"
  echo "Copied your reminders to $dest/ZENTRAVE.DAT"
fi

echo "Starting C:\\ZENTRAVE\\ZENTRAVE.EXE (on this machine: $dest); your reminders are kept in $dest/ZENTRAVE.DAT."
cd "$dest"
exec "$dest/ZENTRAVE.EXE" "$@"
