// The dialog class and the control classes, registered as global classes.
#include <string>

#include "dialogs/control_common.h"
#include "dialogs/dialog_state.h"

namespace zt::dlg {
namespace {

// Registers the dialog window class, unless it already exists, and then the control classes,
// pairing each name with its window procedure, so that windows can be created by class name.
bool RegisterDialogClass() {
  WNDCLASS existing{};
  if (GetClassInfo(nullptr, WC_DIALOG, &existing)) return true;
  WNDCLASS wc{};
  wc.style = CS_GLOBALCLASS | CS_SAVEBITS | CS_DBLCLKS;
  wc.lpfnWndProc = DefDlgProc;
  // Reserves the per-window slots where DefDlgProc finds the dialog procedure and its message
  // result.
  wc.cbWndExtra = DLGWINDOWEXTRA;
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.lpszClassName = WC_DIALOG;
  return RegisterClass(&wc) != 0;
}

}  // namespace

// Has to run before the first dialog or control is created by these names. The result of the
// dialog class registration is not passed on.
void RegisterControlClasses() {
  HCURSOR arrow = LoadCursor(nullptr, IDC_ARROW);
  RegisterDialogClass();
  RegisterControlClass("BUTTON", ButtonProc, CS_DBLCLKS, arrow);
  RegisterControlClass("STATIC", StaticProc, CS_PARENTDC, arrow);
  RegisterControlClass("EDIT", EditProc, CS_DBLCLKS, LoadCursor(nullptr, IDC_IBEAM));
  RegisterControlClass("LISTBOX", ListBoxProc, CS_DBLCLKS, arrow);
  RegisterControlClass("COMBOBOX", ComboBoxProc, CS_DBLCLKS, arrow);
  RegisterControlClass(kComboListClass, ComboListProc, CS_DBLCLKS | CS_SAVEBITS, arrow);
  RegisterControlClass("SCROLLBAR", ScrollBarProc, CS_DBLCLKS, arrow);
  RegisterControlClass(kMessageIconClass, MessageIconProc, 0, arrow);
}

}  // namespace zt::dlg
