/*
 * Opens the X display, reads window properties and keeps two process-wide records, because Xlib's
 * error handlers are process-wide: the displays that were lost, and the first protocol error of
 * the current trap. The constructor installs the handlers before it opens the display. Property
 * reads run inside an ErrorTrap, so a window that has vanished gives an empty result instead of a
 * message on stderr. A loss is recorded by Xlib's callbacks or by Readable, and lost() consults
 * that record.
 */
#include "x11/backend_names.h"

#include "x11/x11_connection.h"

#include <X11/Xatom.h>
#include <poll.h>
#include <sys/socket.h>

#include <climits>
#include <cstdio>
#include <set>

namespace zt::x11 {
namespace {

// Displays whose connection broke. Xlib reports a broken connection
// through a process-wide handler, so the record is process-wide too.
std::set<Display*> lostDisplays;
// Whether any display has been lost: the common answer without a lookup.
bool anyLost = false;

void MarkLost(Display* display) {
  lostDisplays.insert(display);
  anyLost = true;
}

// Protocol errors of the requests made since the outermost ErrorTrap began.
struct TrapState {
  int depth = 0;
  unsigned long firstSerial = 0;
  int error = Success;
} trapState;

// Errors arrive later than the requests that caused them, so the serial decides whose they are. If
// a trap begins at request 41, an error of request 40 is still printed, while one of 41 is
// recorded. Later errors do not replace the first.
int OnProtocolError(Display* display, XErrorEvent* event) {
  if (trapState.depth > 0 && event->serial >= trapState.firstSerial) {
    if (trapState.error == Success) trapState.error = event->error_code;
    return 0;
  }
  char text[128];
  XGetErrorText(display, event->error_code, text, sizeof text);
  std::fprintf(stderr, "X protocol error: %s (request %d.%d, resource 0x%lx)\n", text,
               event->request_code, event->minor_code, event->resourceid);
  return 0;
}

// Xlib exits the process when this returns unless an exit handler is set;
// the exit handler below returns instead, so the program can save and end.
int OnConnectionLost(Display* display) {
  MarkLost(display);
  return 0;
}

void OnConnectionLostExit(Display* display, void*) {
  MarkLost(display);
}

void InstallHandlers() {
  static bool done = false;
  if (done) return;
  done = true;
  XSetErrorHandler(OnProtocolError);
  XSetIOErrorHandler(OnConnectionLost);
}

// False creates a name the server does not know yet, so atoms can be compared even before another
// client uses them.
Atom Intern(Display* d, const char* name) {
  return XInternAtom(d, name, False);
}

Atoms InternAtoms(Display* d) {
  Atoms a{};
  a.wmProtocols = Intern(d, "WM_PROTOCOLS");
  a.wmDeleteWindow = Intern(d, "WM_DELETE_WINDOW");
  a.wmSaveYourself = Intern(d, "WM_SAVE_YOURSELF");
  a.wmState = Intern(d, "WM_STATE");
  // A predefined atom, which needs no round trip to the server.
  a.wmName = XA_WM_NAME;
  a.utf8String = Intern(d, "UTF8_STRING");
  a.netWmName = Intern(d, "_NET_WM_NAME");
  a.netWmPid = Intern(d, "_NET_WM_PID");
  a.netWmState = Intern(d, "_NET_WM_STATE");
  a.netWmStateAbove = Intern(d, "_NET_WM_STATE_ABOVE");
  a.netWmStateSkipTaskbar = Intern(d, "_NET_WM_STATE_SKIP_TASKBAR");
  a.netWmStateSkipPager = Intern(d, "_NET_WM_STATE_SKIP_PAGER");
  a.netWmWindowType = Intern(d, "_NET_WM_WINDOW_TYPE");
  a.netWmWindowTypeNormal = Intern(d, "_NET_WM_WINDOW_TYPE_NORMAL");
  a.netWmWindowTypeDialog = Intern(d, "_NET_WM_WINDOW_TYPE_DIALOG");
  a.netWmWindowTypeUtility = Intern(d, "_NET_WM_WINDOW_TYPE_UTILITY");
  a.netSupportingWmCheck = Intern(d, "_NET_SUPPORTING_WM_CHECK");
  a.netActiveWindow = Intern(d, "_NET_ACTIVE_WINDOW");
  a.motifWmHints = Intern(d, "_MOTIF_WM_HINTS");
  a.netWmDesktop = Intern(d, "_NET_WM_DESKTOP");
  a.netCurrentDesktop = Intern(d, "_NET_CURRENT_DESKTOP");
  a.netWmStrut = Intern(d, "_NET_WM_STRUT");
  a.netWmStrutPartial = Intern(d, "_NET_WM_STRUT_PARTIAL");
  a.clipboard = Intern(d, "CLIPBOARD");
  a.targets = Intern(d, "TARGETS");
  a.text = Intern(d, "TEXT");
  a.ztClipboard = Intern(d, "_ZT_CLIPBOARD");
  a.ztClass = Intern(d, "_ZT_CLASS");
  a.ztInbox = Intern(d, "_ZT_INBOX");
  a.ztRecord = Intern(d, "_ZT_RECORD");
  a.ztNameTable = Intern(d, "_ZT_NAME_TABLE");
  a.ztStation = Intern(d, "_ZT_STATION");
  return a;
}

}  // namespace

Connection::Connection() {
  InstallHandlers();
  display_ = XOpenDisplay(nullptr);
  // The members keep their defaults: ok() is false and lost() is true.
  if (!display_) return;
  // This handler belongs to one display, unlike those of InstallHandlers, so each connection sets
  // it.
  XSetIOErrorExitHandler(display_, OnConnectionLostExit, nullptr);
  screen_ = DefaultScreen(display_);
  root_ = RootWindow(display_, screen_);
  fd_ = ConnectionNumber(display_);
  atoms_ = InternAtoms(display_);
}

Connection::~Connection() {
  if (!display_) return;
  // A lost connection is left as it is (closing it would talk to the
  // server once more) and stays on the record.
  if (!lost()) XCloseDisplay(display_);
}

bool Connection::lost() const {
  return !display_ || (anyLost && lostDisplays.count(display_) != 0);
}

bool Connection::Readable() {
  if (lost()) return false;
  pollfd p{fd_, POLLIN, 0};
  // A time-out and a failed poll both give false without marking a loss.
  if (poll(&p, 1, 0) <= 0) return false;
  char byte;
  // Peeking leaves the byte in the socket for Xlib; taking it would break the protocol stream.
  ssize_t n = recv(fd_, &byte, 1, MSG_PEEK | MSG_DONTWAIT);
  // Zero bytes mean end-of-file. A hang-up or socket error counts as a loss even when unread bytes
  // remain.
  if (n == 0 || (p.revents & (POLLHUP | POLLERR))) MarkLost(display_);
  return !lost();
}

std::string Connection::ReadProperty(Window w, Atom property, Atom* type, bool remove) {
  Atom actualType = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  std::string out;
  ErrorTrap trap(display_);
  // The length is in units of four bytes, so this asks for the whole property in one read.
  if (XGetWindowProperty(display_, w, property, 0, LONG_MAX / 4, remove ? True : False,
                         AnyPropertyType, &actualType, &format, &count, &after, &data) == Success &&
      data) {
    // Xlib returns 32-bit items as C longs: where long has 8 bytes, two atoms give 16 bytes, not
    // 8. Callers must step through the result by sizeof(long).
    size_t unit = format == 32 ? sizeof(long) : format / 8;
    out.assign(reinterpret_cast<char*>(data), count * unit);
  }
  if (data) XFree(data);
  trap.error();
  // None here tells an absent property from one that is present but empty.
  if (type) *type = actualType;
  return out;
}

// Offset and length are rounded down to units of four: a maxBytes of 1023 asks for 255 units, or
// 1020 bytes. A format other than 8 gives an empty string. Unlike in ReadProperty, type must not
// be null, nor may left.
std::string Connection::ReadPropertyPart(Window w, Atom property, size_t offset, size_t maxBytes,
                                         bool remove, Atom* type, size_t* left) {
  Atom actualType = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  std::string out;
  ErrorTrap trap(display_);
  if (XGetWindowProperty(display_, w, property, static_cast<long>(offset / 4),
                         static_cast<long>(maxBytes / 4), remove ? True : False, AnyPropertyType,
                         &actualType, &format, &count, &after, &data) == Success &&
      data && format == 8)
    out.assign(reinterpret_cast<char*>(data), count);
  if (data) XFree(data);
  trap.error();
  *type = actualType;
  *left = after;
  return out;
}

bool Connection::WindowManagerRunning() {
  auto windowOf = [&](Window w) -> Window {
    Atom type = None;
    std::string v = ReadProperty(w, atoms_.netSupportingWmCheck, &type);
    if (type != XA_WINDOW || v.size() < sizeof(long)) return 0;
    return static_cast<Window>(*reinterpret_cast<const unsigned long*>(v.data()));
  };
  Window check = windowOf(root_);
  // The root's property can outlive its manager, so the window it names must exist and name
  // itself: if the root says 0x400001, that window must say 0x400001 too.
  return check != 0 && windowOf(check) == check;
}

ErrorTrap::ErrorTrap(Display* display) : display_(display) {
  // Only the outermost trap resets the record, so an inner one can also report an error from
  // requests the outer made earlier.
  if (trapState.depth++ == 0) {
    trapState.firstSerial = NextRequest(display);
    trapState.error = Success;
  }
}

ErrorTrap::~ErrorTrap() {
  // Must come before the depth drops; errors still under way would otherwise be printed instead of
  // trapped.
  XSync(display_, False);
  --trapState.depth;
}

// Costs a round trip. The code is not cleared, so a second call returns the same first error.
int ErrorTrap::error() {
  XSync(display_, False);
  return trapState.error;
}

}  // namespace zt::x11
