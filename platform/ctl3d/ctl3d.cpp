// The 3-D controls library over the dialog manager's look.
#include "winapi/ctl3d.h"

#include "dlgmgr/dialog_state.h"
#include "winapi/user.h"

namespace {

// One program per process; the instance handle it registered with.
bool registered = false;

BOOL CALLBACK RepaintWindow(HWND hwnd, LPARAM) {
  RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
  return TRUE;
}

}  // namespace

BOOL Ctl3dRegister(HINSTANCE) {
  if (registered) return FALSE;
  registered = true;
  return TRUE;
}

BOOL Ctl3dAutoSubclass(HINSTANCE) {
  if (!registered) return FALSE;
  zt::dlg::SetThreeDLookForNewDialogs(true);
  return TRUE;
}

BOOL Ctl3dUnregister(HINSTANCE) {
  if (!registered) return FALSE;
  registered = false;
  zt::dlg::SetThreeDLookForNewDialogs(false);
  return TRUE;
}

BOOL Ctl3dColorChange(void) {
  zt::dlg::RefreshLookColours();
  EnumWindows(RepaintWindow, 0);
  return TRUE;
}

BOOL Ctl3dEnabled(void) {
  return registered;
}
