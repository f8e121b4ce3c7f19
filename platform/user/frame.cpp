// The non-client area the platform draws itself: borders, dialog and
// sizing frames, and captions with the system-menu box; and hit-testing of
// the same areas.
#include "gdi/gdi_internal.h"
#include "user/user_state.h"

namespace zt::user {
namespace {

// Paints window frames into the surface of their top-level window and tells which part of a window
// a screen point falls on. DrawFrame limits drawing to the visible area outside the client, then
// draws the outer line, the coloured band and the caption, and reports the damage. HitTest
// measures the same parts from the same thickness and system metrics, so a change to the frame's
// layout belongs in both. Drawing coordinates start at the window's own corner, while HitTest
// takes screen coordinates.
void Fill(HDC dc, RECT r, int colour) {
  if (!IsRectEmpty(&r)) FillRect(dc, &r, SysColourBrush(colour));
}

void FillStrips(HDC dc, RECT outer, int thickness, int colour) {
  Fill(dc, RECT{outer.left, outer.top, outer.right, outer.top + thickness}, colour);
  Fill(dc, RECT{outer.left, outer.bottom - thickness, outer.right, outer.bottom}, colour);
  Fill(dc, RECT{outer.left, outer.top, outer.left + thickness, outer.bottom}, colour);
  Fill(dc, RECT{outer.right - thickness, outer.top, outer.right, outer.bottom}, colour);
}

// Must agree with the first test in FrameThickness, or a frame would get one kind's width and the
// other's colour.
bool IsDialogFrame(const Window* w) {
  return (w->exStyle & WS_EX_DLGMODALFRAME) || (w->style & WS_CAPTION) == WS_DLGFRAME;
}

void DrawSystemMenuBox(HDC dc, RECT box) {
  Fill(dc, box, COLOR_BTNFACE);
  Fill(dc, RECT{box.right - 1, box.top, box.right, box.bottom}, COLOR_WINDOWFRAME);
  int mid = (box.top + box.bottom) / 2;
  RECT bar{box.left + 4, mid - 1, box.right - 5, mid + 2};
  // The shadow lies one pixel right and down and is drawn first, so the bar covers all but its
  // edge. The bar is three pixels high, which leaves one row of highlight inside its outline.
  Fill(dc, RECT{bar.left + 1, bar.top + 1, bar.right + 1, bar.bottom + 1}, COLOR_BTNSHADOW);
  Fill(dc, bar, COLOR_BTNHIGHLIGHT);
  FrameRect(dc, &bar, SysColourBrush(COLOR_WINDOWFRAME));
}

void DrawCaption(Window* w, HDC dc, int t, bool active) {
  int width = Width(w->rect);
  int cy = GetSystemMetrics(SM_CYCAPTION);
  // The caption's last row is kept for the dividing line: with t 4 and cy 20 the bar fills rows 4
  // to 22 and the line is row 23.
  RECT bar{t, t, width - t, t + cy - 1};
  Fill(dc, bar, active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION);
  Fill(dc, RECT{t, t + cy - 1, width - t, t + cy}, COLOR_WINDOWFRAME);
  RECT text = bar;
  if (w->style & WS_SYSMENU) {
    int cx = GetSystemMetrics(SM_CXSIZE);
    DrawSystemMenuBox(dc, RECT{t, t, t + cx, t + cy - 1});
    text.left += cx;
  }
  if (w->text.empty()) return;
  HGDIOBJ oldFont = SelectObject(dc, GetStockObject(SYSTEM_FONT));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
  DrawText(dc, w->text.c_str(), -1, &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  SelectObject(dc, oldFont);
}

}  // namespace

void DrawFrame(Window* w) {
  // Cleared before the early returns, so a hidden or frameless window does not stay marked.
  w->frameDirty = false;
  Insets in = FrameInsets(w->style, w->exStyle);
  if (!(in.left || in.top || in.right || in.bottom) || !IsVisibleDeep(w)) return;
  Window* top = TopLevelOf(w);
  POINT origin = WindowOriginInSurface(w);
  RECT inner = ClientInWindow(w);
  OffsetRect(&inner, origin.x, origin.y);
  // Taking the client out of the clip keeps frame drawing off the program's pixels. The region is
  // in surface coordinates, hence the shift of inner above.
  HRGN clip = VisibleRegion(w, false);
  HRGN client = RectRgn(inner);
  CombineRgn(clip, clip, client, RGN_DIFF);
  DeleteObject(client);
  HDC dc = zt::gdi::CreateSurfaceDC(&top->surface->buffer, origin.x, origin.y, clip);
  DeleteObject(clip);
  if (!dc) return;
  // A child's frame follows the active state of its top-level window, not its own.
  bool active = UserState().active == top->handle;
  RECT outer{0, 0, Width(w->rect), Height(w->rect)};
  int t = FrameThickness(w->style, w->exStyle);
  if (t > 0) FrameRect(dc, &outer, SysColourBrush(COLOR_WINDOWFRAME));
  // The outer line uses one pixel of the thickness and the band the rest: 3 of 4.
  if (t > 1) {
    RECT band = outer;
    InflateRect(&band, -1, -1);
    int colour = IsDialogFrame(w) ? (active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION)
                                  : (active ? COLOR_ACTIVEBORDER : COLOR_INACTIVEBORDER);
    FillStrips(dc, band, t - 1, colour);
  }
  if (HasCaption(w->style)) DrawCaption(w, dc, t, active);
  zt::gdi::DeleteSurfaceDC(dc);
  AddDamage(top, RECT{origin.x, origin.y, origin.x + Width(w->rect), origin.y + Height(w->rect)});
}

LRESULT HitTest(Window* w, POINT pt) {
  RECT wr = WindowRectOnScreen(w);
  if (!PtInRect(&wr, pt)) return HTNOWHERE;
  RECT client = ClientInWindow(w);
  OffsetRect(&client, wr.left, wr.top);
  if (PtInRect(&client, pt)) return HTCLIENT;
  int x = pt.x - wr.left, y = pt.y - wr.top;
  int width = Width(wr), height = Height(wr);
  int t = FrameThickness(w->style, w->exStyle);
  // A maximized window offers no sizing edges; its frame falls through to the caption and border
  // tests.
  if ((w->style & WS_THICKFRAME) && !(w->style & WS_MAXIMIZE)) {
    // Corners reach a caption's height along each edge, which makes them easier to grab: with t 4
    // and a caption of 20, the point 10,2 is HTTOPLEFT, not HTTOP.
    int corner = GetSystemMetrics(SM_CYCAPTION);
    bool left = x < t, right = x >= width - t, top = y < t, bottom = y >= height - t;
    if (top || bottom) {
      int base = top ? HTTOP : HTBOTTOM;
      if (x < corner) return base + 1;           // HTTOPLEFT / HTBOTTOMLEFT
      if (x >= width - corner) return base + 2;  // HTTOPRIGHT / HTBOTTOMRIGHT
      return base;
    }
    if (left || right) {
      if (y < corner) return left ? HTTOPLEFT : HTTOPRIGHT;
      if (y >= height - corner) return left ? HTBOTTOMLEFT : HTBOTTOMRIGHT;
      return left ? HTLEFT : HTRIGHT;
    }
  }
  if (HasCaption(w->style) && y >= t && y < t + GetSystemMetrics(SM_CYCAPTION)) {
    if ((w->style & WS_SYSMENU) && x < t + GetSystemMetrics(SM_CXSIZE)) return HTSYSMENU;
    return HTCAPTION;
  }
  return HTBORDER;
}

}  // namespace zt::user
