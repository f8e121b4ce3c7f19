// Input from the backend: raw events wait in the queue and become mouse
// and keyboard messages when they are retrieved, so that capture, focus and
// activation at that moment decide where they go.
#include <algorithm>
#include <cstdlib>

#include "backend/end_signals.h"
#include "gdi/gdi_internal.h"
#include "user/input_sink.h"
#include "user/user_state.h"

namespace zt::user {
namespace {

// Turns backend events into window messages in two steps. Sink::OnInput records the cursor
// position and asyncKeys at once and queues the event; later ResolveInput picks the target window
// and fills a MSG, and ApplyInput, given that event and MSG, commits the effects: keys, last
// click, activation and cursor shape. Focus, close, move, session and display events are handled
// by HandleSystemEvent instead. The functions after the namespace let programs read the key state
// and turn key presses into characters.
constexpr LRESULT kNoActivateAndEat = 4;

Window* LocalTopLevel(SurfaceId id) {
  Window* w = Find(ToHwnd(id));
  return (w && IsTopLevel(w)) ? w : nullptr;
}

Window* TopLevelAt(POINT pt) {
  for (HWND h : UserState().zorder) {
    Window* w = Find(h);
    if (w && (w->style & WS_VISIBLE) && !(w->style & WS_MINIMIZE) && PtInRect(&w->rect, pt))
      return w;
  }
  return nullptr;
}

// The deepest visible window under the point, leaving out the windows
// (with their children) that called themselves transparent there.
Window* DeepestAt(Window* w, POINT screen, const std::vector<HWND>& transparent) {
  for (HWND h : w->children) {
    Window* c = Find(h);
    if (!c || !(c->style & WS_VISIBLE)) continue;
    if (std::find(transparent.begin(), transparent.end(), h) != transparent.end()) continue;
    RECT r = WindowRectOnScreen(c);
    // The first matching child wins and the search goes on inside it alone; if nothing in it
    // matches, that child is the answer and its siblings are not tried.
    if (PtInRect(&r, screen)) return DeepestAt(c, screen, transparent);
  }
  return w;
}

// Bit 0x80 means down and 0x01 is the toggle, which flips only on the step from up to down, so
// auto-repeat leaves it alone. From 0x00 a press gives 0x81, the release 0x01 and the next press
// 0x80.
void SetKey(std::array<uint8_t, 256>& keys, unsigned vk, bool down) {
  vk &= 0xFF;
  if (down) {
    if (!(keys[vk] & 0x80)) keys[vk] ^= 0x01;  // toggles on each press
    keys[vk] |= 0x80;
  } else {
    keys[vk] &= static_cast<uint8_t>(~0x80);
  }
}

// Brings the modifier and button keys in line with an event's flags, so a change that came without
// an event of its own is still recorded.
void SetModifierKeys(std::array<uint8_t, 256>& keys, uint32_t modifiers) {
  auto set = [&](unsigned vk, bool down) {
    if (down != ((keys[vk] & 0x80) != 0)) SetKey(keys, vk, down);
  };
  set(VK_SHIFT, modifiers & ModShift);
  set(VK_CONTROL, modifiers & ModControl);
  set(VK_MENU, modifiers & ModAlt);
  set(VK_LBUTTON, modifiers & ModLeftButton);
  set(VK_RBUTTON, modifiers & ModRightButton);
  set(VK_MBUTTON, modifiers & ModMiddleButton);
}

uint32_t ButtonModifier(int button) {
  return button == ButtonRight    ? ModRightButton
         : button == ButtonMiddle ? ModMiddleButton
                                  : ModLeftButton;
}

WPARAM MouseKeys(uint32_t m) {
  WPARAM k = 0;
  if (m & ModLeftButton) k |= MK_LBUTTON;
  if (m & ModRightButton) k |= MK_RBUTTON;
  if (m & ModMiddleButton) k |= MK_MBUTTON;
  if (m & ModShift) k |= MK_SHIFT;
  if (m & ModControl) k |= MK_CONTROL;
  return k;
}

// The modifiers with the event's own button counted in: a left press with no flags set yields
// ModLeftButton, and a left release clears it.
uint32_t ModifiersAfter(const InputEvent& e) {
  uint32_t m = e.modifiers;
  if (e.kind == InputKind::ButtonDown) m |= ButtonModifier(e.button);
  if (e.kind == InputKind::ButtonUp) m &= ~ButtonModifier(e.button);
  return m;
}

bool IsDoubleClick(const InputEvent& e, HWND target) {
  // Holds the last press ApplyInput recorded. The time and distance limits are inclusive, and the
  // distance is checked on each axis separately.
  const LastClick& c = UserState().lastClick;
  return c.valid && c.hwnd == target && c.button == e.button &&
         e.timeMs - c.time <= UserState().doubleClickMs &&
         std::abs(e.x - c.pt.x) <= GetSystemMetrics(SM_CXDOUBLECLK) &&
         std::abs(e.y - c.pt.y) <= GetSystemMetrics(SM_CYDOUBLECLK);
}

// Picks the message by button row and by down, up or double-click column; a right release in the
// client area is kClient[2][1], WM_RBUTTONUP. In the client area a double click needs the class
// style CS_DBLCLKS, while on the frame it is reported regardless. The middle button has no frame
// messages, and its 0 makes ResolveMouse drop the event.
UINT ButtonMessage(const InputEvent& e, bool client, bool doubleClick, const Window* w) {
  static const UINT kClient[3][3] = {{WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK},
                                     {WM_MBUTTONDOWN, WM_MBUTTONUP, WM_MBUTTONDBLCLK},
                                     {WM_RBUTTONDOWN, WM_RBUTTONUP, WM_RBUTTONDBLCLK}};
  static const UINT kFrame[3][3] = {{WM_NCLBUTTONDOWN, WM_NCLBUTTONUP, WM_NCLBUTTONDBLCLK},
                                    {0, 0, 0},
                                    {WM_NCRBUTTONDOWN, WM_NCRBUTTONUP, WM_NCRBUTTONDBLCLK}};
  int b = e.button == ButtonRight ? 2 : e.button == ButtonMiddle ? 1 : 0;
  int kind = e.kind == InputKind::ButtonUp ? 1 : 0;
  if (e.kind == InputKind::ButtonDown && doubleClick && (!client || (w->cls->style & CS_DBLCLKS)))
    kind = 2;
  return client ? kClient[b][kind] : kFrame[b][kind];
}

// Client messages carry key flags in wParam, so their hit code has to be implied; the frame
// messages carry the hit code itself there.
LRESULT HitOf(const MSG& m) {
  return (m.message >= WM_MOUSEFIRST && m.message <= WM_MOUSELAST) ? HTCLIENT
                                                                   : static_cast<LRESULT>(m.wParam);
}

bool ResolveMouse(const InputEvent& e, MSG* msg) {
  State& s = UserState();
  POINT pt{e.x, e.y};
  // A captured window gets the mouse wherever it is: the hit test and the enabled check are both
  // skipped, and hit stays HTCLIENT, so the message is always a client one.
  Window* w = Find(s.capture);
  LRESULT hit = HTCLIENT;
  if (!w) {
    Window* top = LocalTopLevel(e.surface);
    // The window the event came from is preferred, and the z-order is searched only if that one is
    // gone, hidden or does not contain the point.
    if (!top || !(top->style & WS_VISIBLE) || !PtInRect(&top->rect, pt)) top = TopLevelAt(pt);
    if (!top) return false;
    // A window answering HTTRANSPARENT (a group box, say) lets the
    // windows beneath it have the mouse.
    std::vector<HWND> transparent;
    HWND topHandle = top->handle;
    for (;;) {
      w = DeepestAt(top, pt, transparent);
      HWND h = w->handle;
      hit = SendLocal(w, WM_NCHITTEST, 0, MAKELPARAM(pt.x, pt.y));
      // The hit-test handler may destroy windows, so both pointers are looked up again by handle
      // before use.
      if (!(w = Find(h)) || !(top = Find(topHandle))) return false;
      // Each transparent answer excludes one more window from the next search, so the loop ends at
      // the latest at the top-level window, whose answer is final even if it is HTTRANSPARENT.
      if (hit != HTTRANSPARENT || IsTopLevel(w)) break;
      transparent.push_back(h);
    }
    if (!IsEnabledDeep(w)) return false;
  }
  bool client = hit == HTCLIENT;
  UINT message;
  if (e.kind == InputKind::MouseMove) message = client ? WM_MOUSEMOVE : WM_NCMOUSEMOVE;
  else message = ButtonMessage(e, client, IsDoubleClick(e, w->handle), w);
  if (!message) return false;
  WPARAM wParam = client ? MouseKeys(ModifiersAfter(e)) : static_cast<WPARAM>(hit);
  LPARAM lParam;
  // Client messages give the point relative to the client origin, frame messages in screen
  // coordinates. With the origin at (100, 50), the screen point (110, 70) becomes (10, 20).
  if (client) {
    POINT o = ClientOriginOnScreen(w);
    lParam = MAKELPARAM(pt.x - o.x, pt.y - o.y);
  } else {
    lParam = MAKELPARAM(pt.x, pt.y);
  }
  *msg = MSG{w->handle, message, wParam, lParam, static_cast<DWORD>(e.timeMs), pt};
  return true;
}

bool ResolveKey(const InputEvent& e, MSG* msg) {
  State& s = UserState();
  bool down = e.kind == InputKind::KeyDown;
  // Alt together with Ctrl does not count as Alt, so such a combination stays an ordinary key
  // message unless the key is F10 or Alt itself.
  bool alt = (e.modifiers & ModAlt) && !(e.modifiers & ModControl);
  unsigned vk = e.virtualKey & 0xFF;
  bool sys = alt || vk == VK_F10 || vk == VK_MENU;
  Window* w = Find(s.focus);
  // Without a focus window the key goes to the active window, and then as a system key message
  // whatever the key is.
  if (!w) {
    w = Find(s.active);
    sys = true;
  }
  if (!w || !IsEnabledDeep(w)) return false;
  // This is still the state before the event, because ApplyInput updates keys only after the
  // message has been built.
  bool wasDown = (s.keys[vk] & 0x80) != 0;
  // The low word is a repeat count of 1, and the virtual key fills the scan code's place. Bit 29
  // marks Alt, bit 30 a key that was already down, and bit 31 a release. A first press of 'A'
  // (0x41) gives 0x00410001 and its release 0xC0410001.
  DWORD lp = 1u | (static_cast<DWORD>(vk) << 16);
  if (alt) lp |= 1u << 29;
  if (!down || e.autoRepeat || wasDown) lp |= 1u << 30;
  if (!down) lp |= 1u << 31;
  UINT message = down ? (sys ? WM_SYSKEYDOWN : WM_KEYDOWN) : (sys ? WM_SYSKEYUP : WM_KEYUP);
  *msg = MSG{w->handle,  message, vk, static_cast<LPARAM>(lp), static_cast<DWORD>(e.timeMs),
             s.cursorPos};
  return true;
}

// Whether every window agreed to end.
bool EndSession() {
  // A copy, because the handlers may create, destroy or reorder windows during the loops; Find
  // then skips those that have gone.
  std::vector<HWND> tops = UserState().zorder;
  bool agreed = true;
  for (HWND h : tops)
    if (Find(h) && !SendMessage(h, WM_QUERYENDSESSION, 0, 0)) {
      agreed = false;
      break;
    }
  // Every surviving window of the list hears the outcome, including those not asked because an
  // earlier one refused.
  for (HWND h : tops)
    if (Find(h)) SendMessage(h, WM_ENDSESSION, agreed, 0);
  if (agreed) PostQuitMessage(0);
  return agreed;
}

}  // namespace

// Runs when the event arrives, so asyncKeys and cursorPos run ahead of the messages the program
// has retrieved. An expose is answered from the window's stored pixels without queueing anything
// or running a paint handler.
void Sink::OnInput(const InputEvent& e) {
  State& s = UserState();
  switch (e.kind) {
    case InputKind::MouseMove:
    case InputKind::ButtonDown:
    case InputKind::ButtonUp:
      s.cursorPos = POINT{e.x, e.y};
      SetModifierKeys(s.asyncKeys, ModifiersAfter(e));
      break;
    case InputKind::KeyDown:
    case InputKind::KeyUp:
      SetModifierKeys(s.asyncKeys, e.modifiers);
      SetKey(s.asyncKeys, e.virtualKey, e.kind == InputKind::KeyDown);
      break;
    case InputKind::Expose:
      if (Window* top = LocalTopLevel(e.surface)) {
        AddDamage(top, RECT{e.rect.left, e.rect.top, e.rect.right, e.rect.bottom});
        PresentDamage(top);
      }
      return;
    case InputKind::StationMessage:
    case InputKind::MouseLeave: return;
    default: break;
  }
  s.input.push_back(e);
}

bool ResolveInput(const InputEvent& e, MSG* msg) {
  if (e.kind == InputKind::KeyDown || e.kind == InputKind::KeyUp) return ResolveKey(e, msg);
  return ResolveMouse(e, msg);
}

// Sets *eat to true when the click must not reach the window and otherwise leaves it untouched, so
// the caller has to initialise it. Nothing happens if the target window is already gone.
void ApplyInput(const InputEvent& e, const MSG& msg, bool* eat) {
  State& s = UserState();
  Window* w = Find(msg.hwnd);
  if (!w) return;
  if (e.kind == InputKind::KeyDown || e.kind == InputKind::KeyUp) {
    SetModifierKeys(s.keys, e.modifiers);
    SetKey(s.keys, e.virtualKey, e.kind == InputKind::KeyDown);
    // Kept per key until TranslateMessage takes it, since the MSG has no room for the character.
    if (e.kind == InputKind::KeyDown) s.keyChars[e.virtualKey & 0xFF] = e.character;
    return;
  }
  SetModifierKeys(s.keys, ModifiersAfter(e));
  if (Window* top = TopLevelOf(w)) s.cursorSurface = top->surface->id;
  if (e.kind == InputKind::ButtonDown) {
    bool dbl = msg.message == WM_LBUTTONDBLCLK || msg.message == WM_RBUTTONDBLCLK ||
               msg.message == WM_MBUTTONDBLCLK || msg.message == WM_NCLBUTTONDBLCLK ||
               msg.message == WM_NCRBUTTONDBLCLK;
    // A double click clears the record, so a quick third press counts as a first one again.
    s.lastClick =
        dbl ? LastClick{} : LastClick{msg.hwnd, e.button, e.timeMs, POINT{e.x, e.y}, true};
  }
  // While a window has the capture, a click activates nothing and no WM_SETCURSOR is sent.
  if (s.capture) return;
  HWND h = msg.hwnd;
  LRESULT hit = HitOf(msg);
  Window* top = TopLevelOf(w);
  if (e.kind == InputKind::ButtonDown && top && top->handle != s.active) {
    HWND topHandle = top->handle;
    // The window under the mouse decides, and its answer covers two separate things: whether the
    // top-level window is activated, and whether the click is eaten. The two "eat" answers set
    // *eat with or without activation.
    LRESULT how = SendLocal(w, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(topHandle),
                            MAKELPARAM(hit, msg.message));
    if (how != MA_NOACTIVATE && how != kNoActivateAndEat) ActivateWindow(topHandle, WA_CLICKACTIVE);
    if (how == MA_ACTIVATEANDEAT || how == kNoActivateAndEat) *eat = true;
  }
  // The activation handlers may have destroyed the window, so it is looked up again.
  if ((w = Find(h)))
    SendLocal(w, WM_SETCURSOR, reinterpret_cast<WPARAM>(h), MAKELPARAM(hit, msg.message));
}

// A click on a window disabled by a modal dialog brings the dialog forward.
void HandleRefusedClick(const InputEvent& e) {
  Window* top = TopLevelAt(POINT{e.x, e.y});
  if (!top || !(top->style & WS_DISABLED)) return;
  HWND popup = GetLastActivePopup(top->handle);
  // GetLastActivePopup returns the window itself when it has no other popup; then there is nothing
  // to bring forward and no beep.
  if (popup != top->handle) {
    MessageBeep(0);
    ActivateWindow(popup, WA_ACTIVE);
  }
}

void HandleEndSignal() {
  // The session is ended only if a signal was really taken, and a window's refusal is reported
  // back.
  if (TakeEndSignal() && !EndSession()) EndSignalRefused();
}

// GetDeviceCaps and the metrics follow the new screen; every top-level
// window hears of it (a window may go while another handles it).
void TellDisplayChange() {
  int width = DisplayBackend().ScreenWidth(), height = DisplayBackend().ScreenHeight();
  // The metrics change before any window is told, so a WM_DISPLAYCHANGE handler already reads the
  // new size.
  zt::gdi::SetScreenMetrics(width, height, DisplayBackend().ScreenDpi());
  std::vector<HWND> tops = UserState().zorder;
  for (HWND h : tops)
    if (Find(h))
      SendMessage(h, WM_DISPLAYCHANGE, GetDeviceCaps(nullptr, BITSPIXEL),
                  MAKELPARAM(width, height));
}

// Returns true when the event has been dealt with here. Mouse and key events return false, as does
// a FocusIn whose surface belongs to no top-level window of this program.
bool HandleSystemEvent(const InputEvent& e) {
  State& s = UserState();
  Window* w = LocalTopLevel(e.surface);
  switch (e.kind) {
    case InputKind::FocusIn:
      if (!w) return false;
      if (w->style & WS_DISABLED) {
        HWND popup = GetLastActivePopup(w->handle);
        if (popup != w->handle) ActivateWindow(popup, WA_ACTIVE);
      } else {
        // The display already gave it the keyboard: asking again could take
        // it back from a program that was handed it meanwhile.
        ActivateWindow(w->handle, WA_ACTIVE, false);
      }
      return true;
    case InputKind::FocusOut:
      if (w && s.active == w->handle) DeactivateApp();
      return true;
    case InputKind::CloseRequest:
      // Posted rather than sent, so the window closes through its own message loop; a window
      // disabled by a dialog ignores the request.
      if (w && !(w->style & WS_DISABLED)) PostMessage(w->handle, WM_SYSCOMMAND, SC_CLOSE, 0);
      return true;
    case InputKind::SessionEnd: EndSession(); return true;
    case InputKind::SurfaceMoved:
      if (w) TakeDisplayPlace(w, RECT{e.rect.left, e.rect.top, e.rect.right, e.rect.bottom});
      return true;
    case InputKind::DisplayChanged: TellDisplayChange(); return true;
    default: return false;
  }
}

}  // namespace zt::user

