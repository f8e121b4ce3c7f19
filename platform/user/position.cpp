// Showing, hiding, moving, sizing and stacking windows.
#include <algorithm>

#include "user/user_state.h"

namespace zt::user {
namespace {

// Sends WM_SHOWWINDOW while the window still counts as hidden, and sets WS_VISIBLE only
// afterwards. The window procedure may destroy the window or show it itself during that call, so
// the pointer is looked up again from the handle and the style tested a second time.
void ShowRaw(Window* w) {
  if (w->style & WS_VISIBLE) return;
  HWND h = w->handle;
  SendLocal(w, WM_SHOWWINDOW, TRUE, 0);
  if (!(w = Find(h)) || (w->style & WS_VISIBLE)) return;
  w->style |= WS_VISIBLE;
  w->frameDirty = true;
  InvalidateWhole(w, true);
  // A minimized top-level window gets WS_VISIBLE but its surface stays off the screen. Otherwise
  // frames are painted first, so the surface does not appear with a stale border.
  if (IsTopLevel(w) && !(w->style & WS_MINIMIZE)) {
    PaintFramesNow();
    DisplayBackend().ShowSurface(w->surface->id, true);
  }
}

void HideRaw(Window* w) {
  if (!(w->style & WS_VISIBLE)) return;
  HWND h = w->handle;
  SendLocal(w, WM_SHOWWINDOW, FALSE, 0);
  if (!(w = Find(h)) || !(w->style & WS_VISIBLE)) return;
  w->style &= ~static_cast<DWORD>(WS_VISIBLE);
  State& s = UserState();
  // Capture held by the window or by a window inside it is given up, since a hidden window should
  // not go on receiving the mouse.
  if (s.capture && (s.capture == h || IsChild(h, s.capture))) ReleaseCapture();
  if (IsTopLevel(w)) {
    DisplayBackend().ShowSurface(w->surface->id, false);
    if (s.active == h) ActivateOther(w);
  } else {
    // A child has no surface of its own, so hiding it means having the parent repaint the area it
    // covered. Focus inside the hidden child moves to the parent.
    InvalidateRect(w->parent, &w->rect, TRUE);
    if (s.focus && (s.focus == h || IsChild(h, s.focus))) SetFocus(w->parent);
  }
}

UINT SizeType(const Window* w) {
  // Minimized is tested first because both bits can be set at once: a maximized window that is
  // then minimized keeps WS_MAXIMIZE.
  if (w->style & WS_MINIMIZE) return SIZE_MINIMIZED;
  if (w->style & WS_MAXIMIZE) return SIZE_MAXIMIZED;
  return SIZE_RESTORED;
}

// The front of the parent's list is the top of the stack. The child is taken out before its new
// place is looked up, so the position stays valid. With A, B, C and A placed after C, the list
// becomes B, C and then B, C, A. A reference that is not a sibling puts the child at the front.
void RestackChild(Window* w, HWND after) {
  Window* parent = Find(w->parent);
  if (!parent) return;
  auto& list = parent->children;
  list.erase(std::remove(list.begin(), list.end(), w->handle), list.end());
  auto at = list.begin();
  if (after == HWND_BOTTOM) at = list.end();
  else if (after != HWND_TOP && after != HWND_TOPMOST && after != HWND_NOTOPMOST) {
    auto ref = std::find(list.begin(), list.end(), after);
    at = ref == list.end() ? list.begin() : ref + 1;
  }
  list.insert(at, w->handle);
  InvalidateWhole(w, true);
}

// A place the display reported earlier and the program has not taken yet is
// overridden by a move the program makes now.
void DropReportedPlaces(SurfaceId id) {
  auto& input = UserState().input;
  input.erase(std::remove_if(input.begin(), input.end(),
                             [&](const InputEvent& e) {
                               return e.kind == InputKind::SurfaceMoved && e.surface == id;
                             }),
              input.end());
}

// `tellDisplay` is false when the display itself moved the window.
void ApplyRect(Window* w, const RECT& next, UINT flags, bool tellDisplay = true) {
  RECT old = w->rect;
  bool sized = Width(old) != Width(next) || Height(old) != Height(next);
  bool redraw = !(flags & SWP_NOREDRAW);
  w->rect = next;
  if (IsTopLevel(w)) {
    if (sized) {
      ResizeSurface(w, Width(next), Height(next));
      w->frameDirty = true;
      InvalidateWhole(w, true);
    }
    if (tellDisplay) {
      DropReportedPlaces(w->surface->id);
      DisplayBackend().MoveSurface(w->surface->id,
                                   ScreenRect{next.left, next.top, next.right, next.bottom});
    }
  } else {
    // The old rectangle is invalidated in the parent because the child may no longer cover it.
    if (IsVisibleDeep(w) && redraw) InvalidateRect(w->parent, &old, TRUE);
    w->frameDirty = true;
    if (redraw || sized) InvalidateWhole(w, true);
  }
  RetargetDCs(TopLevelOf(w));
}

// WM_MOVE (the client origin) and WM_SIZE (the client size) after a change.
void NotifyPlaced(HWND hwnd, bool moved, bool sized) {
  Window* w = Find(hwnd);
  if (w && moved) {
    POINT origin = IsTopLevel(w) ? ClientOriginOnScreen(w)
                                 : POINT{w->rect.left + ClientInWindow(w).left,
                                         w->rect.top + ClientInWindow(w).top};
    SendLocal(w, WM_MOVE, 0, MAKELPARAM(origin.x, origin.y));
  }
  if ((w = Find(hwnd)) && sized) {
    RECT c = ClientRectOf(w);
    SendLocal(w, WM_SIZE, SizeType(w), MAKELPARAM(c.right, c.bottom));
  }
}

}  // namespace

void TakeDisplayPlace(Window* w, const RECT& next) {
  bool moved = next.left != w->rect.left || next.top != w->rect.top;
  bool sized = Width(next) != Width(w->rect) || Height(next) != Height(w->rect);
  if (!moved && !sized) return;
  HWND hwnd = w->handle;
  // Passing false keeps the place from being sent back to the display that reported it.
  ApplyRect(w, next, 0, false);
  NotifyPlaced(hwnd, moved, sized);
}

MINMAXINFO QueryMinMax(Window* w) {
  int sw = DisplayBackend().ScreenWidth(), sh = DisplayBackend().ScreenHeight();
  int frame = FrameThickness(w->style, w->exStyle);
  MINMAXINFO mmi{};
  // The default maximized size pushes the frame past the screen edges. On a 640 by 480 screen with
  // a frame of 4, that is 648 by 488 at -4, -4.
  mmi.ptMaxSize = POINT{sw + 2 * frame, sh + 2 * frame};
  mmi.ptMaxPosition = POINT{-frame, -frame};
  mmi.ptMinTrackSize = POINT{GetSystemMetrics(SM_CXMINTRACK), GetSystemMetrics(SM_CYMINTRACK)};
  mmi.ptMaxTrackSize = mmi.ptMaxSize;
  // The window procedure may change the limits in place. It may also destroy the window, so
  // callers must look the handle up again before using their pointer.
  SendLocal(w, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
  return mmi;
}

}  // namespace zt::user

using namespace zt::user;

BOOL SetWindowPos(HWND hwnd, HWND after, int x, int y, int cx, int cy, UINT flags) {
  Window* w = Find(hwnd);
  if (!w) return FALSE;
  RECT next = w->rect;
  if (!(flags & SWP_NOMOVE)) next = RECT{x, y, x + Width(w->rect), y + Height(w->rect)};
  if (!(flags & SWP_NOSIZE))
    next = RECT{next.left, next.top, next.left + std::max(cx, 0), next.top + std::max(cy, 0)};
  // Both flags are worked out before ApplyRect overwrites the old rectangle, and are kept for the
  // messages sent at the very end.
  bool moved = next.left != w->rect.left || next.top != w->rect.top;
  bool sized = Width(next) != Width(w->rect) || Height(next) != Height(w->rect);
  if (moved || sized) ApplyRect(w, next, flags);
  if (!(flags & SWP_NOZORDER) && (w = Find(hwnd))) {
    if (IsTopLevel(w)) RaiseTopLevel(w, after);
    else RestackChild(w, after);
  }
  if ((flags & SWP_FRAMECHANGED) && (w = Find(hwnd))) {
    w->frameDirty = true;
    InvalidateWhole(w, true);
  }
  // Hiding comes after showing, so a call with both flags leaves the window hidden.
  if (flags & SWP_SHOWWINDOW) ShowWindow(hwnd, (flags & SWP_NOACTIVATE) ? SW_SHOWNA : SW_SHOW);
  if (flags & SWP_HIDEWINDOW) ShowWindow(hwnd, SW_HIDE);
  if (!(flags & (SWP_NOACTIVATE | SWP_HIDEWINDOW)) && (w = Find(hwnd)) && IsTopLevel(w))
    ActivateWindow(hwnd, WA_ACTIVE);
  NotifyPlaced(hwnd, moved, sized);
  return TRUE;
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint) {
  return SetWindowPos(hwnd, nullptr, x, y, width, height,
                      SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

BOOL BringWindowToTop(HWND hwnd) {
  Window* w = Find(hwnd);
  if (!w) {
    if (!RemoteExists(hwnd)) return FALSE;
    // For a window outside this process's table, the handle's value serves directly as the surface
    // id.
    auto id = static_cast<zt::SurfaceId>(HandleValue(hwnd));
    DisplayBackend().RaiseForeignSurface(id);
    DisplayBackend().SetInputFocus(id);
    return TRUE;
  }
  return SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

BOOL ShowWindow(HWND hwnd, int command) {
  Window* w = Find(hwnd);
  if (!w) return FALSE;
  // The result tells whether the window was visible before the call, not whether the call
  // succeeded.
  BOOL wasVisible = (w->style & WS_VISIBLE) ? TRUE : FALSE;
  bool top = IsTopLevel(w);
  switch (command) {
    case SW_HIDE: HideRaw(w); return wasVisible;
    case SW_MINIMIZE:
    case SW_SHOWMINIMIZED:
    case SW_SHOWMINNOACTIVE:
      if (top && !(w->style & WS_MINIMIZE)) {
        // Set before ShowRaw so that it leaves the surface hidden. WS_VISIBLE stays on while
        // minimized, and the rectangle is left alone.
        w->style |= WS_MINIMIZE;
        ShowRaw(w);
        if ((w = Find(hwnd))) {
          DisplayBackend().ShowSurface(w->surface->id, false);
          SendLocal(w, WM_SIZE, SIZE_MINIMIZED, 0);
        }
        if ((w = Find(hwnd)) && UserState().active == hwnd) ActivateOther(w);
      }
      return wasVisible;
    case SW_MAXIMIZE: {
      if (!top) break;
      MINMAXINFO mmi = QueryMinMax(w);
      if (!(w = Find(hwnd))) return wasVisible;
      // On an already maximized window the current rectangle is the maximized one, and saving it
      // would lose the place to return to.
      if (!(w->style & (WS_MAXIMIZE | WS_MINIMIZE))) w->restore = w->rect;
      bool wasMinimized = (w->style & WS_MINIMIZE) != 0;
      w->style = (w->style | WS_MAXIMIZE) & ~static_cast<DWORD>(WS_MINIMIZE);
      w->frameDirty = true;
      SetWindowPos(hwnd, nullptr, mmi.ptMaxPosition.x, mmi.ptMaxPosition.y, mmi.ptMaxSize.x,
                   mmi.ptMaxSize.y, SWP_NOZORDER | SWP_NOACTIVATE);
      if ((w = Find(hwnd))) {
        ShowRaw(w);
        // ShowRaw returns at once when WS_VISIBLE is already set, so a surface hidden by
        // minimizing has to be shown here.
        if (wasMinimized && (w->style & WS_VISIBLE))
          DisplayBackend().ShowSurface(w->surface->id, true);
      }
      ActivateWindow(hwnd, WA_ACTIVE);
      return wasVisible;
    }
    case SW_SHOWNORMAL:
    case SW_RESTORE:
    case SW_SHOWNOACTIVATE:
      if (top && (w->style & WS_MINIMIZE)) {
        // Only the minimized bit is cleared, so a window that was maximized before comes back
        // maximized; a second restore returns it to its saved rectangle.
        w->style &= ~static_cast<DWORD>(WS_MINIMIZE);
        if (w->style & WS_VISIBLE) {
          DisplayBackend().ShowSurface(w->surface->id, true);
          RECT c = ClientRectOf(w);
          SendLocal(w, WM_SIZE, SizeType(w), MAKELPARAM(c.right, c.bottom));
        }
      } else if (top && (w->style & WS_MAXIMIZE)) {
        w->style &= ~static_cast<DWORD>(WS_MAXIMIZE);
        RECT r = w->restore;
        SetWindowPos(hwnd, nullptr, r.left, r.top, Width(r), Height(r),
                     SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
      }
      break;
    default: break;
  }
  if ((w = Find(hwnd))) ShowRaw(w);
  bool activate = command != SW_SHOWNA && command != SW_SHOWNOACTIVATE;
  if (activate && top && Find(hwnd)) ActivateWindow(hwnd, WA_ACTIVE);
  return wasVisible;
}
