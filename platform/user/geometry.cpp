// Window geometry: frames, client areas, coordinates and the regions that
// can be drawn on.
#include <algorithm>

#include "user/user_state.h"

namespace zt::user {
namespace {

// Works out where windows, frames and client areas lie and which pixels a window may draw on, and
// ends with the API's plain rectangle functions. A child's rect is relative to its parent's client
// area, so the origin functions climb the parent chain, adding insets, up to the top-level window:
// 0,0 in its surface, its own rect on the screen. VisibleRegion starts with one rectangle and cuts
// it by ancestors, siblings and children. Right and bottom edges are exclusive.
RECT Offset(RECT r, POINT by) {
  OffsetRect(&r, by.x, by.y);
  return r;
}

// Changes target in place; the caller still owns it.
void Combine(HRGN target, const RECT& r, int mode) {
  HRGN other = RectRgn(r);
  CombineRgn(target, target, other, mode);
  DeleteObject(other);
}

}  // namespace

int Width(const RECT& r) {
  return r.right - r.left;
}
int Height(const RECT& r) {
  return r.bottom - r.top;
}

// WS_CAPTION is two bits, WS_BORDER and WS_DLGFRAME, so testing for nonzero would take a plain
// border for a caption.
bool HasCaption(DWORD style) {
  return (style & WS_CAPTION) == WS_CAPTION;
}

// The order decides for mixed styles: a dialog frame wins over WS_THICKFRAME, and a caption
// without either ends at WS_BORDER, whose bit it contains.
int FrameThickness(DWORD style, DWORD exStyle) {
  if ((exStyle & WS_EX_DLGMODALFRAME) || (style & WS_CAPTION) == WS_DLGFRAME)
    return GetSystemMetrics(SM_CXDLGFRAME);
  if (style & WS_THICKFRAME) return GetSystemMetrics(SM_CXFRAME);
  if (style & WS_BORDER) return GetSystemMetrics(SM_CXBORDER);
  return 0;
}

Insets FrameInsets(DWORD style, DWORD exStyle) {
  int t = FrameThickness(style, exStyle);
  Insets in{t, t, t, t};
  if (HasCaption(style)) in.top += GetSystemMetrics(SM_CYCAPTION);
  return in;
}

RECT ClientInWindow(const Window* w) {
  Insets in = FrameInsets(w->style, w->exStyle);
  RECT r{in.left, in.top, Width(w->rect) - in.right, Height(w->rect) - in.bottom};
  // A window smaller than its frame gets an empty client, not a negative one: width 6 with insets
  // of 4 gives left 4 and right 2, raised to 4.
  if (r.right < r.left) r.right = r.left;
  if (r.bottom < r.top) r.bottom = r.top;
  return r;
}

RECT ClientRectOf(const Window* w) {
  RECT c = ClientInWindow(w);
  return RECT{0, 0, Width(c), Height(c)};
}

POINT WindowOriginInSurface(const Window* w) {
  if (IsTopLevel(w)) return POINT{0, 0};
  const Window* parent = Find(w->parent);
  POINT p = ClientOriginInSurface(parent);
  return POINT{p.x + w->rect.left, p.y + w->rect.top};
}

POINT ClientOriginInSurface(const Window* w) {
  POINT o = WindowOriginInSurface(w);
  RECT c = ClientInWindow(w);
  return POINT{o.x + c.left, o.y + c.top};
}

RECT WindowRectOnScreen(const Window* w) {
  if (IsTopLevel(w)) return w->rect;
  POINT p = ClientOriginOnScreen(Find(w->parent));
  return Offset(w->rect, p);
}

POINT ClientOriginOnScreen(const Window* w) {
  RECT r = WindowRectOnScreen(w);
  RECT c = ClientInWindow(w);
  return POINT{r.left + c.left, r.top + c.top};
}

// Any visible child makes this false, however small or transparent. The area is set only on true.
bool UncoveredClient(const Window* w, RECT& area) {
  if (!IsTopLevel(w) || !IsVisibleDeep(w)) return false;
  for (HWND child : w->children) {
    const Window* c = Find(child);
    if (c && (c->style & WS_VISIBLE)) return false;
  }
  area = Offset(ClientInWindow(w), WindowOriginInSurface(w));
  return true;
}

// The caller owns the region and must delete it; a hidden window yields an empty region, not null.
HRGN VisibleRegion(Window* w, bool clientOnly) {
  if (!IsVisibleDeep(w)) return CreateRectRgn(0, 0, 0, 0);
  POINT origin = WindowOriginInSurface(w);
  RECT area = clientOnly
                  ? Offset(ClientInWindow(w), origin)
                  : RECT{origin.x, origin.y, origin.x + Width(w->rect), origin.y + Height(w->rect)};
  HRGN rgn = RectRgn(area);
  // Each turn clips to one parent's client and then moves up, so whatever covers an ancestor also
  // cuts this window.
  for (Window* x = w; !IsTopLevel(x);) {
    Window* parent = Find(x->parent);
    POINT parentClient = ClientOriginInSurface(parent);
    Combine(rgn, Offset(ClientRectOf(parent), parentClient), RGN_AND);
    if (x->style & WS_CLIPSIBLINGS) {
      for (HWND sibling : parent->children) {
        // The children list runs from front to back: only siblings ahead of this one can cover it.
        if (sibling == x->handle) break;
        Window* s = Find(sibling);
        if (s && (s->style & WS_VISIBLE)) Combine(rgn, Offset(s->rect, parentClient), RGN_DIFF);
      }
    }
    x = parent;
  }
  // A transparent child (WS_EX_TRANSPARENT) hides nothing of its parent:
  // the parent paints under it, and it paints over that afterwards.
  POINT client = ClientOriginInSurface(w);
  for (HWND child : w->children) {
    Window* c = Find(child);
    if (c && (c->style & WS_VISIBLE) && !(c->exStyle & WS_EX_TRANSPARENT))
      Combine(rgn, Offset(c->rect, client), RGN_DIFF);
  }
  return rgn;
}

}  // namespace zt::user

