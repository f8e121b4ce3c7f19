// The event side of the X11 backend: the idle wait, nested pumping for the
// station and the clipboard, and the translation of X events to input.
#include "x11/backend_names.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <cstdio>

#include "backend/end_signals.h"
#include "x11/x11_backend_impl.h"
#include "x11/x11_clipboard.h"
#include "x11/x11_keymap.h"
#include "x11/x11_station.h"

namespace zt::x11 {
namespace {

uint32_t ModifiersFromState(unsigned state) {
  uint32_t m = 0;
  if (state & ShiftMask) m |= ModShift;
  if (state & ControlMask) m |= ModControl;
  if (state & Mod1Mask) m |= ModAlt;
  if (state & Button1Mask) m |= ModLeftButton;
  if (state & Button2Mask) m |= ModMiddleButton;
  if (state & Button3Mask) m |= ModRightButton;
  return m;
}

uint32_t ButtonModifier(unsigned button) {
  switch (button) {
    case 1: return ModLeftButton;
    case 2: return ModMiddleButton;
    default: return ModRightButton;
  }
}

uint32_t KeyModifier(unsigned vk) {
  switch (vk) {
    case 0x10: return ModShift;
    case 0x11: return ModControl;
    case 0x12: return ModAlt;
    default: return 0;
  }
}

// WM_COMMAND tells a session manager how to start the program again.
void SetRestartCommand(Display* d, Window w) {
  std::string all;
  if (FILE* f = std::fopen("/proc/self/cmdline", "rb")) {
    char chunk[512];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) all.append(chunk, n);
    std::fclose(f);
  }
  XChangeProperty(d, w, XA_WM_COMMAND, XA_STRING, 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(all.data()), static_cast<int>(all.size()));
}

// The exposed part of a window in the buffer's pixels; a pixel partly
// exposed counts whole.
ScreenRect ExposedPart(const XExposeEvent& e, int scale) {
  return {e.x / scale, e.y / scale, (e.x + e.width + scale - 1) / scale,
          (e.y + e.height + scale - 1) / scale};
}

}  // namespace

bool X11Backend::TranslateKey(XKeyEvent& key, InputEvent& out) {
  char text[8] = {};
  KeySym typed = NoSymbol;
  int length = XLookupString(&key, text, sizeof text, &typed, nullptr);
  KeySym base = XLookupKeysym(&key, 0);
  unsigned vk = VirtualKeyFromKeysym(base, typed);
  bool press = key.type == KeyPress;
  out.kind = press ? InputKind::KeyDown : InputKind::KeyUp;
  out.virtualKey = vk;
  auto c = static_cast<unsigned char>(text[0]);
  out.character = press && length == 1 && c != 0x7F ? c : 0;  // Delete types nothing
  out.modifiers = ModifiersFromState(key.state);
  if (press) {
    out.autoRepeat = !keysDown_.insert(key.keycode).second;
    out.modifiers |= KeyModifier(vk);
  } else {
    keysDown_.erase(key.keycode);
    out.modifiers &= ~KeyModifier(vk);
  }
  lastInputTime_ = key.time;
  return vk != 0 || out.character != 0;
}

// Modifiers describe the state after the event: a button press includes
// its button, a release no longer does.
bool X11Backend::Translate(XEvent& e, InputEvent& out) {
  out = InputEvent{};
  out.surface = static_cast<SurfaceId>(e.xany.window);
  out.timeMs = NowMs();
  switch (e.type) {
    case Expose:
      out.kind = kExposeInput;
      out.rect = ExposedPart(e.xexpose, map_.scale());
      return true;
    case ButtonPress:
    case ButtonRelease: {
      unsigned b = e.xbutton.button;
      if (b < 1 || b > 3) return false;  // wheel and extra buttons
      out.kind = e.type == ButtonPress ? InputKind::ButtonDown : InputKind::ButtonUp;
      out.button = static_cast<int>(b);
      out.x = map_.XFromRoot(e.xbutton.x_root);
      out.y = map_.YFromRoot(e.xbutton.y_root);
      out.modifiers = ModifiersFromState(e.xbutton.state);
      if (e.type == ButtonPress) out.modifiers |= ButtonModifier(b);
      else out.modifiers &= ~ButtonModifier(b);
      lastInputTime_ = e.xbutton.time;
      return true;
    }
    case MotionNotify:
      out.kind = InputKind::MouseMove;
      out.x = map_.XFromRoot(e.xmotion.x_root);
      out.y = map_.YFromRoot(e.xmotion.y_root);
      out.modifiers = ModifiersFromState(e.xmotion.state);
      return true;
    case KeyPress:
    case KeyRelease: return TranslateKey(e.xkey, out);
    case FocusIn:
    case FocusOut:
      if (e.xfocus.mode == NotifyGrab || e.xfocus.mode == NotifyUngrab) return false;
      if (e.xfocus.detail == NotifyPointer || e.xfocus.detail == NotifyInferior) return false;
      out.kind = e.type == FocusIn ? kFocusInInput : kFocusOutInput;
      if (e.type == FocusOut) keysDown_.clear();
      return true;
    case LeaveNotify:
      if (e.xcrossing.mode != NotifyNormal || e.xcrossing.detail == NotifyInferior) return false;
      out.kind = InputKind::MouseLeave;
      out.x = map_.XFromRoot(e.xcrossing.x_root);
      out.y = map_.YFromRoot(e.xcrossing.y_root);
      return true;
    default: return false;
  }
}

