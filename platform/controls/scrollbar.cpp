// The SCROLLBAR class, and the scroll calls on such controls.
#include <algorithm>

#include "controls/control_common.h"
#include "winapi/kernel.h"

namespace zt::ctl {
namespace {

// Draws a scroll bar control, turns mouse and keyboard input into WM_HSCROLL or WM_VSCROLL
// messages to the parent, and serves the public scroll calls through private messages.
// ScrollBarProc has Handle run on a ScrollBar state; painting, hit testing and dragging take their
// layout from Measure, so what is drawn and what is clicked agree. Input never changes pos: it
// only tells the parent, which has to answer with SetScrollPos. Without that answer a dragged
// thumb is drawn at pos again once it is released.
constexpr UINT kSetRange = WM_USER + 0x110;
constexpr UINT kGetRange = WM_USER + 0x111;
constexpr UINT kSetPos = WM_USER + 0x112;
constexpr UINT kGetPos = WM_USER + 0x113;
constexpr UINT kEnableArrows = WM_USER + 0x114;
constexpr UINT kRepeatTimer = 0x7E02;
// The first repeat waits longer than the later ones, so that a short click scrolls one step only.
constexpr UINT kFirstRepeatMs = 400;
constexpr UINT kRepeatMs = 50;

enum class Part { None, LineUp, LineDown, PageUp, PageDown, Thumb };

struct ScrollBar {
  int minPos = 0;
  int maxPos = 100;
  int pos = 0;
  UINT disabled = ESB_ENABLE_BOTH;
  // The part the mouse button is holding down; None means that no press is in progress.
  Part held = Part::None;
  // Distance from the thumb's start to the point where it was grabbed, so the thumb does not jump
  // under the pointer.
  int dragOffset = 0;
  // Position shown while the thumb is dragged; pos keeps the last value set by the program.
  int trackPos = 0;
};

bool Vertical(HWND hwnd) {
  return StyleOf(hwnd) & SBS_VERT;
}

// Lengths along the bar: arrow buttons are square, the thumb too.
struct Geometry {
  int length = 0;
  int arrow = 0;
  int thumb = 0;
  int thumbAt = 0;  // offset of the thumb from the bar's start
  bool hasThumb = false;
};

// Lays out the bar for a given position. A bar 100 long and 16 wide has arrows and thumb of 16,
// which leaves 100 - 32 - 16 = 52 for travel; in the range 0 to 100, position 50 puts the thumb at
// 16 + 26 = 42.
Geometry Measure(HWND hwnd, const ScrollBar& s, int pos) {
  RECT r;
  GetClientRect(hwnd, &r);
  Geometry g;
  g.length = Vertical(hwnd) ? r.bottom : r.right;
  int breadth = Vertical(hwnd) ? r.right : r.bottom;
  // On a very short bar the two arrows share the length: 20 long and 16 wide gives arrows of 10
  // and no room for a thumb.
  g.arrow = std::min(breadth, g.length / 2);
  g.thumb = g.arrow;
  int track = g.length - 2 * g.arrow - g.thumb;
  // The test for a non-empty range also keeps the MulDiv below from dividing by zero.
  g.hasThumb = track > 0 && s.maxPos > s.minPos && s.disabled != ESB_DISABLE_BOTH;
  if (g.hasThumb) g.thumbAt = g.arrow + MulDiv(pos - s.minPos, track, s.maxPos - s.minPos);
  return g;
}

RECT Span(HWND hwnd, int from, int to) {
  RECT r;
  GetClientRect(hwnd, &r);
  if (Vertical(hwnd)) return RECT{0, from, r.right, to};
  return RECT{from, 0, to, r.bottom};
}

void DrawArrowButton(HWND hwnd, HDC dc, RECT r, bool first, bool pressed, bool enabled) {
  FillRect(dc, &r, SysBrush(COLOR_BTNFACE));
  FrameRect(dc, &r, SysBrush(COLOR_WINDOWFRAME));
  RECT face{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
  DrawEdge3D(dc, face, !pressed, pressed ? 1 : 2);
  COLORREF ink = enabled ? GetSysColor(COLOR_BTNTEXT) : GetSysColor(COLOR_BTNSHADOW);
  int cx = (r.left + r.right) / 2 + (pressed ? 1 : 0),
      cy = (r.top + r.bottom) / 2 + (pressed ? 1 : 0);
  for (int i = 0; i < 4; ++i) {
    // Half-widths run 0, 1, 2, 3 for the first arrow and 3, 2, 1, 0 for the last, so the two point
    // away from each other.
    int d = first ? i : 3 - i;
    if (Vertical(hwnd)) DrawLine(dc, cx - d, cy - 2 + i, cx + d + 1, cy - 2 + i, ink);
    else DrawLine(dc, cx - 2 + i, cy - d, cx - 2 + i, cy + d + 1, ink);
  }
}

void Paint(HWND hwnd, ScrollBar& s, HDC dc) {
  ControlColours(hwnd, dc, CTLCOLOR_SCROLLBAR);
  int pos = s.held == Part::Thumb ? s.trackPos : s.pos;
  Geometry g = Measure(hwnd, s, pos);
  RECT track = Span(hwnd, g.arrow, g.length - g.arrow);
  FillRect(dc, &track, SysBrush(COLOR_SCROLLBAR));
  FrameRect(dc, &track, SysBrush(COLOR_WINDOWFRAME));
  DrawArrowButton(hwnd, dc, Span(hwnd, 0, g.arrow), true, s.held == Part::LineUp,
                  !(s.disabled & ESB_DISABLE_LTUP));
  DrawArrowButton(hwnd, dc, Span(hwnd, g.length - g.arrow, g.length), false,
                  s.held == Part::LineDown, !(s.disabled & ESB_DISABLE_RTDN));
  if (g.hasThumb) {
    RECT thumb = Span(hwnd, g.thumbAt, g.thumbAt + g.thumb);
    FillRect(dc, &thumb, SysBrush(COLOR_BTNFACE));
    FrameRect(dc, &thumb, SysBrush(COLOR_WINDOWFRAME));
    RECT face{thumb.left + 1, thumb.top + 1, thumb.right - 1, thumb.bottom - 1};
    DrawEdge3D(dc, face, true, 1);
  }
}

// Reports to the parent synchronously, so the parent may already have changed pos or the range
// when this returns. The position travels in the low word of lParam, which holds 16 bits.
void Tell(HWND hwnd, int code, int pos) {
  HWND parent = GetParent(hwnd);
  if (!parent) return;
  SendMessage(parent, Vertical(hwnd) ? WM_VSCROLL : WM_HSCROLL, static_cast<WPARAM>(code),
              MAKELPARAM(pos, HandleValue(hwnd)));
}

// A disabled arrow gives None, so pressing it starts neither capture nor timer. The track on
// either side of the thumb pages towards the pointer.
Part HitPart(HWND hwnd, const ScrollBar& s, POINT pt) {
  Geometry g = Measure(hwnd, s, s.pos);
  int at = Vertical(hwnd) ? pt.y : pt.x;
  if (at < g.arrow) return (s.disabled & ESB_DISABLE_LTUP) ? Part::None : Part::LineUp;
  if (at >= g.length - g.arrow)
    return (s.disabled & ESB_DISABLE_RTDN) ? Part::None : Part::LineDown;
  if (!g.hasThumb) return Part::None;
  if (at < g.thumbAt) return Part::PageUp;
  if (at >= g.thumbAt + g.thumb) return Part::PageDown;
  return Part::Thumb;
}

// Callers pass only the four repeating parts; the thumb has its own codes.
int CodeOf(Part part) {
  switch (part) {
    case Part::LineUp: return SB_LINEUP;
    case Part::LineDown: return SB_LINEDOWN;
    case Part::PageUp: return SB_PAGEUP;
    case Part::PageDown: return SB_PAGEDOWN;
    default: return -1;
  }
}

// Inverse of the thumb placement in Measure. With the 100 by 16 bar above, a pointer at 47 that
// grabbed the thumb 5 in gives 47 - 5 - 16 = 26, and 26 * 100 / 52 is position 50. Pointers beyond
// the track are clamped to the range.
int PosAt(HWND hwnd, const ScrollBar& s, POINT pt) {
  Geometry g = Measure(hwnd, s, s.pos);
  int track = g.length - 2 * g.arrow - g.thumb;
  if (track <= 0) return s.pos;
  int at = (Vertical(hwnd) ? pt.y : pt.x) - s.dragOffset - g.arrow;
  return std::clamp(s.minPos + MulDiv(at, s.maxPos - s.minPos, track), s.minPos, s.maxPos);
}

void Repaint(HWND hwnd) {
  InvalidateRect(hwnd, nullptr, FALSE);
}

LRESULT Handle(HWND hwnd, ScrollBar& s, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: return PaintClient(hwnd, [&](HDC dc) { Paint(hwnd, s, dc); });
    // Paint covers the whole client area with arrows and track, so erasing first would only add
    // flicker.
    case WM_ERASEBKGND: return 1;
    case WM_GETDLGCODE: return DLGC_WANTARROWS;
    case WM_LBUTTONDOWN:
    // The second press of a quick pair arrives as a double click; it has to scroll like the first.
    case WM_LBUTTONDBLCLK: {
      if ((StyleOf(hwnd) & WS_TABSTOP) && GetFocus() != hwnd) SetFocus(hwnd);
      POINT pt = MAKEPOINT(lParam);
      s.held = HitPart(hwnd, s, pt);
      if (s.held == Part::None) return 0;
      // Capture brings the button release here even when the pointer has left the bar.
      SetCapture(hwnd);
      if (s.held == Part::Thumb) {
        Geometry g = Measure(hwnd, s, s.pos);
        s.dragOffset = (Vertical(hwnd) ? pt.y : pt.x) - g.thumbAt;
        s.trackPos = s.pos;
      } else {
        Tell(hwnd, CodeOf(s.held), s.pos);
        SetTimer(hwnd, kRepeatTimer, kFirstRepeatMs, nullptr);
      }
      Repaint(hwnd);
      return 0;
    }
    case WM_TIMER:
      if (wParam == kRepeatTimer && s.held != Part::None && s.held != Part::Thumb) {
        // Setting the same timer id again replaces the first delay with the shorter repeat
        // interval.
        SetTimer(hwnd, kRepeatTimer, kRepeatMs, nullptr);
        Tell(hwnd, CodeOf(s.held), s.pos);
      }
      return 0;
    case WM_MOUSEMOVE:
      if (s.held == Part::Thumb && GetCapture() == hwnd) {
        int pos = PosAt(hwnd, s, MAKEPOINT(lParam));
        // The parent hears only of changed positions, not of each mouse move.
        if (pos != s.trackPos) {
          s.trackPos = pos;
          Repaint(hwnd);
          Tell(hwnd, SB_THUMBTRACK, pos);
        }
      }
      return 0;
    case WM_LBUTTONUP:
    case WM_CANCELMODE: {
      if (s.held == Part::None) return 0;
      Part was = s.held;
      // Cleared before the parent is told, so a cancel or release that arrives during those calls
      // returns at once.
      s.held = Part::None;
      KillTimer(hwnd, kRepeatTimer);
      if (GetCapture() == hwnd) ReleaseCapture();
      Repaint(hwnd);
      // The final thumb position goes out before SB_ENDSCROLL, which then carries the pos the
      // parent may just have set.
      if (was == Part::Thumb) Tell(hwnd, SB_THUMBPOSITION, s.trackPos);
      Tell(hwnd, SB_ENDSCROLL, s.pos);
      return 0;
    }
    case WM_KEYDOWN: {
      int code = -1;
      // Both arrow pairs work whatever the direction of the bar.
      if (wParam == VK_UP || wParam == VK_LEFT) code = SB_LINEUP;
      if (wParam == VK_DOWN || wParam == VK_RIGHT) code = SB_LINEDOWN;
      if (wParam == VK_PRIOR) code = SB_PAGEUP;
      if (wParam == VK_NEXT) code = SB_PAGEDOWN;
      if (wParam == VK_HOME) code = SB_TOP;
      if (wParam == VK_END) code = SB_BOTTOM;
      if (code >= 0) {
        Tell(hwnd, code, s.pos);
        Tell(hwnd, SB_ENDSCROLL, s.pos);
      }
      return 0;
    }
    case kSetRange:
      s.minPos = static_cast<int>(wParam);
      // A maximum below the minimum is raised to it: 10 and 5 become 10 and 10, an empty range
      // without a thumb. The clamp of pos below relies on this order.
      s.maxPos = std::max(s.minPos, static_cast<int>(lParam));
      s.pos = std::clamp(s.pos, s.minPos, s.maxPos);
      Repaint(hwnd);
      return 0;
    case kGetRange: return MAKELRESULT(s.minPos, s.maxPos);
    case kSetPos: {
      int old = s.pos;
      s.pos = std::clamp(static_cast<int>(wParam), s.minPos, s.maxPos);
      if (lParam) Repaint(hwnd);
      return old;
    }
    case kGetPos: return s.pos;
    case kEnableArrows:
      // Disabling both arrows also hides the thumb, through hasThumb in Measure.
      s.disabled = static_cast<UINT>(wParam) & ESB_DISABLE_BOTH;
      Repaint(hwnd);
      return TRUE;
    case WM_ENABLE: Repaint(hwnd); return 0;
    default: return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

// Limits the public calls to real scroll bar controls, since the private message numbers could
// mean something else to another window class. The class name is compared without regard to case.
bool IsScrollBarControl(HWND hwnd, int bar) {
  if (bar != SB_CTL || !hwnd) return false;
  char name[16] = {0};
  GetClassName(hwnd, name, sizeof name);
  return lstrcmpi(name, "SCROLLBAR") == 0;
}

}  // namespace

LRESULT CALLBACK ScrollBarProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // Stops a repeat still running when the window goes away during a press.
  if (message == WM_NCDESTROY) KillTimer(hwnd, kRepeatTimer);
  return RunControl<ScrollBar>(hwnd, message, wParam, lParam, Handle);
}

}  // namespace zt::ctl

using namespace zt::ctl;

// Returns the previous position, or 0 for anything but a scroll bar control. The new one is
// clamped to the current range, so set the range first.
int SetScrollPos(HWND hwnd, int bar, int pos, BOOL redraw) {
  if (!IsScrollBarControl(hwnd, bar)) return 0;
  return static_cast<int>(SendMessage(hwnd, kSetPos, static_cast<WPARAM>(pos), redraw));
}

int GetScrollPos(HWND hwnd, int bar) {
  return IsScrollBarControl(hwnd, bar) ? static_cast<int>(SendMessage(hwnd, kGetPos, 0, 0)) : 0;
}

// The redraw flag has no effect; the control repaints on each range change.
void SetScrollRange(HWND hwnd, int bar, int minPos, int maxPos, BOOL redraw) {
  (void)redraw;
  if (IsScrollBarControl(hwnd, bar))
    SendMessage(hwnd, kSetRange, static_cast<WPARAM>(minPos), maxPos);
}

void GetScrollRange(HWND hwnd, int bar, LPINT minPos, LPINT maxPos) {
  LRESULT range = IsScrollBarControl(hwnd, bar) ? SendMessage(hwnd, kGetRange, 0, 0) : 0;
  // The two ends come packed as 16-bit halves. The signed cast restores negative values: -5
  // travels as 0xFFFB and comes back as -5. Ends must therefore fit in 16 signed bits.
  if (minPos) *minPos = static_cast<int16_t>(LOWORD(range));
  if (maxPos) *maxPos = static_cast<int16_t>(HIWORD(range));
}

BOOL EnableScrollBar(HWND hwnd, int bar, UINT arrows) {
  if (!IsScrollBarControl(hwnd, bar)) return FALSE;
  return static_cast<BOOL>(SendMessage(hwnd, kEnableArrows, arrows, 0));
}
