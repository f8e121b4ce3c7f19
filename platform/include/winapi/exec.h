// Starting programs.
#pragma once

#include "winapi/types.h"

// Starts the program named first in `cmdLine` (a DOS path; ".EXE" when it
// has no extension) with the rest of the line as its arguments, on the
// same display and drive mapping. A name without a directory is looked for
// in the current directory, the Windows directory, the system directory
// and the running program's directory, in that order. Returns a value
// above 31 on success, otherwise 0 (out of resources), 2 (file not found),
// 3 (path not found) or 11 (not a program that can run).
UINT WinExec(LPCSTR cmdLine, UINT cmdShow);
