// The popup "PopupDialog": the scheduler's modal alert for a reminder that
// is due or was missed, and, modeless, the ruler's drag popup that shows
// a held reminder. The creation parameter is MAKELPARAM(mode, slot): the
// modes PopupDue, PopupMissedOnce, PopupMissedRepeating of
// ruler/scheduler.h, or, from -900 up, the ruler x of the press (drag).
#pragma once

#include "winapi.h"

constexpr UINT AlarmRepeatTimer = 5;

INT_PTR CALLBACK PopupDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// The alert, modal, owned by `owner`: 1 for OK, 2 for Skip (or Escape
// where Skip is shown; elsewhere Escape is OK).
int AlertPopup(HWND owner, LPARAM param);
// The drag popup, modeless; null when it cannot be made.
HWND CreateDragPopup(HWND owner, LPARAM param);
