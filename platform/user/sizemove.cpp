// The move and size loops of WM_SYSCOMMAND: a modal loop that follows the
// mouse (or the arrow keys) and moves or sizes the window live, within the
// limits WM_GETMINMAXINFO gives. Timers, paints and posted messages of
// every window go on being dispatched meanwhile.
#include <algorithm>

#include "user/user_state.h"

namespace zt::user {
namespace {

constexpr int kKeyStep = 8;

struct Track {
  HWND hwnd = nullptr;
  bool move = false;
  bool mouse = false;
  int edge = 0;  // WMSZ_ value; 0: keyboard size with no edge chosen yet
  RECT start{};
  RECT current{};
  POINT anchor{};
  POINT offset{};  // keyboard: accumulated arrow steps
  MINMAXINFO limits{};
};

bool EdgeHas(int edge, int side) {
  switch (side) {
    case WMSZ_LEFT: return edge == WMSZ_LEFT || edge == WMSZ_TOPLEFT || edge == WMSZ_BOTTOMLEFT;
    case WMSZ_RIGHT: return edge == WMSZ_RIGHT || edge == WMSZ_TOPRIGHT || edge == WMSZ_BOTTOMRIGHT;
    case WMSZ_TOP: return edge == WMSZ_TOP || edge == WMSZ_TOPLEFT || edge == WMSZ_TOPRIGHT;
    case WMSZ_BOTTOM:
      return edge == WMSZ_BOTTOM || edge == WMSZ_BOTTOMLEFT || edge == WMSZ_BOTTOMRIGHT;
    default: return false;
  }
}

RECT Compute(const Track& t, int dx, int dy) {
  RECT r = t.start;
  if (t.move) {
    OffsetRect(&r, dx, dy);
    return r;
  }
  int minW = t.limits.ptMinTrackSize.x,
      maxW = std::max(minW, static_cast<int>(t.limits.ptMaxTrackSize.x));
  int minH = t.limits.ptMinTrackSize.y,
      maxH = std::max(minH, static_cast<int>(t.limits.ptMaxTrackSize.y));
  if (EdgeHas(t.edge, WMSZ_LEFT)) r.left = r.right - std::clamp(Width(t.start) - dx, minW, maxW);
  if (EdgeHas(t.edge, WMSZ_RIGHT)) r.right = r.left + std::clamp(Width(t.start) + dx, minW, maxW);
  if (EdgeHas(t.edge, WMSZ_TOP)) r.top = r.bottom - std::clamp(Height(t.start) - dy, minH, maxH);
  if (EdgeHas(t.edge, WMSZ_BOTTOM)) r.bottom = r.top + std::clamp(Height(t.start) + dy, minH, maxH);
  return r;
}

void Apply(Track& t, const RECT& r) {
  if (EqualRect(&r, &t.current)) return;
  t.current = r;
  SetWindowPos(t.hwnd, nullptr, r.left, r.top, Width(r), Height(r), SWP_NOZORDER | SWP_NOACTIVATE);
}

int EdgeForKey(WPARAM vk) {
  switch (vk) {
    case VK_LEFT: return WMSZ_LEFT;
    case VK_RIGHT: return WMSZ_RIGHT;
    case VK_UP: return WMSZ_TOP;
    case VK_DOWN: return WMSZ_BOTTOM;
    default: return 0;
  }
}

// Returns false when the loop ends; *cancel when it is abandoned.
bool HandleKey(Track& t, WPARAM vk, bool* cancel) {
  if (vk == VK_ESCAPE) {
    *cancel = true;
    return false;
  }
  if (vk == VK_RETURN) return false;
  int side = EdgeForKey(vk);
  if (!side) return true;
  if (!t.move && t.edge == 0) {
    t.edge = side;
    return true;
  }
  int dx = vk == VK_LEFT ? -kKeyStep : vk == VK_RIGHT ? kKeyStep : 0;
  int dy = vk == VK_UP ? -kKeyStep : vk == VK_DOWN ? kKeyStep : 0;
  t.offset.x += dx;
  t.offset.y += dy;
  Apply(t, Compute(t, t.offset.x, t.offset.y));
  return true;
}

// One message of the loop; false when the loop ends.
bool Step(Track& t, const MSG& msg, bool* cancel) {
  switch (msg.message) {
    case WM_MOUSEMOVE:
      if (t.mouse) Apply(t, Compute(t, msg.pt.x - t.anchor.x, msg.pt.y - t.anchor.y));
      return true;
    case WM_LBUTTONUP: return !t.mouse;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: return t.mouse;  // a click ends a keyboard loop
    case WM_RBUTTONDOWN: *cancel = true; return false;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: return HandleKey(t, msg.wParam, cancel);
    default: break;
  }
  if ((msg.message >= WM_KEYFIRST && msg.message <= WM_KEYLAST) ||
      (msg.message >= WM_MOUSEFIRST && msg.message <= WM_MOUSELAST))
    return true;  // other input is the loop's own
  TranslateMessage(&msg);
  DispatchMessage(&msg);
  return true;
}

}  // namespace

void RunSizeMoveLoop(HWND hwnd, UINT command) {
  Window* w = Find(hwnd);
  if (!w || (w->style & (WS_MINIMIZE | WS_MAXIMIZE))) return;
  Track t;
  t.hwnd = hwnd;
  t.move = (command & 0xFFF0) == SC_MOVE;
  UINT low = command & 0x000F;
  t.mouse = t.move ? low == HTCAPTION : low != 0;
  t.edge = t.move ? 0 : static_cast<int>(low);
  t.start = t.current = w->rect;
  t.anchor = UserState().messagePos;  // where the pointer was when the loop was asked for
  t.limits = QueryMinMax(w);
  if (!Find(hwnd)) return;
  SetCapture(hwnd);
  bool cancel = false;
  for (;;) {
    if (!Find(hwnd) || GetCapture() != hwnd) break;
    MSG msg;
    if (!PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
      WaitMessage();
      continue;
    }
    if (msg.message == WM_QUIT) {
      PostQuitMessage(static_cast<int>(msg.wParam));
      break;
    }
    if (!Step(t, msg, &cancel)) break;
  }
  if (cancel && Find(hwnd)) Apply(t, t.start);
  if (GetCapture() == hwnd) ReleaseCapture();
}

}  // namespace zt::user
