// The monitors of the X screen through RandR 1.5, and the notice of their
// changes. Internal to platform/x11.
#pragma once

#include "x11/backend_names.h"

#include <X11/Xlib.h>

#include "x11/x11_screen.h"

namespace zt::x11 {

class Monitors {
 public:
  // Asks for the root's screen-change notices when RandR is there.
  Monitors(Display* display, Window root, int screen);

  // The screen map as the server describes it now, at `scale`.
  ScreenMap Read(int scale) const;
  // True for a RandR screen-change notice; Xlib's idea of the screen's size
  // is brought up to date.
  bool IsChange(XEvent& event) const;

 private:
  Display* display_;
  Window root_;
  int screen_;
  bool randr_ = false;  // RandR 1.5: monitors can be listed
  int eventBase_ = -1;
};

// The scale to show windows at: ZT_SCALE when set (1 or 2), else 2 when
// the X resources say Xft.dpi 192 or more.
int ChooseScale(Display* display);

}  // namespace zt::x11
