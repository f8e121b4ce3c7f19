// The step CopyFiles: every file of the table through the version
// library, with the status window showing the file and the progress.
#pragma once

#include "winapi.h"
#include "winobj/window.h"

// The message boxes of the step; tests answer them here.
extern int (*copyFilesMessageBox)(HWND owner, LPCSTR text, LPCSTR caption, UINT type);

// True when every file was installed; false when the user quit or a file
// failed (its error box already shown). `owner` is the title window.
bool CopyFiles(winobj::Window& owner);
// Ends a run: the status window goes, the owner is enabled again and the
// target directory becomes the current one. Returns `result`.
bool FinishCopy(winobj::Window& owner, bool result);