void X11Backend::DeliverSessionEnd(InputSink& sink, bool& delivered) {
  if (sessionEndDelivered_) return;
  sessionEndDelivered_ = true;
  InputEvent end;
  end.kind = InputKind::SessionEnd;
  end.timeMs = NowMs();
  sink.OnInput(end);
  delivered = true;
}

void X11Backend::OnProtocolMessage(const XClientMessageEvent& m, InputSink* sink, bool& delivered) {
  const Atoms& a = conn_->atoms();
  if (m.message_type != a.wmProtocols || m.format != 32) return;
  auto protocol = static_cast<Atom>(m.data.l[0]);
  InputEvent event;
  event.surface = static_cast<SurfaceId>(m.window);
  event.timeMs = NowMs();
  if (protocol == a.wmDeleteWindow) {
    event.kind = InputKind::CloseRequest;
  } else if (protocol == a.wmSaveYourself) {
    event.kind = InputKind::SessionEnd;
    SetRestartCommand(d_, m.window);  // answers the request
  } else {
    return;
  }
  if (sink) {
    sink->OnInput(event);
    delivered = true;
  }
}

bool X11Backend::HandleInternal(const XEvent& e, bool& message, Window& target) {
  if (e.type == MappingNotify) {
    XMappingEvent mapping = e.xmapping;
    XRefreshKeyboardMapping(&mapping);
    return true;
  }
  return station_->HandleEvent(e, message, target) || clipboard_->HandleEvent(e);
}

void X11Backend::Route(XEvent& e, InputSink* sink, bool& delivered) {
  bool message = false;
  Window target = 0;
  if (HandleInternal(e, message, target)) {
    if (message && sink) {
      InputEvent arrived;
      arrived.kind = InputKind::StationMessage;
      arrived.surface = static_cast<SurfaceId>(target);
      arrived.timeMs = NowMs();
      sink->OnInput(arrived);
      delivered = true;
    }
    return;
  }
  if (monitors_.IsChange(e)) {
    displayChangeDue_ = true;  // taken when the queue is empty
    return;
  }
  if (e.xany.window == conn_->root()) {
    OnRootEvent(e);
    return;
  }
  if (!surfaces_.count(e.xany.window)) return;  // e.g. a window already destroyed
  if (!sink) {
    deferred_.push_back(e);
    return;
  }
  if (e.type == ClientMessage) {
    OnProtocolMessage(e.xclient, sink, delivered);
    return;
  }
  if (e.type == ConfigureNotify || e.type == ReparentNotify) {
    OnPlaced(e, *sink, delivered);
    return;
  }
  InputEvent input;
  if (!Translate(e, input)) return;
  sink->OnInput(input);
  delivered = true;
}

// A window manager moves its frame, not the window in it, and tells the
// window's place on the screen in a synthetic ConfigureNotify; a real one
// gives the place in the parent, which is the screen only while the parent
// is the root. What the program did not ask for itself is reported.
void X11Backend::OnPlaced(const XEvent& e, InputSink& sink, bool& delivered) {
  SurfaceState& s = surfaces_[e.xany.window];
  ScreenRect rect = s.place.rect();
  bool positionKnown = false;
  if (e.type == ReparentNotify) {
    s.parent = e.xreparent.parent;
    if (s.parent != conn_->root()) return;
    rect = {e.xreparent.x, e.xreparent.y, e.xreparent.x + (rect.right - rect.left),
            e.xreparent.y + (rect.bottom - rect.top)};
    positionKnown = true;
  } else {
    const XConfigureEvent& c = e.xconfigure;
    rect = {c.x, c.y, c.x + c.width, c.y + c.height};
    positionKnown = c.send_event || s.parent == conn_->root();
  }
  if (!s.place.Observed(rect, positionKnown, e.xany.serial)) return;
  UpdateDesktopHints(e.xany.window, s);
  ReportPlace(e.xany.window, s, sink, delivered);
}