// ---------------------------------------------------------------- rectangles

void SetRect(LPRECT rect, int left, int top, int right, int bottom) {
  *rect = RECT{left, top, right, bottom};
}
void SetRectEmpty(LPRECT rect) {
  *rect = RECT{0, 0, 0, 0};
}
void CopyRect(LPRECT dest, LPCRECT src) {
  *dest = *src;
}
BOOL IsRectEmpty(LPCRECT rect) {
  return rect->right <= rect->left || rect->bottom <= rect->top;
}
BOOL PtInRect(LPCRECT rect, POINT point) {
  return point.x >= rect->left && point.x < rect->right && point.y >= rect->top &&
         point.y < rect->bottom;
}
void OffsetRect(LPRECT rect, int dx, int dy) {
  rect->left += dx;
  rect->right += dx;
  rect->top += dy;
  rect->bottom += dy;
}
// Moves both edges of each axis, so a negative amount shrinks: 0,0,10,10 by -1 becomes 1,1,9,9.
void InflateRect(LPRECT rect, int dx, int dy) {
  rect->left -= dx;
  rect->right += dx;
  rect->top -= dy;
  rect->bottom += dy;
}
BOOL IntersectRect(LPRECT dest, LPCRECT a, LPCRECT b) {
  // Built in a local first, so dest may be a or b. Rectangles that merely touch, 0 to 10 and 10 to
  // 20, give left 10 and right 10, which is empty.
  RECT r{std::max(a->left, b->left), std::max(a->top, b->top), std::min(a->right, b->right),
         std::min(a->bottom, b->bottom)};
  if (IsRectEmpty(&r)) {
    SetRectEmpty(dest);
    return FALSE;
  }
  *dest = r;
  return TRUE;
}
BOOL UnionRect(LPRECT dest, LPCRECT a, LPCRECT b) {
  // An empty rectangle is left out, or its position would stretch the result.
  if (IsRectEmpty(a)) {
    *dest = *b;
  } else if (IsRectEmpty(b)) {
    *dest = *a;
  } else {
    *dest = RECT{std::min(a->left, b->left), std::min(a->top, b->top), std::max(a->right, b->right),
                 std::max(a->bottom, b->bottom)};
  }
  if (IsRectEmpty(dest)) {
    SetRectEmpty(dest);
    return FALSE;
  }
  return TRUE;
}
// Cuts only where the remainder is still one rectangle: 0,0,10,10 less 0,0,10,4 gives 0,4,10,10,
// but a hole or a corner leaves a whole. If b covers a, the first branch moves top to bottom and
// the result is empty.
BOOL SubtractRect(LPRECT dest, LPCRECT a, LPCRECT b) {
  RECT r = *a;
  RECT cut;
  if (IntersectRect(&cut, a, b)) {
    bool fullWidth = cut.left <= a->left && cut.right >= a->right;
    bool fullHeight = cut.top <= a->top && cut.bottom >= a->bottom;
    if (fullWidth && cut.top <= a->top) r.top = cut.bottom;
    else if (fullWidth && cut.bottom >= a->bottom) r.bottom = cut.top;
    else if (fullHeight && cut.left <= a->left) r.left = cut.right;
    else if (fullHeight && cut.right >= a->right) r.right = cut.left;
  }
  if (IsRectEmpty(&r)) {
    SetRectEmpty(dest);
    return FALSE;
  }
  *dest = r;
  return TRUE;
}
// Compares coordinates only, so two empty rectangles at different places are not equal.
BOOL EqualRect(LPCRECT a, LPCRECT b) {
  return a->left == b->left && a->top == b->top && a->right == b->right && a->bottom == b->bottom;
}
