// Activation of top-level windows, keyboard focus and mouse capture.
#include "user/user_state.h"

namespace zt::user {
namespace {

// The low word is the state and the high word tells whether the window is minimized:
// WA_CLICKACTIVE (2) for a minimized window gives 0x00010002.
WPARAM ActivateParam(int state, HWND h) {
  return MAKELONG(state, IsIconic(h) ? 1 : 0);
}

// Walks a copy, because a handler may create, destroy or restack windows. Find then skips those
// destroyed in the meantime.
void SendToTopLevels(UINT message, WPARAM wParam, LPARAM lParam) {
  std::vector<HWND> list = UserState().zorder;
  for (HWND h : list)
    if (Window* w = Find(h)) SendLocal(w, message, wParam, lParam);
}

// Accepts null, so callers can pass the result of Find directly.
bool CanActivate(Window* w) {
  return w && IsTopLevel(w) && (w->style & WS_VISIBLE) && !(w->style & WS_DISABLED) &&
         !w->destroying;
}

// Climbs to the topmost owner, then records the window on itself and on each owner up to there. If
// A owns B and B owns C, activating C notes C on all three.
void NoteLastActivePopup(Window* w) {
  Window* root = w;
  while (root->owner) {
    Window* up = Find(root->owner);
    if (!up) break;
    root = up;
  }
  for (Window* x = w; x; x = Find(x->owner)) {
    x->surface->lastActivePopup = w->handle;
    if (x == root) break;
  }
}

}  // namespace

// `how`: WA_ACTIVE or WA_CLICKACTIVE. Brings the window to the top of its
// band and asks the display for the keyboard unless it came from there.
void ActivateWindow(HWND h, int how, bool askDisplay) {
  State& s = UserState();
  Window* w = Find(h);
  if (!CanActivate(w) || s.active == h) return;
  HWND old = s.active;
  // Each SendLocal runs window code that may destroy any window, so pointers are looked up again
  // by handle after every message. The old window hears of its loss while it is still the active
  // one.
  if (Window* o = Find(old)) {
    SendLocal(o, WM_NCACTIVATE, FALSE, 0);
    if ((o = Find(old)))
      SendLocal(o, WM_ACTIVATE, ActivateParam(WA_INACTIVE, old), reinterpret_cast<LPARAM>(h));
  } else {
    // No window was active before, so the program as a whole is coming to the front and its
    // windows are told first.
    SendToTopLevels(WM_ACTIVATEAPP, TRUE, 0);
  }
  if (!(w = Find(h))) return;
  // Set before the new window's messages, so that its handlers already see it as active.
  s.active = h;
  RaiseTopLevel(w, HWND_TOP);
  NoteLastActivePopup(w);
  if (askDisplay) DisplayBackend().SetInputFocus(w->surface->id);
  SendLocal(w, WM_NCACTIVATE, TRUE, 0);
  // The WM_NCACTIVATE handler may have destroyed the window or activated another; WM_ACTIVATE
  // would then be out of date.
  if ((w = Find(h)) && s.active == h)
    SendLocal(w, WM_ACTIVATE, ActivateParam(how, h), reinterpret_cast<LPARAM>(old));
}

// The active window is going away or being hidden: its owner, else the
// next window in the stacking order, becomes active.
void ActivateOther(Window* leaving) {
  State& s = UserState();
  // Another window is active, so there is nothing to hand over. With no active window at all, the
  // search below still runs.
  if (s.active && s.active != leaving->handle) return;
  if (s.active == leaving->handle) {
    SendLocal(leaving, WM_NCACTIVATE, FALSE, 0);
    if (Find(leaving->handle))
      SendLocal(leaving, WM_ACTIVATE, ActivateParam(WA_INACTIVE, leaving->handle), 0);
    s.active = nullptr;
  }
  // Focus in the leaving window or one of its children goes too, and it is cleared before the
  // message so that handlers no longer see it.
  if (s.focus && (s.focus == leaving->handle || IsChild(leaving->handle, s.focus))) {
    HWND f = s.focus;
    s.focus = nullptr;
    if (Window* fw = Find(f)) SendLocal(fw, WM_KILLFOCUS, 0, 0);
  }
  Window* next = Find(leaving->owner);
  // The owner may take over even when minimized; the search through the stacking order passes over
  // minimized windows.
  if (!CanActivate(next)) {
    next = nullptr;
    for (HWND h : s.zorder) {
      Window* c = Find(h);
      if (c != leaving && CanActivate(c) && !(c->style & WS_MINIMIZE)) {
        next = c;
        break;
      }
    }
  }
  if (next) ActivateWindow(next->handle, WA_ACTIVE);
  else SendToTopLevels(WM_ACTIVATEAPP, FALSE, 0);
}

// The program lost the keyboard to another one; `newFocus` is the other
// program's window when known.
void DeactivateApp(HWND newFocus) {
  // Unlike ActivateWindow, this clears the active window before sending anything, so handlers find
  // none. With no active window it does nothing, and a repeated call sends no second round of
  // messages.
  State& s = UserState();
  HWND old = s.active;
  if (!old) return;
  s.active = nullptr;
  if (Window* o = Find(old)) {
    SendLocal(o, WM_NCACTIVATE, FALSE, 0);
    if ((o = Find(old))) SendLocal(o, WM_ACTIVATE, ActivateParam(WA_INACTIVE, old), 0);
  }
  if (HWND f = s.focus) {
    s.focus = nullptr;
    if (Window* fw = Find(f)) SendLocal(fw, WM_KILLFOCUS, reinterpret_cast<WPARAM>(newFocus), 0);
  }
  SendToTopLevels(WM_ACTIVATEAPP, FALSE, 0);
}

}  // namespace zt::user

