// The desktop rules of the X11 backend: a desktop strip (an unowned
// topmost window without a caption) shows on every workspace and reserves
// the space along the monitor edge it lies along; when the monitors change
// it follows the primary monitor's bottom edge if it was docked there.
#include "x11/backend_names.h"

#include <X11/Xatom.h>

#include "x11/x11_backend_impl.h"

namespace zt::x11 {
namespace {

constexpr long kAllDesktops = 0xFFFFFFFF;

}  // namespace

bool X11Backend::IsDesktopStrip(const SurfaceState& s) {
  return s.topmost && s.toolWindow && !s.owned;
}

// An unmapped window carries the workspace as a property, read by the
// manager when it maps the window; a mapped one asks the manager. Leaving
// all workspaces puts the window on the current one.
void X11Backend::AskForDesktop(Window w, bool mapped, bool every) {
  const Atoms& a = conn_->atoms();
  long desktop = kAllDesktops;
  if (!every) {
    std::string current = conn_->ReadProperty(conn_->root(), a.netCurrentDesktop);
    desktop = current.size() >= sizeof(long) ? *reinterpret_cast<const long*>(current.data()) : 0;
  }
  if (!mapped || !conn_->WindowManagerRunning()) {
    if (every) {
      XChangeProperty(d_, w, a.netWmDesktop, XA_CARDINAL, 32, PropModeReplace,
                      reinterpret_cast<unsigned char*>(&desktop), 1);
    } else {
      XDeleteProperty(d_, w, a.netWmDesktop);
    }
    return;
  }
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = w;
  e.xclient.message_type = a.netWmDesktop;
  e.xclient.format = 32;
  e.xclient.data.l[0] = desktop;
  e.xclient.data.l[1] = 1;  // a normal application asks
  XSendEvent(d_, conn_->root(), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
}

void X11Backend::WriteStrut(Window w, const std::array<long, 12>& strut) {
  const Atoms& a = conn_->atoms();
  if (strut == std::array<long, 12>{}) {
    XDeleteProperty(d_, w, a.netWmStrutPartial);
    XDeleteProperty(d_, w, a.netWmStrut);
    return;
  }
  // The four-value form is for managers that know only the older hint.
  XChangeProperty(d_, w, a.netWmStrutPartial, XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(strut.data()), 12);
  XChangeProperty(d_, w, a.netWmStrut, XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(strut.data()), 4);
}

// Called after every change of a surface's place, stacking band or the
// monitors; writes only what changed.
void X11Backend::UpdateDesktopHints(Window w, SurfaceState& s) {
  bool strip = IsDesktopStrip(s);
  if (strip != s.onEveryDesktop) {
    s.onEveryDesktop = strip;
    AskForDesktop(w, s.visible, strip);
  }
  Edge edge = strip ? EdgeAlong(s.place.rect(), map_.monitors()) : Edge::NoEdge;
  std::array<long, 12> strut = StrutFor(s.place.rect(), edge, map_.rootWidth(), map_.rootHeight());
  if (strut == s.strut) return;
  s.strut = strut;
  WriteStrut(w, strut);
}

void X11Backend::ReportPlace(Window w, const SurfaceState& s, InputSink& sink, bool& delivered) {
  InputEvent moved;
  moved.kind = InputKind::SurfaceMoved;
  moved.surface = static_cast<SurfaceId>(w);
  moved.timeMs = NowMs();
  moved.rect = map_.FromRoot(s.place.rect());
  sink.OnInput(moved);
  delivered = true;
}

void X11Backend::ApplyDisplayChange(InputSink& sink, bool& delivered) {
  displayChangeDue_ = false;
  if (!Live()) return;
  ScreenMap next = monitors_.Read(map_.scale());
  if (next == map_) return;
  ScreenMap before = map_;
  map_ = next;
  for (auto& [w, s] : surfaces_) {
    ScreenRect wasLogical = before.FromRoot(s.place.rect());
    int monitor = -1;
    bool docked = IsDesktopStrip(s) &&
                  EdgeAlong(s.place.rect(), before.monitors(), &monitor) == Edge::Bottom &&
                  monitor == before.primaryIndex();
    if (docked) PlaceWindow(w, s, FollowBottomDock(s.place.rect(), before, map_));
    UpdateDesktopHints(w, s);
    ScreenRect nowLogical = map_.FromRoot(s.place.rect());
    if (nowLogical.left != wasLogical.left || nowLogical.top != wasLogical.top ||
        nowLogical.right != wasLogical.right || nowLogical.bottom != wasLogical.bottom)
      ReportPlace(w, s, sink, delivered);
  }
  XFlush(d_);
  InputEvent changed;
  changed.kind = InputKind::DisplayChanged;
  changed.timeMs = NowMs();
  changed.rect = {0, 0, map_.width(), map_.height()};
  sink.OnInput(changed);
  delivered = true;
}

}  // namespace zt::x11
