// The standard control classes, registered as global classes, and the
// dialog manager's answers they use.
#include "controls/control_common.h"
#include "controls/dialog_link.h"

namespace zt::ctl {
namespace {

// Every entry is null until RegisterControlClasses has run, and the four functions below call
// through it unchecked, so registration has to come before a control asks anything.
DialogLink answers;

}  // namespace

void RegisterControlClasses(const DialogLink& dialogs) {
  // The link is copied, so the caller's struct may go away afterwards. A second call replaces
  // these answers, while RegisterControlClass leaves a class that already exists as it is.
  answers = dialogs;
  HCURSOR arrow = LoadCursor(nullptr, IDC_ARROW);
  RegisterControlClass("BUTTON", ButtonProc, CS_DBLCLKS, arrow);
  RegisterControlClass("STATIC", StaticProc, CS_PARENTDC, arrow);
  RegisterControlClass("EDIT", EditProc, CS_DBLCLKS, LoadCursor(nullptr, IDC_IBEAM));
  RegisterControlClass("LISTBOX", ListBoxProc, CS_DBLCLKS, arrow);
  RegisterControlClass("COMBOBOX", ComboBoxProc, CS_DBLCLKS, arrow);
  RegisterControlClass(kComboListClass, ComboListProc, CS_DBLCLKS | CS_SAVEBITS, arrow);
  RegisterControlClass("SCROLLBAR", ScrollBarProc, CS_DBLCLKS, arrow);
}

bool HasThreeDLook(HWND windowOrControl) {
  return answers.hasThreeDLook(windowOrControl);
}
int DialogBaseUnitX(HWND parent) {
  return answers.baseUnitX(parent);
}
HWND NextGroupItem(HWND parent, HWND control) {
  return answers.nextGroupItem(parent, control);
}
void ControlGotFocus(HWND control) {
  answers.controlGotFocus(control);
}

}  // namespace zt::ctl