using namespace zt::user;

// A child's handle activates the top-level window it belongs to. The return value is the earlier
// active window even if the activation is refused.
HWND SetActiveWindow(HWND hwnd) {
  HWND old = UserState().active;
  Window* w = TopLevelOf(Find(hwnd));
  if (w) ActivateWindow(w->handle, WA_ACTIVE);
  return old;
}

HWND GetActiveWindow(void) {
  return UserState().active;
}

HWND SetFocus(HWND hwnd) {
  State& s = UserState();
  HWND old = s.focus;
  if (!hwnd) {
    s.focus = nullptr;
    if (Window* o = Find(old)) SendLocal(o, WM_KILLFOCUS, 0, 0);
    return old;
  }
  Window* w = Find(hwnd);
  if (!w) return RemoteSetFocus(hwnd);
  if (w->destroying) return nullptr;
  Window* top = TopLevelOf(w);
  // Keyboard focus belongs in the active window, so the top-level window is activated first.
  // Handlers run during that may move the focus, which is why old is read again.
  if (top && s.active != top->handle) {
    ActivateWindow(top->handle, WA_ACTIVE);
    old = s.focus;
  }
  // The target may have been destroyed or given the focus during the activation.
  if (!Find(hwnd) || s.focus == hwnd) return old;
  if (Window* o = Find(old)) SendLocal(o, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
  s.focus = hwnd;
  // The window gets WM_SETFOCUS only if it still exists and still holds the focus.
  if ((w = Find(hwnd)) && s.focus == hwnd)
    SendLocal(w, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
  return old;
}

// Another program's window while the display's keyboard focus is there.
HWND GetFocus(void) {
  return UserState().focus ? UserState().focus : RemoteFocus();
}

HWND SetCapture(HWND hwnd) {
  State& s = UserState();
  HWND old = s.capture;
  Window* w = Find(hwnd);
  if (!w) return old;
  s.capture = hwnd;
  // The display captures for the surface of the top-level window, while s.capture keeps the exact
  // window, which may be a child.
  DisplayBackend().CaptureMouse(TopLevelOf(w)->surface->id);
  return old;
}

void ReleaseCapture(void) {
  State& s = UserState();
  if (!s.capture) return;
  s.capture = nullptr;
  DisplayBackend().CaptureMouse(0);
}

HWND GetCapture(void) {
  return UserState().capture;
}
