// zt_close_window: asks a window to close as a window manager does, with a
// WM_PROTOCOLS client message carrying WM_DELETE_WINDOW.
//   zt_close_window TITLE
// The window is found by its exact title on the display named by DISPLAY.
#include "x11/backend_names.h"

#include <X11/Xlib.h>

#include <cstdio>
#include <string>

#include "backend/station.h"
#include "x11/x11_backend.h"

namespace {

// The window named by title through the station, which knows every
// program's top-level windows.
unsigned long WindowByTitle(const std::string& title) {
  auto backend = zt::CreateX11Backend();
  if (!backend || !zt::CurrentStation()) return 0;
  return zt::CurrentStation()->FindTopLevel(nullptr, &title);
}

bool SendDeleteWindow(Display* d, unsigned long window) {
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = window;
  e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
  e.xclient.format = 32;
  e.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
  e.xclient.data.l[1] = CurrentTime;
  bool sent = XSendEvent(d, window, False, NoEventMask, &e) != 0;
  XSync(d, False);
  return sent;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: zt_close_window TITLE\n");
    return 2;
  }
  unsigned long window = WindowByTitle(argv[1]);
  if (!window) {
    std::fprintf(stderr, "zt_close_window: no window %s\n", argv[1]);
    return 1;
  }
  Display* d = XOpenDisplay(nullptr);
  if (!d) {
    std::fprintf(stderr, "zt_close_window: cannot open the X display\n");
    return 1;
  }
  bool sent = SendDeleteWindow(d, window);
  XCloseDisplay(d);
  return sent ? 0 : 1;
}
