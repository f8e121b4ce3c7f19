// The topmost band without a window manager: our programs' topmost windows
// are kept above every other client's window.
#include "x11/backend_names.h"

#include "x11/x11_backend_impl.h"

namespace zt::x11 {

bool X11Backend::InTopmostBand(Window w) {
  if (auto own = surfaces_.find(w); own != surfaces_.end()) return own->second.topmost;
  const Atoms& a = conn_->atoms();
  Atom type = None;
  if (conn_->ReadProperty(w, a.ztClass, &type).empty()) return false;
  std::string states = conn_->ReadProperty(w, a.netWmState, &type);
  const auto* atoms = reinterpret_cast<const unsigned long*>(states.data());
  for (size_t k = 0; k < states.size() / sizeof(unsigned long); ++k)
    if (atoms[k] == a.netWmStateAbove) return true;
  return false;
}

// Without a window manager the topmost windows of all our programs are kept
// above the others here: they are raised again, in their order, whenever
// the stacking changes.
void X11Backend::RaiseTopmostBand() {
  Window rootReturn, parent, *children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(d_, conn_->root(), &rootReturn, &parent, &children, &count)) return;
  for (unsigned i = 0; i < count; ++i)
    if (InTopmostBand(children[i])) XRaiseWindow(d_, children[i]);
  if (children) XFree(children);
}

void X11Backend::WatchRoot(bool manager) {
  bool want = false;
  if (!manager)
    for (const auto& [w, s] : surfaces_) want = want || (s.topmost && s.visible);
  if (want == rootWatched_) return;
  rootWatched_ = want;
  XSelectInput(d_, conn_->root(), want ? SubstructureNotifyMask : NoEventMask);
}

// The moves of our own windows, and the first of a burst, need no look.
void X11Backend::OnRootEvent(const XEvent& e) {
  Window w = None;
  if (e.type == MapNotify) w = e.xmap.window;
  else if (e.type == ConfigureNotify) w = e.xconfigure.window;
  else if (e.type == CirculateNotify) w = e.xcirculate.window;
  if (w != None && !surfaces_.count(w)) bandCheckDue_ = true;
}

// True when a shown window that is not in the band lies above the lowest
// of our shown topmost windows. Override-redirect windows (menus and
// tooltips of other programs) are left above it.
bool X11Backend::TopmostBandCovered() {
  Window rootReturn, parent, *children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(d_, conn_->root(), &rootReturn, &parent, &children, &count)) return false;
  bool aboveOurs = false, covered = false;
  for (unsigned i = 0; i < count && !covered; ++i) {
    auto own = surfaces_.find(children[i]);
    if (own != surfaces_.end()) {
      aboveOurs = aboveOurs || (own->second.topmost && own->second.visible);
      continue;
    }
    if (!aboveOurs || InTopmostBand(children[i])) continue;
    XWindowAttributes attributes{};
    ErrorTrap trap(d_);  // it may be gone already
    covered = XGetWindowAttributes(d_, children[i], &attributes) &&
              attributes.map_state == IsViewable && !attributes.override_redirect;
  }
  if (children) XFree(children);
  return covered;
}

void X11Backend::KeepTopmostBandOnTop() {
  bandCheckDue_ = false;
  if (!rootWatched_ || !Live()) return;
  bool manager = conn_->WindowManagerRunning();
  if (manager) {
    WatchRoot(true);  // a manager started meanwhile: the band is its business
    return;
  }
  if (TopmostBandCovered()) RaiseTopmostBand();
}

}  // namespace zt::x11
