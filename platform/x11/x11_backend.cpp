#include "x11/backend_names.h"

#include "x11/x11_backend.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/XKBlib.h>
#include <X11/cursorfont.h>
#include <signal.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "x11/x11_atoms.h"
#include "x11/x11_backend_impl.h"
#include "x11/x11_clipboard.h"
#include "x11/x11_station.h"
#include "x11/x11_text.h"

namespace zt {

std::unique_ptr<Backend> CreateX11Backend() {
  auto conn = std::make_unique<x11::Connection>();
  if (!conn->ok()) {
    const char* name = std::getenv("DISPLAY");
    std::fprintf(stderr, "Cannot open the X display \"%s\".\n", name ? name : "");
    return nullptr;
  }
  auto backend = std::make_unique<x11::X11Backend>(std::move(conn));
  if (!backend->usable()) {
    std::fprintf(stderr, "The X display has no true-colour visual.\n");
    return nullptr;
  }
  return backend;
}

}  // namespace zt

namespace zt::x11 {
namespace {

// Motif hints: flags (decorations field valid), functions, decorations (none).
constexpr long kNoDecorations[5] = {2, 0, 0, 0, 0};

void IgnoreBrokenPipe() {
  // A write to a server that went away must not kill the program before
  // it has saved; the broken connection is noticed on the next read.
  struct sigaction current {};
  if (sigaction(SIGPIPE, nullptr, &current) == 0 && current.sa_handler == SIG_DFL)
    signal(SIGPIPE, SIG_IGN);
}

}  // namespace

X11Backend::X11Backend(std::unique_ptr<Connection> connection)
    : conn_(std::move(connection)),
      d_(conn_->display()),
      presenter_(d_, conn_->screen()),
      monitors_(d_, conn_->root(), conn_->screen()),
      map_(monitors_.Read(ChooseScale(d_))) {
  IgnoreBrokenPipe();
  presenter_.SetScale(map_.scale());
  wakeFd_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  Bool supported = False;
  XkbSetDetectableAutoRepeat(d_, True, &supported);  // repeats without releases
  station_ = std::make_unique<X11Station>(*conn_, *this);
  clipboard_ = std::make_unique<X11Clipboard>(*conn_, *this, station_->window());
  atoms_ = MakeStationAtomTable(*station_);
  SetCurrentStation(station_.get());
  SetCurrentClipboard(clipboard_.get());
  SetAtomTable(atoms_.get());
  XFlush(d_);
}

X11Backend::~X11Backend() {
  if (CurrentStation() == station_.get()) SetCurrentStation(nullptr);
  if (CurrentClipboard() == clipboard_.get()) SetCurrentClipboard(nullptr);
  if (&GlobalAtomTable() == atoms_.get()) SetAtomTable(nullptr);
  bool live = Live();
  if (live) {
    for (auto& [w, s] : surfaces_) XDestroyWindow(d_, w);
    for (auto& [shape, cursor] : cursors_) XFreeCursor(d_, cursor);
  }
  clipboard_.reset();
  station_.reset();
  if (wakeFd_ >= 0) close(wakeFd_);
}

bool X11Backend::Live() {
  return !conn_->lost();
}

// The primary monitor, in logical pixels.
int X11Backend::ScreenWidth() const {
  return map_.width();
}
int X11Backend::ScreenHeight() const {
  return map_.height();
}

uint64_t X11Backend::NowMs() const {
  using namespace std::chrono;
  return static_cast<uint64_t>(
      duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void X11Backend::WriteNetStateProperty(Window w, const SurfaceState& s) {
  const Atoms& a = conn_->atoms();
  Atom states[3];
  int n = 0;
  if (s.topmost) states[n++] = a.netWmStateAbove;
  if (s.toolWindow) {
    states[n++] = a.netWmStateSkipTaskbar;
    states[n++] = a.netWmStateSkipPager;
  }
  XChangeProperty(d_, w, a.netWmState, XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(states), n);
}

SurfaceId X11Backend::CreateSurface(const SurfaceParams& p) {
  if (!Live()) return 0;
  const Atoms& a = conn_->atoms();
  XSetWindowAttributes attributes{};
  attributes.event_mask = ExposureMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask |
                          KeyPressMask | KeyReleaseMask | FocusChangeMask | LeaveWindowMask |
                          StructureNotifyMask | PropertyChangeMask;
  attributes.background_pixmap = None;  // the program paints everything
  attributes.bit_gravity = NorthWestGravity;
  ScreenRect r = map_.ToRoot(p.rect);
  unsigned width = static_cast<unsigned>(std::max(r.right - r.left, 1));
  unsigned height = static_cast<unsigned>(std::max(r.bottom - r.top, 1));
  Window w =
      XCreateWindow(d_, conn_->root(), r.left, r.top, width, height, 0, CopyFromParent, InputOutput,
                    CopyFromParent, CWEventMask | CWBackPixmap | CWBitGravity, &attributes);
  // Client resource ids carry the client's base above the server's own
  // range, so they never fall below the first surface id.
  if (w < kFirstSurfaceId || w > 0xFFFFFFFFu) {
    XDestroyWindow(d_, w);
    return 0;
  }
  XSizeHints size{};
  size.flags = USPosition | USSize | PPosition | PSize;
  size.x = r.left;
  size.y = r.top;
  size.width = static_cast<int>(width);
  size.height = static_cast<int>(height);
  XWMHints hints{};
  hints.flags = InputHint | StateHint;
  hints.input = True;
  hints.initial_state = NormalState;
  XClassHint cls;
  std::string instance = program_invocation_short_name;
  cls.res_name = instance.data();
  cls.res_class = instance.data();
  XSetWMProperties(d_, w, nullptr, nullptr, nullptr, 0, &size, &hints, &cls);
  SetWindowTitle(*conn_, w, p.title);
  Atom protocols[] = {a.wmDeleteWindow, a.wmSaveYourself};
  XSetWMProtocols(d_, w, protocols, 2);
  XChangeProperty(d_, w, a.motifWmHints, a.motifWmHints, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(kNoDecorations), 5);
  long pid = getpid();
  XChangeProperty(d_, w, a.netWmPid, XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(&pid), 1);
  Atom type = p.owner ? a.netWmWindowTypeDialog : a.netWmWindowTypeNormal;
  XChangeProperty(d_, w, a.netWmWindowType, XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(&type), 1);
  if (p.owner) XSetTransientForHint(d_, w, p.owner);
  SurfaceState s;
  s.place = PlaceTracker(
      {r.left, r.top, r.left + static_cast<int>(width), r.top + static_cast<int>(height)});
  s.parent = conn_->root();
  s.topmost = p.topmost;
  s.toolWindow = p.toolWindow;
  s.owned = p.owner != 0;
  WriteNetStateProperty(w, s);
  UpdateDesktopHints(w, s);
  surfaces_[w] = s;
  XFlush(d_);
  return static_cast<SurfaceId>(w);
}

void X11Backend::DestroySurface(SurfaceId id) {
  if (surfaces_.erase(id) == 0 || !Live()) return;
  XDestroyWindow(d_, id);
  if (rootWatched_) WatchRoot(false);
  XFlush(d_);
}

void X11Backend::MoveSurface(SurfaceId id, const ScreenRect& logical) {
  auto it = surfaces_.find(id);
  if (it == surfaces_.end() || !Live()) return;
  PlaceWindow(id, it->second, map_.ToRoot(logical));
  UpdateDesktopHints(id, it->second);
  XFlush(d_);
}

void X11Backend::PlaceWindow(Window id, SurfaceState& s, const ScreenRect& r) {
  int width = std::max(r.right - r.left, 1), height = std::max(r.bottom - r.top, 1);
  XSizeHints size{};
  size.flags = USPosition | USSize | PPosition | PSize;
  size.x = r.left;
  size.y = r.top;
  size.width = width;
  size.height = height;
  XSetWMNormalHints(d_, id, &size);
  s.place.Requested({r.left, r.top, r.left + width, r.top + height}, NextRequest(d_));
  XMoveResizeWindow(d_, id, r.left, r.top, static_cast<unsigned>(width),
                    static_cast<unsigned>(height));
}

void X11Backend::ShowSurface(SurfaceId id, bool visible) {
  auto it = surfaces_.find(id);
  if (it == surfaces_.end() || !Live() || it->second.visible == visible) return;
  it->second.visible = visible;
  bool manager = conn_->WindowManagerRunning();
  if (visible) {
    // A manager removes the states and the workspace of a window it lets
    // go (EWMH); they are asked for again when it comes back.
    WriteNetStateProperty(id, it->second);
    if (it->second.onEveryDesktop) AskForDesktop(id, false, true);
    XMapWindow(d_, id);
    if (!manager) RaiseTopmostBand();
  } else {
    XWithdrawWindow(d_, id, conn_->screen());
  }
  WatchRoot(manager);
  XFlush(d_);
}

// Asks the window manager to change a state of a mapped window; an
// unmapped window (or one without a manager) carries the state itself.
void X11Backend::SetNetState(Window w, Atom state, bool on, bool mapped) {
  if (!mapped) {
    WriteNetStateProperty(w, surfaces_[w]);
    return;
  }
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = w;
  e.xclient.message_type = conn_->atoms().netWmState;
  e.xclient.format = 32;
  e.xclient.data.l[0] = on ? 1 : 0;
  e.xclient.data.l[1] = static_cast<long>(state);
  e.xclient.data.l[3] = 1;  // a normal application asks
  XSendEvent(d_, conn_->root(), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
}

void X11Backend::StackSurface(SurfaceId id, bool topmost, bool toTop, SurfaceId below) {
  auto it = surfaces_.find(id);
  if (it == surfaces_.end() || !Live()) return;
  SurfaceState& s = it->second;
  bool manager = conn_->WindowManagerRunning();
  if (s.topmost != topmost) {
    s.topmost = topmost;
    if (manager) SetNetState(id, conn_->atoms().netWmStateAbove, topmost, s.visible);
    else WriteNetStateProperty(id, s);
    UpdateDesktopHints(id, s);
  }
  XWindowChanges changes{};
  if (below) {
    changes.sibling = below;
    changes.stack_mode = Above;
    ErrorTrap trap(d_);
    XReconfigureWMWindow(d_, id, conn_->screen(), CWSibling | CWStackMode, &changes);
  } else if (toTop || topmost) {
    XRaiseWindow(d_, id);
  } else {
    XLowerWindow(d_, id);
  }
  if (!manager) {
    // The bottom of the topmost band is just above the others: raising the
    // other topmost windows again after this one puts it there.
    RaiseTopmostBand();
    if (topmost && toTop) XRaiseWindow(d_, id);
  }
  WatchRoot(manager);
  XSync(d_, False);  // restacked when this returns
}

void X11Backend::SetSurfaceTitle(SurfaceId id, const std::string& title) {
  if (!surfaces_.count(id) || !Live()) return;
  SetWindowTitle(*conn_, id, title);
  XFlush(d_);
}

// With ZT_FIRST_PAINT_STAMP set, the monotonic time of the first present
// goes to standard error, for measuring the time from start to first paint.
static void StampFirstPresent() {
  static bool stamped = false;
  if (stamped) return;
  stamped = true;
  if (!std::getenv("ZT_FIRST_PAINT_STAMP")) return;
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  std::fprintf(stderr, "first-paint %lld.%09ld\n", static_cast<long long>(now.tv_sec), now.tv_nsec);
}

void X11Backend::Present(SurfaceId id, const PixelBuffer& pixels, const ScreenRect& damaged) {
  if (!surfaces_.count(id) || !Live()) return;
  presenter_.Present(id, pixels, damaged);
  StampFirstPresent();
}

Cursor X11Backend::CursorFor(Shape shape) {
  if (auto it = cursors_.find(shape); it != cursors_.end()) return it->second;
  unsigned glyph = XC_left_ptr;
  switch (shape) {
    case Shape::Arrow: glyph = XC_left_ptr; break;
    case Shape::IBeam: glyph = XC_xterm; break;
    case Shape::Wait: glyph = XC_watch; break;
    case Shape::Cross: glyph = XC_crosshair; break;
    case Shape::SizeAll: glyph = XC_fleur; break;
    case Shape::SizeNS: glyph = XC_sb_v_double_arrow; break;
    case Shape::SizeWE: glyph = XC_sb_h_double_arrow; break;
    case Shape::SizeNWSE: glyph = XC_bottom_right_corner; break;
    case Shape::SizeNESW: glyph = XC_bottom_left_corner; break;
  }
  Cursor cursor = XCreateFontCursor(d_, glyph);
  cursors_[shape] = cursor;
  return cursor;
}

// Programs set the cursor on every mouse move; only a change goes out.
void X11Backend::SetCursor(SurfaceId id, Shape shape) {
  auto it = surfaces_.find(id);
  if (it == surfaces_.end() || !Live() || it->second.cursor == static_cast<int>(shape)) return;
  it->second.cursor = static_cast<int>(shape);
  XDefineCursor(d_, id, CursorFor(shape));
  XFlush(d_);
}

// Works on another program's window too, as far as the server allows: a
// window manager is asked through _NET_ACTIVE_WINDOW, otherwise the focus
// is set directly (the window must be viewable).
void X11Backend::SetInputFocus(SurfaceId id) {
  if (!Live() || id < kFirstSurfaceId) return;
  if (conn_->WindowManagerRunning()) {
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = id;
    e.xclient.message_type = conn_->atoms().netActiveWindow;
    e.xclient.format = 32;
    e.xclient.data.l[0] = 1;  // from an application
    e.xclient.data.l[1] = static_cast<long>(lastInputTime_);
    XSendEvent(d_, conn_->root(), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
    XFlush(d_);
    return;
  }
  ErrorTrap trap(d_);
  XSetInputFocus(d_, id, RevertToParent, CurrentTime);
}

// A window manager raises what it activates; without one the window is
// raised directly, which X allows on any client's window. Our own topmost
// windows go back above it.
void X11Backend::RaiseForeignSurface(SurfaceId id) {
  if (!Live() || id < kFirstSurfaceId || surfaces_.count(id)) return;
  if (conn_->WindowManagerRunning()) {
    SetInputFocus(id);
    return;
  }
  ErrorTrap trap(d_);
  XRaiseWindow(d_, id);
  RaiseTopmostBand();
  XSync(d_, False);
}

// The pressed button already holds the pointer for its window; an explicit
// capture (a keyboard-driven move, a menu) grabs it until released.
void X11Backend::CaptureMouse(SurfaceId id) {
  if (!Live()) return;
  if (id == 0 || !surfaces_.count(id)) {
    XUngrabPointer(d_, CurrentTime);
  } else {
    unsigned mask = ButtonPressMask | ButtonReleaseMask | PointerMotionMask;
    XGrabPointer(d_, id, False, mask, GrabModeAsync, GrabModeAsync, None, None, CurrentTime);
  }
  XFlush(d_);
}

// From the screen's size in millimetres; 96 when the server tells nothing
// sensible (Xvfb and many others say 96 anyway). Doubled pixels stand for
// a screen of 96 dpi, the resolution the programs' dialogs are made for.
int X11Backend::ScreenDpi() const {
  int mm = DisplayWidthMM(d_, conn_->screen());
  if (mm <= 0 || map_.scale() != 1) return 96;
  int dpi = static_cast<int>(DisplayWidth(d_, conn_->screen()) * 25.4 / mm + 0.5);
  return dpi >= 48 && dpi <= 480 ? dpi : 96;
}

// Asked of the server, so that a button already held when the program
// started counts.
uint32_t X11Backend::HeldButtons() {
  if (!Live()) return 0;
  Window root = None, child = None;
  int rootX = 0, rootY = 0, x = 0, y = 0;
  unsigned mask = 0;
  if (!XQueryPointer(d_, DefaultRootWindow(d_), &root, &child, &rootX, &rootY, &x, &y, &mask))
    return 0;
  uint32_t held = 0;
  if (mask & Button1Mask) held |= ModLeftButton;
  if (mask & Button2Mask) held |= ModMiddleButton;
  if (mask & Button3Mask) held |= ModRightButton;
  return held;
}

void X11Backend::Bell() {
  if (!Live()) return;
  XBell(d_, 0);
  XFlush(d_);
}

void X11Backend::Wake() {
  uint64_t one = 1;
  ssize_t n = write(wakeFd_, &one, sizeof one);
  (void)n;  // the counter only fails when it is already full: woken anyway
}

}  // namespace zt::x11
