/*
 * Probes RandR once at construction, then builds a fresh ScreenMap from the server's monitor list
 * at each read. Without RandR 1.5 the list stays empty and ScreenMap falls back to the whole root.
 * A change event has to go through IsChange before the next Read, which takes the screen size from
 * Xlib's cached values.
 */
#include "x11/backend_names.h"

#include "x11/x11_monitors.h"

#include <X11/Xresource.h>
#include <X11/extensions/Xrandr.h>

#include <cstdlib>
#include <cstring>

namespace zt::x11 {

Monitors::Monitors(Display* display, Window root, int screen)
    : display_(display), root_(root), screen_(screen) {
  int errorBase = 0, major = 0, minor = 0;
  if (!XRRQueryExtension(display, &eventBase_, &errorBase)) return;
  if (!XRRQueryVersion(display, &major, &minor)) return;
  // Listing monitors needs 1.5, but change notices are older, so they are selected whatever the
  // version.
  randr_ = major > 1 || (major == 1 && minor >= 5);
  XRRSelectInput(display, root, RRScreenChangeNotifyMask);
}

ScreenMap Monitors::Read(int scale) const {
  int width = DisplayWidth(display_, screen_), height = DisplayHeight(display_, screen_);
  std::vector<ScreenRect> rects;
  int primary = 0;
  if (randr_) {
    int count = 0;
    XRRMonitorInfo* list = XRRGetMonitors(display_, root_, True, &count);
    for (int i = 0; list && i < count; ++i) {
      const XRRMonitorInfo& m = list[i];
      // An index into rects; it stays 0 when no monitor is flagged.
      if (m.primary) primary = static_cast<int>(rects.size());
      rects.push_back({m.x, m.y, m.x + m.width, m.y + m.height});
    }
    if (list) XRRFreeMonitors(list);
  }
  return ScreenMap(rects, primary, width, height, scale);
}

bool Monitors::IsChange(XEvent& event) const {
  if (eventBase_ < 0 || event.type != eventBase_ + RRScreenChangeNotify) return false;
  XRRUpdateConfiguration(&event);
  return true;
}

int ChooseScale(Display* display) {
  const char* forced = std::getenv("ZT_SCALE");
  // Any non-empty value but "2" means 1, even "3"; an empty one counts as unset.
  if (forced && *forced) return std::strcmp(forced, "2") == 0 ? 2 : 1;
  return ScaleFromResources(XResourceManagerString(display));
}

}  // namespace zt::x11
