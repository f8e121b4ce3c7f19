#!/usr/bin/env bash
# Builds the distribution disk and runs its installer on the current X
# display, with drive A: mapped to the disk: the clock, its help file and
# README.TXT go into the directory chosen (C:\ZENTRAVE is offered), the
# help engine, the Control Panel and Program Manager into C:\WINDOWS\SYSTEM
# unless newer ones are there. The group step then finds Program Manager
# running on the display, or starts the copy just installed in the system
# directory; the group lands in C:\WINDOWS\PROGMAN.INI and in the
# desktop's application menu under $XDG_DATA_HOME.
#
# Drive C: is the user's (README, "Drives and directories"), so the
# installed clock then runs from there like any installed program:
# C:\ZENTRAVE\ZENTRAVE.EXE. The installer's log is C:\Install.LOG; it is
# deleted when the installation succeeds.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
top=$(dirname "$here")

if [ -z "${DISPLAY:-}" ]; then
  echo "No X display: set DISPLAY to the display the installer should appear on." >&2
  exit 1
fi
"$here/setup.sh" packages
if ! xdpyinfo >/dev/null 2>&1; then
  echo "Cannot open the X display '$DISPLAY': is it running, and may this user open it?" >&2
  exit 1
fi

"$here/setup.sh" normal disk
disk="$top/build/disk"

drive_c=${ZT_DRIVE_C:-}
if [ -z "$drive_c" ]; then
  data_home=${XDG_DATA_HOME:-}
  case "$data_home" in /*) ;; *) data_home="$HOME/.local/share" ;; esac
  drive_c="$data_home/zentraver/C"
fi
mkdir -p "$drive_c"
export ZT_DRIVE_A="$disk" ZT_DRIVE_C="$drive_c"

echo "Installing from A:\\ (on this machine: $disk) onto drive C: ($drive_c)."
cd "$disk"
exec "$disk/INSTALL.EXE" "$@"
