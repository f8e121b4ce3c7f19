// Icons of program files, and the host desktop's application menu.
#pragma once

#include "winapi/types.h"

// The `index`-th icon (0 the first) of the program file `exeFileName`, a
// DOS path; NULL when the file has none or cannot be read. Free it with
// DestroyIcon.
HICON ExtractIcon(HINSTANCE instance, LPCSTR exeFileName, UINT index);

// The desktop's application menu mirrors Program Manager: a folder per
// group, an entry per item, which starts the item's DOS command line as
// WinExec would (no shell; every word of the line one argument). Only
// files these calls wrote are ever replaced or removed.
#define DESKTOP_AUTOSTART 0x0001  // also start the item with the user's session

// Writes (or rewrites) the menu entry `title` in the folder `folder` (an
// empty folder: among the desktop's utilities, in no folder of ours), with
// the icon `iconIndex` of `iconFile` (a DOS path; NULL: the program's
// own) and `directory` as its working directory (NULL or empty: the
// program's own). Returns 0, or a DOS error number: DOSERR_ACCESS_DENIED
// for an entry of that name that these calls did not write, 2 when the
// program cannot be found, 13 for a name or command that cannot be put in
// an entry.
int PublishDesktopItem(LPCSTR folder, LPCSTR title, LPCSTR commandLine, LPCSTR directory,
                       LPCSTR iconFile, UINT iconIndex, UINT flags);
// Removes an entry, or a folder and every entry in it; 0 also when there
// was nothing to remove.
int RemoveDesktopItem(LPCSTR folder, LPCSTR title);
int RemoveDesktopFolder(LPCSTR folder);
