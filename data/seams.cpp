/*
 * Passes outgoing calls on through the function pointers in the shared table dataSeams, testing
 * them anew on each call, so an entry can be filled or emptied at run time.
 */
#include "data/seams.h"

#include "winapi/user.h"

DataSeams dataSeams;

void SeamMessageBeep(UINT type) {
  if (dataSeams.messageBeep) dataSeams.messageBeep(type);
}

int SeamMessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
  return dataSeams.messageBox ? dataSeams.messageBox(owner, text, caption, type) : IDCANCEL;
}

int SeamReminderEditor(HWND owner, LPARAM param) {
  return dataSeams.reminderEditor ? dataSeams.reminderEditor(owner, param) : IDCANCEL;
}

void SeamRefreshCalendarDay(WORD day) {
  if (dataSeams.refreshCalendarDay) dataSeams.refreshCalendarDay(day);
}

void SeamInvalidateWindow(HWND window) {
  if (dataSeams.invalidateWindow) dataSeams.invalidateWindow(window);
}

BOOL SeamRestoredWindowRect(HWND window, RECT* rect) {
  // All three entries are tested before one is called, and FALSE leaves rect untouched, so the
  // caller's values in it survive.
  if (!dataSeams.isIconic || !dataSeams.isZoomed || !dataSeams.getWindowRect) return FALSE;
  if (dataSeams.isIconic(window) || dataSeams.isZoomed(window)) return FALSE;
  dataSeams.getWindowRect(window, rect);
  return TRUE;
}
