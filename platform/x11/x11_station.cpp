#include "x11/backend_names.h"

#include "x11/x11_station.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cctype>
#include <cerrno>

#include "x11/x11_text.h"

namespace zt::x11 {

X11Station::X11Station(Connection& conn, EventPump& pump) : conn_(conn), pump_(pump), names_(conn) {
  XSetWindowAttributes attributes{};
  attributes.event_mask = PropertyChangeMask;
  window_ = XCreateWindow(conn.display(), conn.root(), -1, -1, 1, 1, 0, 0, InputOnly,
                          CopyFromParent, CWEventMask, &attributes);
}

X11Station::~X11Station() {
  if (!conn_.lost()) XDestroyWindow(conn_.display(), window_);
}

bool X11Station::Append(Window target, const StationRecord& record) {
  if (record.message.payload.size() > kMaxStationPayload || conn_.lost()) return false;
  std::string bytes;
  AppendRecord(bytes, record);
  ErrorTrap trap(conn_.display());
  XChangeProperty(conn_.display(), target, conn_.atoms().ztInbox, conn_.atoms().ztRecord, 8,
                  PropModeAppend, reinterpret_cast<const unsigned char*>(bytes.data()),
                  static_cast<int>(bytes.size()));
  return trap.error() == Success;
}

namespace {

struct InboxOf {
  Window window;
  Atom inbox;
};

Bool IsChangeOf(Display*, XEvent* e, XPointer arg) {
  const auto* of = reinterpret_cast<const InboxOf*>(arg);
  return e->type == PropertyNotify && e->xproperty.window == of->window &&
         e->xproperty.atom == of->inbox;
}

}  // namespace

// The changes of the inbox that have already come are covered by the read
// that follows (the server made them before it takes the read request):
// one read serves a whole flood of appends instead of one read each.
void X11Station::DropQueuedChanges(Window w) {
  InboxOf of{w, conn_.atoms().ztInbox};
  XEvent e;
  while (XCheckIfEvent(conn_.display(), &e, IsChangeOf, reinterpret_cast<XPointer>(&of))) {
  }
}

bool X11Station::HandleEvent(const XEvent& event, bool& message, Window& target) {
  if (event.type == DestroyNotify && watched_.count(event.xdestroywindow.window)) {
    watched_.erase(event.xdestroywindow.window);
    gone_.insert(event.xdestroywindow.window);
    return !pump_.IsOurSurface(event.xdestroywindow.window);
  }
  if (event.type != PropertyNotify || event.xproperty.atom != conn_.atoms().ztInbox) return false;
  Window w = event.xproperty.window;
  if (w != window_ && !pump_.IsOurSurface(w)) return false;
  if (event.xproperty.state == PropertyNewValue) {
    DropQueuedChanges(w);
    ReadInbox(w);
  }
  RunQueue(message, target);
  return true;
}

// The inbox is read in pieces, so a huge one costs only a piece at a time;
// the read that reaches its end deletes it in the same request, so what
// others append meanwhile is read too, never lost. Records beyond the
// bound of those waiting are dropped with the rest of the inbox, as is
// everything after a damaged record.
void X11Station::ReadInbox(Window w) {
  constexpr size_t kPieceBytes = 256 * 1024;
  Display* d = conn_.display();
  const Atom inbox = conn_.atoms().ztInbox;
  std::string bytes;  // the start of a record cut by the last piece
  for (size_t offset = 0;;) {
    Atom type = None;
    size_t left = 0;
    const std::string piece =
        conn_.ReadPropertyPart(w, inbox, offset, kPieceBytes, true, &type, &left);
    if (type == None) return;
    bool damaged = type != conn_.atoms().ztRecord;
    bool full = false;
    if (!damaged) {
      offset += piece.size();
      bytes += piece;
      bytes.erase(0, DecodeSomeRecords(bytes, damaged, [&](StationRecord&& r) {
                    full = !Take(w, std::move(r));
                    return !full;
                  }));
    }
    if (left == 0) return;  // the server deleted the inbox with this read
    if (damaged || full) {
      XDeleteProperty(d, w, inbox);
      return;
    }
  }
}

// A record that came to `w`: false when the queue has no room for it.
bool X11Station::Take(Window w, StationRecord&& r) {
  if (r.kind == RecordKind::Reply) {
    if (waiting_.count(r.serial)) replies_[r.serial] = std::move(r.message);
    return true;
  }
  if (w == window_) return true;  // only replies come to the station window
  if (queue_.size() >= kMaxQueuedRecords || queuedBytes_ > kMaxQueuedBytes) return false;
  r.message.target = static_cast<SurfaceId>(w);
  queuedBytes_ += r.message.payload.size();
  queue_.push_back(std::move(r));
  return true;
}

// Messages are handled one at a time from a queue, so a handler that runs
// a nested loop (and so reads later records) keeps their order.
void X11Station::RunQueue(bool& message, Window& target) {
  while (!queue_.empty()) {
    StationRecord r = std::move(queue_.front());
    queue_.pop_front();
    queuedBytes_ -= r.message.payload.size();
    StationRecord reply;
    int64_t result = handler_ ? handler_->OnStationMessage(r.message, reply.message.payload) : 0;
    message = true;
    target = r.message.target;
    if (r.kind != RecordKind::Send) continue;
    reply.kind = RecordKind::Reply;
    reply.serial = r.serial;
    reply.message.lParam = result;
    Append(r.replyTo, reply);  // a sender that has gone no longer cares
  }
}

void X11Station::Watch(Window w) {
  if (pump_.IsOurSurface(w) || watched_.count(w)) return;
  ErrorTrap trap(conn_.display());
  XSelectInput(conn_.display(), w, StructureNotifyMask);
  if (trap.error() == Success) watched_.insert(w);
}

bool X11Station::Post(const StationMessage& message) {
  StationRecord r;
  r.kind = RecordKind::Post;
  r.message = message;
  return Append(message.target, r);
}

int64_t X11Station::Send(const StationMessage& message, int timeoutMs, bool* answered,
                         std::vector<uint8_t>* replyPayload) {
  if (answered) *answered = false;
  Window target = message.target;
  StationRecord r;
  r.kind = RecordKind::Send;
  r.serial = nextSerial_++;
  r.replyTo = static_cast<uint32_t>(window_);
  r.message = message;
  Watch(target);
  gone_.erase(target);
  if (!Append(target, r)) return 0;
  waiting_.insert(r.serial);
  uint64_t deadline = pump_.NowMs() + static_cast<uint64_t>(std::max(timeoutMs, 0));
  pump_.PumpUntil([&] { return replies_.count(r.serial) || gone_.count(target); }, deadline);
  waiting_.erase(r.serial);
  auto it = replies_.find(r.serial);
  if (it == replies_.end()) return 0;
  int64_t result = it->second.lParam;
  if (replyPayload) *replyPayload = std::move(it->second.payload);
  replies_.erase(it);
  if (answered) *answered = true;
  return result;
}

int X11Station::Broadcast(const StationMessage& message) {
  int reached = 0;
  for (SurfaceId id : OurTopLevels()) {
    StationMessage copy = message;
    copy.target = id;
    if (Post(copy)) ++reached;
  }
  return reached;
}

void X11Station::MarkSurface(SurfaceId id, const std::string& className) {
  if (conn_.lost()) return;
  Display* d = conn_.display();
  XChangeProperty(d, id, conn_.atoms().ztClass, XA_STRING, 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(className.data()),
                  static_cast<int>(className.size()));
  XClassHint hint;
  std::string instance = program_invocation_short_name;
  hint.res_name = instance.data();
  std::string cls = className;
  hint.res_class = cls.data();
  XSetClassHint(d, id, &hint);
  XFlush(d);
}

std::string X11Station::ClassOf(Window w) {
  Atom type = None;
  std::string cls = conn_.ReadProperty(w, conn_.atoms().ztClass, &type);
  return type == XA_STRING ? cls : std::string();
}

bool X11Station::IsClient(Window w) {
  for (Atom a :
       {conn_.atoms().ztClass, conn_.atoms().wmState, XA_WM_NAME, conn_.atoms().netWmName}) {
    Atom type = None;
    conn_.ReadProperty(w, a, &type);
    if (type != None) return true;
  }
  return false;
}

// The client window inside a child of the root: the child itself, or under
// a reparenting window manager the window in its frame.
Window X11Station::ClientOf(Window frame, int depth) {
  if (IsClient(frame)) return frame;
  if (depth == 0) return 0;
  Window rootReturn, parent, *children = nullptr;
  unsigned count = 0;
  Window found = 0;
  ErrorTrap trap(conn_.display());
  if (XQueryTree(conn_.display(), frame, &rootReturn, &parent, &children, &count)) {
    for (unsigned i = count; i-- > 0 && !found;) found = ClientOf(children[i], depth - 1);
  }
  if (children) XFree(children);
  return found;
}

std::vector<Window> X11Station::ClientWindows() {
  std::vector<Window> out;
  if (conn_.lost()) return out;
  Window rootReturn, parent, *children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(conn_.display(), conn_.root(), &rootReturn, &parent, &children, &count))
    return out;
  for (unsigned i = count; i-- > 0;) {  // the server lists bottom first
    if (children[i] == window_) continue;
    if (Window client = ClientOf(children[i], 2)) out.push_back(client);
  }
  if (children) XFree(children);
  return out;
}

