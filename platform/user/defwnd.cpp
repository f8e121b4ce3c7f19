// The default window procedure.
#include <algorithm>
#include <cstring>

#include "user/user_state.h"

namespace zt::user {

// Gives windows their standard behaviour for the messages handled here. DefWindowProc looks the
// window up once and switches on the message, leaving text, background, cursor, system commands
// and frame clicks to the helpers. A press on the frame is not acted on directly: it goes back to
// the window as WM_SYSCOMMAND, so the window's own procedure sees the command before SysCommand
// carries it out. Messages without a case return 0.
HCURSOR SystemCursorForHit(LRESULT hit);

namespace {

// The size counts the closing NUL: "Hello" with size 4 copies "Hel" and returns 3. Size 0 must
// leave early, because size - 1 would wrap to a huge count.
LRESULT CopyText(Window* w, WPARAM size, LPARAM buffer) {
  auto* out = reinterpret_cast<char*>(buffer);
  if (!out || size == 0) return 0;
  size_t n = std::min(w->text.size(), static_cast<size_t>(size) - 1);
  std::memcpy(out, w->text.data(), n);
  out[n] = '\0';
  return static_cast<LRESULT>(n);
}

// A null text means an empty one. The caption is only marked dirty here, not drawn.
LRESULT SetText(Window* w, LPARAM text) {
  w->text = text ? reinterpret_cast<const char*>(text) : "";
  if (IsTopLevel(w)) DisplayBackend().SetSurfaceTitle(w->surface->id, w->text);
  if (HasCaption(w->style)) w->frameDirty = true;
  return TRUE;
}

LRESULT EraseBackground(Window* w, HDC dc) {
  HBRUSH brush = w->cls->background;
  if (!brush) return 0;
  uintptr_t value = HandleValue(brush);
  // A class background may be a system colour index plus one instead of a brush handle, so that 0
  // can still mean no brush: value 6 selects colour 5.
  if (value >= 1 && value <= ZT_COLOR_COUNT) brush = SysColourBrush(static_cast<int>(value - 1));
  RECT client = ClientRectOf(w);
  FillRect(dc, &client, brush);
  return 1;
}

LRESULT SetCursorDefault(Window* w, WPARAM wParam, LPARAM lParam) {
  // The cast restores the sign: HTERROR is negative, and the plain low word would never equal it.
  LRESULT hit = static_cast<int16_t>(LOWORD(lParam));
  if (hit == HTCLIENT && !IsTopLevel(w) && w->parent) {
    // The parent gets the first say; TRUE from it means it has set the cursor, and the child's
    // class cursor is not used.
    if (SendMessage(w->parent, WM_SETCURSOR, wParam, lParam)) return TRUE;
  }
  if (hit == HTCLIENT) {
    if (w->cls->cursor) SetCursor(w->cls->cursor);
    return w->cls->cursor ? TRUE : FALSE;
  }
  // The high word is the mouse message behind this one, so the beep comes on a button press and
  // not on mere movement.
  if (hit == HTERROR && (HIWORD(lParam) == WM_LBUTTONDOWN || HIWORD(lParam) == WM_NCLBUTTONDOWN))
    MessageBeep(0);
  SetCursor(SystemCursorForHit(hit));
  return FALSE;
}

LRESULT SysCommand(HWND hwnd, Window* w, WPARAM wParam) {
  // The low four bits carry the hit code or edge: SC_MOVE + HTCAPTION is 0xF012 and masks to
  // 0xF010. The size and move loop gets the unmasked value, since it needs those bits.
  UINT command = static_cast<UINT>(wParam) & 0xFFF0;
  switch (command) {
    case SC_MOVE:
    case SC_SIZE: RunSizeMoveLoop(hwnd, static_cast<UINT>(wParam)); return 0;
    case SC_MAXIMIZE: ShowWindow(hwnd, SW_MAXIMIZE); return 0;
    case SC_MINIMIZE: ShowWindow(hwnd, SW_MINIMIZE); return 0;
    case SC_RESTORE: ShowWindow(hwnd, SW_RESTORE); return 0;
    case SC_CLOSE:
      if (!(w->cls->style & CS_NOCLOSE)) SendMessage(hwnd, WM_CLOSE, 0, 0);
      return 0;
    default: return 0;
  }
}

LRESULT FrameButtonDown(HWND hwnd, WPARAM hit, bool doubleClick) {
  if (hit == HTCAPTION) {
    if (doubleClick) {
      Window* w = Find(hwnd);
      if (w && (w->style & WS_MAXIMIZEBOX) && (w->style & WS_THICKFRAME))
        SendMessage(hwnd, WM_SYSCOMMAND, IsZoomed(hwnd) ? SC_RESTORE : SC_MAXIMIZE, 0);
      return 0;
    }
    SetActiveWindow(hwnd);
    SendMessage(hwnd, WM_SYSCOMMAND, SC_MOVE + HTCAPTION, 0);
    return 0;
  }
  if (hit >= HTLEFT && hit <= HTBOTTOMRIGHT && !doubleClick) {
    // Works because the HT and WMSZ codes list the edges in the same order: HTTOP is 12, and 12 -
    // 10 + 1 gives 3, WMSZ_TOP.
    SendMessage(hwnd, WM_SYSCOMMAND, SC_SIZE + (hit - HTLEFT + WMSZ_LEFT), 0);
    return 0;
  }
  if (hit == HTSYSMENU && doubleClick) SendMessage(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
  return 0;
}

LRESULT ControlColour(HDC dc, int kind) {
  SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
  SetBkColor(dc, GetSysColor(COLOR_WINDOW));
  if (kind == CTLCOLOR_SCROLLBAR) return reinterpret_cast<LRESULT>(SysColourBrush(COLOR_SCROLLBAR));
  return reinterpret_cast<LRESULT>(SysColourBrush(COLOR_WINDOW));
}

}  // namespace
}  // namespace zt::user

using namespace zt::user;

LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  Window* w = Find(hwnd);
  if (!w) return 0;
  switch (message) {
    case WM_NCCREATE: {
      auto* cs = reinterpret_cast<const CREATESTRUCT*>(lParam);
      if (cs && cs->lpszName) SetText(w, reinterpret_cast<LPARAM>(cs->lpszName));
      return TRUE;
    }
    case WM_CLOSE: DestroyWindow(hwnd); return 0;
    case WM_SETTEXT: return SetText(w, lParam);
    case WM_GETTEXT: return CopyText(w, wParam, lParam);
    case WM_GETTEXTLENGTH: return static_cast<LRESULT>(w->text.size());
    // Begin and end without drawing still validate the update region; otherwise WM_PAINT would
    // keep coming.
    case WM_PAINT: {
      PAINTSTRUCT ps;
      BeginPaint(hwnd, &ps);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_ERASEBKGND: return EraseBackground(w, reinterpret_cast<HDC>(wParam));
    case WM_NCPAINT: DrawFrame(w); return 0;
    case WM_NCACTIVATE:
      w->frameDirty = true;
      PaintFramesNow();
      return TRUE;
    case WM_NCHITTEST: return HitTest(w, MAKEPOINT(lParam));
    case WM_NCLBUTTONDOWN: return FrameButtonDown(hwnd, wParam, false);
    case WM_NCLBUTTONDBLCLK: return FrameButtonDown(hwnd, wParam, true);
    case WM_SETCURSOR: return SetCursorDefault(w, wParam, lParam);
    case WM_MOUSEACTIVATE:
      if (!IsTopLevel(w) && w->parent) {
        LRESULT r = SendMessage(w->parent, WM_MOUSEACTIVATE, wParam, lParam);
        if (r) return r;
      }
      return MA_ACTIVATE;
    case WM_ACTIVATE:
      // A nonzero high word means the window is minimized, and then it does not take the focus.
      if (LOWORD(wParam) != WA_INACTIVE && !HIWORD(wParam)) SetFocus(hwnd);
      return 0;
    case WM_SYSCOMMAND: return SysCommand(hwnd, w, wParam);
    case WM_SYSKEYDOWN:
      // Bit 29 says that Alt is down. The command is posted, so the closing starts only after this
      // key message has been dealt with.
      if (wParam == VK_F4 && (lParam & (1 << 29))) PostMessage(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
      return 0;
    case WM_CTLCOLOR: return ControlColour(reinterpret_cast<HDC>(wParam), HIWORD(lParam));
    case WM_QUERYENDSESSION:
    case WM_QUERYOPEN: return TRUE;
    case WM_CANCELMODE:
      if (GetCapture() == hwnd) ReleaseCapture();
      return 0;
    default: return 0;
  }
}