using namespace zt::user;

namespace {

// The character for a key whose event brought none. Ctrl wins over Shift for letters: Ctrl+C gives
// 67 - 65 + 1 = 3. Shifted digits give 0, as their characters depend on the keyboard layout.
unsigned FallbackCharacter(unsigned vk, bool shift, bool control) {
  if (vk >= 'A' && vk <= 'Z') {
    if (control) return vk - 'A' + 1;
    return shift ? vk : vk - 'A' + 'a';
  }
  if (vk >= '0' && vk <= '9' && !shift) return vk;
  if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9) return '0' + (vk - VK_NUMPAD0);
  switch (vk) {
    case VK_RETURN: return '\r';
    case VK_ESCAPE: return 27;
    case VK_BACK: return 8;
    case VK_TAB: return '\t';
    case VK_SPACE: return ' ';
    default: return 0;
  }
}

}  // namespace

BOOL TranslateMessage(const MSG* msg) {
  if (!msg || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN)) return FALSE;
  State& s = UserState();
  unsigned vk = static_cast<unsigned>(msg->wParam) & 0xFF;
  unsigned ch = s.keyChars[vk];
  // Cleared on reading, so a character is not used again for a later press that brings none.
  s.keyChars[vk] = 0;
  if (!ch)
    ch = FallbackCharacter(vk, (s.keys[VK_SHIFT] & 0x80) != 0, (s.keys[VK_CONTROL] & 0x80) != 0);
  if (!ch) return FALSE;
  UINT message = msg->message == WM_SYSKEYDOWN ? WM_SYSCHAR : WM_CHAR;
  // The character comes next, before anything posted earlier.
  s.posted.push_front(MSG{msg->hwnd, message, ch, msg->lParam, msg->time, msg->pt});
  return TRUE;
}