SurfaceId X11Station::FindTopLevel(const std::string* className, const std::string* title) {
  std::string wantedClass = className ? FoldName(*className) : std::string();
  for (Window w : ClientWindows()) {
    if (className) {
      std::string cls = ClassOf(w);
      if (cls.empty() || FoldName(cls) != wantedClass) continue;
    }
    if (title && WindowTitle(conn_, w) != *title) continue;
    return static_cast<SurfaceId>(w);
  }
  return 0;
}

std::vector<SurfaceId> X11Station::OurTopLevels() {
  std::vector<SurfaceId> out;
  for (Window w : ClientWindows())
    if (!ClassOf(w).empty()) out.push_back(static_cast<SurfaceId>(w));
  return out;
}

bool X11Station::SurfaceExists(SurfaceId id) {
  if (conn_.lost() || id < kFirstSurfaceId) return false;
  XWindowAttributes attributes;
  ErrorTrap trap(conn_.display());
  Status ok = XGetWindowAttributes(conn_.display(), id, &attributes);
  return trap.error() == Success && ok;
}

std::string X11Station::SurfaceTitle(SurfaceId id) {
  return SurfaceExists(id) ? WindowTitle(conn_, id) : std::string();
}

SurfaceId X11Station::FocusedSurface() {
  if (conn_.lost()) return 0;
  Window focus = 0;
  int revert = 0;
  XGetInputFocus(conn_.display(), &focus, &revert);
  if (focus == None || focus == PointerRoot) return 0;
  // Walk up to the child of the root, then find the client window in it.
  ErrorTrap trap(conn_.display());
  for (Window w = focus; w && w != conn_.root();) {
    Window rootReturn, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(conn_.display(), w, &rootReturn, &parent, &children, &count)) return 0;
    if (children) XFree(children);
    if (parent == conn_.root()) return static_cast<SurfaceId>(ClientOf(w, 2));
    w = parent;
  }
  return 0;
}

}  // namespace zt::x11

namespace zt::x11 {

// A program instance is the ownership of a selection named after the
// program. The server drops the ownership when the owner's connection
// closes, so a crashed instance never blocks the next start.
bool X11Station::ClaimInstance(const std::string& programName) {
  if (conn_.lost()) return true;
  std::string name = "_ZT_INSTANCE_";
  for (char c : programName) name += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  Display* d = conn_.display();
  Atom selection = XInternAtom(d, name.c_str(), False);
  XGrabServer(d);
  Window owner = XGetSelectionOwner(d, selection);
  bool claimed = owner == None || owner == window_;
  if (claimed) XSetSelectionOwner(d, selection, window_, CurrentTime);
  XUngrabServer(d);
  XSync(d, False);
  return claimed;
}

}  // namespace zt::x11
