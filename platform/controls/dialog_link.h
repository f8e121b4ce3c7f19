// What a control needs from the dialog that holds it. The dialog manager
// answers these questions; it hands its answers over when it registers the
// control classes, so the controls need nothing of it to build or link.
#pragma once

#include "winapi/user.h"

namespace zt::ctl {

struct DialogLink {
  // Whether the window's dialog has the 3-D look.
  bool (*hasThreeDLook)(HWND window) = nullptr;
  // The horizontal dialog base unit, in pixels, of a control's parent.
  int (*baseUnitX)(HWND parent) = nullptr;
  // The next control of `control`'s group in `parent`, wrapping round.
  HWND (*nextGroupItem)(HWND parent, HWND control) = nullptr;
  // A control took the focus.
  void (*controlGotFocus)(HWND control) = nullptr;
};

// Registers the standard control classes as global classes (again after
// zt::user::ShutdownUser); every link entry must be set.
void RegisterControlClasses(const DialogLink& link);

// The questions, answered through the link given at registration.
bool HasThreeDLook(HWND windowOrControl);
int DialogBaseUnitX(HWND parent);
HWND NextGroupItem(HWND parent, HWND control);
// Called by every control on WM_SETFOCUS: the dialog remembers it and the
// default push button follows the focus.
void ControlGotFocus(HWND control);

}  // namespace zt::ctl
