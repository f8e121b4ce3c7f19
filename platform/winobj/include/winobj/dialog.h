// Dialog objects: a window object made from a dialog template, run
// modally (Execute, with its result number) or modelessly (Create).
// Commands 1 and 2 end the dialog with their number unless the object's
// table answers them.
#pragma once

#include "winapi.h"
#include "winobj/window.h"

namespace winobj {

class Dialog : public Window {
 public:
  // From the program's template named `templateName`.
  Dialog(Window* parent, LPCSTR templateName);
  // From a compiled template in memory.
  Dialog(Window* parent, const void* compiledTemplate);

  // Runs the dialog modally; its result, or -1 when it cannot be made.
  int Execute();
  // Makes it modeless; false when it cannot be made.
  bool Create();
  // Ends it: EndDialog when modal, destruction when modeless.
  void End(int result);
  bool IsModal() const { return modal_; }

 protected:
  // WM_INITDIALOG; the return value is the dialog procedure's.
  virtual BOOL InitDialog() { return TRUE; }
  // Commands 1 and 2 when the table does not answer them.
  virtual void Ok() { End(IDOK); }
  virtual void Cancel() { End(IDCANCEL); }

 private:
  friend INT_PTR CALLBACK DialogProcedure(HWND, UINT, WPARAM, LPARAM);
  INT_PTR HandleDialog(Message& m);
  HWND OwnerHandle() const;
  LPCSTR templateName_ = nullptr;
  const void* compiled_ = nullptr;
  bool modal_ = false;
};

}  // namespace winobj