short GetKeyState(int vk) {
  uint8_t state = UserState().keys[static_cast<size_t>(vk & 0xFF)];
  // The sign bit tells that the key is down and bit 0 is the toggle: down and toggled is 0xFF81,
  // or -127 as a short. It reads keys, which follows the retrieved messages, not the live state.
  int value = ((state & 0x80) ? 0xFF80 : 0) | (state & 0x01);
  return static_cast<short>(value);
}

// The mouse buttons are also asked of the display: one held since before
// the program's first input is down as well.
short GetAsyncKeyState(int vk) {
  bool down = UserState().asyncKeys[vk & 0xFF] & 0x80;
  const int key = vk & 0xFF;
  if (!down && (key == VK_LBUTTON || key == VK_RBUTTON || key == VK_MBUTTON)) {
    const uint32_t held = DisplayBackend().HeldButtons();
    const uint32_t bit = key == VK_LBUTTON   ? zt::ModLeftButton
                         : key == VK_RBUTTON ? zt::ModRightButton
                                             : zt::ModMiddleButton;
    down = held & bit;
  }
  // Only the down bit is reported; the toggle kept in asyncKeys is left out.
  return static_cast<short>(down ? 0x8000 : 0);
}

void GetCursorPos(LPPOINT point) {
  if (point) *point = UserState().cursorPos;
}

UINT GetDoubleClickTime(void) {
  return UserState().doubleClickMs;
}
void SetDoubleClickTime(UINT ms) {
  // Zero restores the default of 500 ms.
  UserState().doubleClickMs = ms ? ms : 500;
}
