// CommDlgExtendedError; the dialogs are in colour_dialog.cpp,
// font_dialog.cpp and file_dialog.cpp.
#include "commdlg/common.h"

DWORD CommDlgExtendedError(void) {
  return zt::cdlg::LastError();
}
