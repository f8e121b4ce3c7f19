// The calls the reminder data makes into the program's windows and
// dialogs, which live in modules built on top of this one. The clock
// program wires them at start-up; tests put stand-ins in. Every seam may be
// left empty, and then it does the harmless thing written beside it.
#pragma once

#include "winapi/types.h"

struct DataSeams {
  // MessageBeep(type). Empty: no sound.
  void (*messageBeep)(UINT type) = nullptr;
  // MessageBox(owner, text, caption, type) -> IDOK, IDCANCEL, ...
  // Empty: answers IDCANCEL, the choice that gives nothing up (a failed
  // save at exit keeps the program running).
  int (*messageBox)(HWND owner, LPCSTR text, LPCSTR caption, UINT type) = nullptr;
  // DialogBoxParam on the reminder editor "ReminderDialog", owned by
  // `owner`, with `param` = MAKELPARAM(slot, mode); the dialog's result.
  // Empty: answers IDCANCEL, so nothing is created.
  int (*reminderEditor)(HWND owner, LPARAM param) = nullptr;
  // RefreshCalendarDay(day) of the main dialog. Empty: nothing.
  void (*refreshCalendarDay)(WORD day) = nullptr;
  // InvalidateRect(window, NULL, TRUE). Empty: nothing.
  void (*invalidateWindow)(HWND window) = nullptr;
  // IsIconic, IsZoomed and GetWindowRect, for saving the window position.
  // Any of them empty: the four window keys are left as they are.
  BOOL (*isIconic)(HWND window) = nullptr;
  BOOL (*isZoomed)(HWND window) = nullptr;
  void (*getWindowRect)(HWND window, LPRECT rect) = nullptr;
};

extern DataSeams dataSeams;

// The seams as the data module calls them, with the answers above when a
// seam is empty.
void SeamMessageBeep(UINT type);
int SeamMessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type);
int SeamReminderEditor(HWND owner, LPARAM param);
void SeamRefreshCalendarDay(WORD day);
void SeamInvalidateWindow(HWND window);
// The window's rectangle unless it is minimised or maximised; FALSE
// otherwise or when the seams are empty.
BOOL SeamRestoredWindowRect(HWND window, RECT* rect);