void X11Backend::DrainWake() {
  uint64_t count;
  while (read(wakeFd_, &count, sizeof count) > 0) {
  }
}

// Xlib moves what the server sent into its own queue only when it reads
// the connection: in XPending and XFlush, and in a call that waits for a
// reply, which queues the events that came before it. Since the last
// such read (`lookedAt_`, the request number then) nothing can have
// arrived unless the socket has data or requests went out (a reply or a
// blocked write may have read the socket), so the connection is read
// only then: an idle wake-up costs one poll, not Xlib's locks and reads.
bool X11Backend::NextEvent(XEvent& e) {
  if (XQLength(d_) == 0) {
    bool readable = conn_->Readable();
    if (conn_->lost()) return false;
    if (!readable && NextRequest(d_) == lookedAt_) return false;
    lookedAt_ = NextRequest(d_);
    if (XPending(d_) == 0) return false;  // also flushes the output
  }
  XNextEvent(d_, &e);
  return true;
}

bool X11Backend::Sleep(int64_t deadlineMs, bool wakeable) {
  int timeout = -1;
  if (deadlineMs >= 0) {
    int64_t left = deadlineMs - static_cast<int64_t>(NowMs());
    timeout = left <= 0 ? 0 : static_cast<int>(std::min<int64_t>(left, 1 << 30));
  }
  bool live = Live();
  if (live) {
    // Requests made since the last read are still in Xlib's buffer:
    // they go out here, once, before blocking. XFlush also reads what the
    // server has sent into Xlib's queue; the socket then shows nothing,
    // and poll() would sleep with those events waiting.
    if (NextRequest(d_) != lookedAt_) {
      lookedAt_ = NextRequest(d_);
      XFlush(d_);
    }
    if (XQLength(d_) > 0) return true;
  }
  // Without a connection only Wake(), an end signal or the time-out can
  // end the wait.
  pollfd fds[3];
  nfds_t count = 0;
  if (wakeable) {
    fds[count++] = {wakeFd_, POLLIN, 0};
    fds[count++] = {EndSignalFd(), POLLIN, 0};  // ignored by poll() while -1
  }
  if (live) fds[count++] = {conn_->fd(), POLLIN, 0};
  int n = poll(fds, count, timeout);
  if (wakeable && n > 0 && (fds[0].revents & POLLIN)) {
    DrainWake();
    return false;
  }
  // The signal is taken by USER's loop, which the caller returns to.
  return !(wakeable && n > 0 && (fds[1].revents & POLLIN));
}

bool X11Backend::WaitInput(int64_t timeoutMs, InputSink& sink) {
  // A flood of input (pointer motion) still lets the caller run its
  // queues and timers between batches.
  constexpr int kBatch = 64;
  int64_t deadline = timeoutMs <= 0 ? timeoutMs : static_cast<int64_t>(NowMs()) + timeoutMs;
  bool delivered = false;
  for (int handled = 0;; ++handled) {
    if (delivered && handled >= kBatch) return true;
    while (!deferred_.empty()) {
      XEvent e = deferred_.front();
      deferred_.pop_front();
      Route(e, &sink, delivered);
    }
    XEvent e;
    if (!conn_->lost() && NextEvent(e)) {
      Route(e, &sink, delivered);
      continue;
    }
    if (conn_->lost()) DeliverSessionEnd(sink, delivered);
    if (bandCheckDue_) {
      KeepTopmostBandOnTop();  // may have read more events
      continue;
    }
    if (displayChangeDue_) {
      ApplyDisplayChange(sink, delivered);
      continue;
    }
    if (delivered) return true;
    if (timeoutMs == 0 || (deadline > 0 && static_cast<int64_t>(NowMs()) >= deadline)) return false;
    if (!Sleep(deadline, true)) return delivered;  // Wake()
  }
}

bool X11Backend::PumpUntil(const std::function<bool()>& done, uint64_t deadlineMs) {
  bool ignored = false;
  while (!done()) {
    XEvent e;
    if (!conn_->lost() && NextEvent(e)) {
      Route(e, nullptr, ignored);
      continue;
    }
    if (conn_->lost()) return false;
    if (NowMs() >= deadlineMs) return false;
    Sleep(static_cast<int64_t>(deadlineMs), false);
  }
  return true;
}

}  // namespace zt::x11
