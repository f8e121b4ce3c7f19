// Dialog objects and the one dialog procedure they share.
#include "winobj/dialog.h"

namespace winobj {

INT_PTR CALLBACK DialogProcedure(HWND hwnd, UINT number, WPARAM wParam, LPARAM lParam) {
  auto* dialog = static_cast<Dialog*>(Window::FromHandle(hwnd));
  // The object travels as the creation parameter and arrives in lParam of WM_INITDIALOG. Messages
  // sent before that find no object and get FALSE, which leaves them to the dialog manager.
  if (!dialog && number == WM_INITDIALOG) {
    dialog = reinterpret_cast<Dialog*>(lParam);
    dialog->Attach(hwnd);
  }
  if (!dialog) return FALSE;
  Message m{number, wParam, lParam};
  return dialog->HandleDialog(m);
}

Dialog::Dialog(Window* parent, LPCSTR templateName) : Window(parent), templateName_(templateName) {}

Dialog::Dialog(Window* parent, const void* compiledTemplate)
    : Window(parent), compiled_(compiledTemplate) {}

HWND Dialog::OwnerHandle() const {
  return Parent() ? Parent()->Handle() : nullptr;
}

int Dialog::Execute() {
  // Set before the dialog exists, because InitDialog may already call End, which chooses its way
  // out by this flag.
  modal_ = true;
  const LPARAM self = reinterpret_cast<LPARAM>(this);
  if (compiled_)
    return DialogBoxIndirectParam(nullptr, compiled_, OwnerHandle(), DialogProcedure, self);
  return DialogBoxParam(nullptr, templateName_, OwnerHandle(), DialogProcedure, self);
}

bool Dialog::Create() {
  modal_ = false;
  const LPARAM self = reinterpret_cast<LPARAM>(this);
  HWND made =
      compiled_
          ? CreateDialogIndirectParam(nullptr, compiled_, OwnerHandle(), DialogProcedure, self)
          : CreateDialogParam(nullptr, templateName_, OwnerHandle(), DialogProcedure, self);
  return made != nullptr;
}

void Dialog::End(int result) {
  if (modal_) EndDialog(Handle(), result);
  else Destroy();
}

INT_PTR Dialog::HandleDialog(Message& m) {
  // Taken before the response table, so a table entry for WM_INITDIALOG is not reached.
  if (m.number == WM_INITDIALOG) {
    SetupWindow();
    return InitDialog();
  }
  if (Respond(m)) {
    // A dialog procedure's return value only says that the message was answered; the result itself
    // goes back through DWL_MSGRESULT.
    SetWindowLong(Handle(), DWL_MSGRESULT, m.result);
    return TRUE;
  }
  switch (m.number) {
    case WM_COMMAND:
      if (LOWORD(m.wParam) == IDOK) Ok();
      else if (LOWORD(m.wParam) == IDCANCEL) Cancel();
      else return FALSE;
      return TRUE;
    // WindowDestroyed still sees the handle; Detach then clears it and removes the map entry.
    case WM_NCDESTROY:
      WindowDestroyed();
      Detach();
      return FALSE;
    default: return FALSE;
  }
}

}  // namespace winobj
