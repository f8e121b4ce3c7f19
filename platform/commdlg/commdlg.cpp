// The common dialogs. Until the dialogs are built every call fails with
// CDERR_DIALOGFAILURE, so a caller's failure path is what runs.
#include "winapi/commdlg.h"

namespace {
DWORD lastError = 0;
}

BOOL ChooseColor(CHOOSECOLOR*) {
  lastError = CDERR_DIALOGFAILURE;
  return FALSE;
}

BOOL ChooseFont(CHOOSEFONT*) {
  lastError = CDERR_DIALOGFAILURE;
  return FALSE;
}

BOOL GetOpenFileName(OPENFILENAME*) {
  lastError = CDERR_DIALOGFAILURE;
  return FALSE;
}

DWORD CommDlgExtendedError(void) { return lastError; }
