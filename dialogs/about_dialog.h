// The About dialog "AboutDialog": the title logo, what the program is and
// its version.
#pragma once

#include "winapi.h"

INT_PTR CALLBACK AboutDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// Modal, owned by `owner` (the main dialog); 1 for OK, 2 for Escape or
// the close box.
int AboutDialog(HWND owner);
