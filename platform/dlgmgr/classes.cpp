// The dialog class and the control classes, registered as global classes;
// the controls get the dialog manager's answers about their dialogs.
#include "controls/dialog_link.h"
#include "dlgmgr/dialog_state.h"
#include "dlgmgr/host.h"

namespace zt::dlg {
namespace {

bool RegisterDialogClass() {
  WNDCLASS existing{};
  if (GetClassInfo(nullptr, WC_DIALOG, &existing)) return true;
  WNDCLASS wc{};
  wc.style = CS_GLOBALCLASS | CS_SAVEBITS | CS_DBLCLKS;
  wc.lpfnWndProc = DefDlgProc;
  wc.cbWndExtra = DLGWINDOWEXTRA;
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.lpszClassName = WC_DIALOG;
  return RegisterClass(&wc) != 0;
}

// A list box's tab stops are in the dialog units of the dialog it is in,
// or of the system font elsewhere.
int BaseUnitX(HWND parent) {
  if (DialogState* dialog = FindDialog(parent)) return dialog->baseX;
  return LOWORD(GetDialogBaseUnits());
}

HWND NextGroupItem(HWND parent, HWND control) {
  return GetNextDlgGroupItem(parent, control, FALSE);
}

}  // namespace

void RegisterControlClasses() {
  RegisterDialogClass();
  ctl::DialogLink answers;
  answers.hasThreeDLook = HasThreeDLook;
  answers.baseUnitX = BaseUnitX;
  answers.nextGroupItem = NextGroupItem;
  answers.controlGotFocus = ControlGotFocus;
  ctl::RegisterControlClasses(answers);
}

}  // namespace zt::dlg
