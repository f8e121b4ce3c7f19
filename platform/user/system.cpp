// System metrics, system colours, cursors and the message beep.
#include "user/user_state.h"

namespace zt::user {
namespace {

// Gives the fixed window metrics, holds the system colours with a brush cached per colour, and
// turns cursor handles into display shapes. A cursor handle is just its resource number:
// LoadCursor makes one after checking the number against the table, and ShapeOf reads it back.
// Colours and brushes share the State, so a colour change drops the cached brushes before it tells
// the windows; a brush asked for while they repaint is then made from the new colour.
struct CursorName {
  uintptr_t id;
  CursorShape shape;
};

constexpr CursorName kCursors[] = {
    {32512, CursorShape::Arrow},   {32513, CursorShape::IBeam},    {32514, CursorShape::Wait},
    {32515, CursorShape::Cross},   {32516, CursorShape::Arrow},    {32640, CursorShape::SizeAll},
    {32641, CursorShape::SizeAll}, {32642, CursorShape::SizeNWSE}, {32643, CursorShape::SizeNESW},
    {32644, CursorShape::SizeWE},  {32645, CursorShape::SizeNS},
};

// A handle outside the table, null included, shows the arrow, so a null cursor does not hide the
// pointer.
CursorShape ShapeOf(HCURSOR cursor) {
  for (const CursorName& c : kCursors)
    if (HandleValue(cursor) == c.id) return c.shape;
  return CursorShape::Arrow;
}

HCURSOR SystemCursor(LPCSTR name) {
  return LoadCursor(nullptr, name);
}

}  // namespace

// The cache owns the brush: a caller must not delete it, nor keep it past RebuildColourBrushes. An
// index out of range gets the window colour's brush, while GetSysColor answers 0 for it.
HBRUSH SysColourBrush(int index) {
  State& s = UserState();
  if (index < 0 || index >= ZT_COLOR_COUNT) index = COLOR_WINDOW;
  if (!s.colourBrushes[static_cast<size_t>(index)])
    s.colourBrushes[static_cast<size_t>(index)] =
        CreateSolidBrush(s.colours[static_cast<size_t>(index)]);
  return s.colourBrushes[static_cast<size_t>(index)];
}

void RebuildColourBrushes() {
  for (HBRUSH& brush : UserState().colourBrushes) {
    if (brush) DeleteObject(brush);
    // Without the null, SysColourBrush would hand out the deleted brush instead of making a new
    // one.
    brush = nullptr;
  }
}

HCURSOR SystemCursorForHit(LRESULT hit) {
  switch (hit) {
    case HTLEFT:
    case HTRIGHT: return SystemCursor(IDC_SIZEWE);
    case HTTOP:
    case HTBOTTOM: return SystemCursor(IDC_SIZENS);
    case HTTOPLEFT:
    case HTBOTTOMRIGHT: return SystemCursor(IDC_SIZENWSE);
    case HTTOPRIGHT:
    case HTBOTTOMLEFT: return SystemCursor(IDC_SIZENESW);
    default: return SystemCursor(IDC_ARROW);
  }
}

}  // namespace zt::user

using namespace zt::user;

int GetSystemMetrics(int index) {
  switch (index) {
    case SM_CXSCREEN:
    case SM_CXFULLSCREEN: return DisplayBackend().ScreenWidth();
    case SM_CYSCREEN: return DisplayBackend().ScreenHeight();
    // On a screen 768 high this gives 748; the full-screen width above loses nothing.
    case SM_CYFULLSCREEN: return DisplayBackend().ScreenHeight() - GetSystemMetrics(SM_CYCAPTION);
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
    case SM_CYVSCROLL:
    case SM_CXHSCROLL:
    case SM_CYVTHUMB:
    case SM_CXHTHUMB: return 17;
    case SM_CYCAPTION: return 20;
    case SM_CXBORDER:
    case SM_CYBORDER: return 1;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME: return 4;
    case SM_CXFRAME:
    case SM_CYFRAME: return 4;
    case SM_CXICON:
    case SM_CYICON:
    case SM_CXCURSOR:
    case SM_CYCURSOR: return 32;
    case SM_CYMENU: return 18;
    case SM_MOUSEPRESENT: return 1;
    case SM_CXMIN: return 100;
    case SM_CYMIN: return 28;
    case SM_CXSIZE:
    case SM_CYSIZE: return 18;
    case SM_CXMINTRACK: return 100;
    case SM_CYMINTRACK: return 28;
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK: return 4;
    case SM_CXICONSPACING: return 64;
    case SM_CYICONSPACING: return 64;
    default: return 0;
  }
}

COLORREF GetSysColor(int index) {
  if (index < 0 || index >= ZT_COLOR_COUNT) return 0;
  return UserState().colours[static_cast<size_t>(index)];
}

void SetSysColors(int count, const int* indexes, const COLORREF* colours) {
  State& s = UserState();
  for (int i = 0; i < count; ++i)
    if (indexes[i] >= 0 && indexes[i] < ZT_COLOR_COUNT)
      s.colours[static_cast<size_t>(indexes[i])] = colours[i] & 0x00FFFFFF;
  RebuildColourBrushes();
  // A copy, because a window procedure may create or destroy windows during the sends and so
  // change the z-order.
  std::vector<HWND> tops = s.zorder;
  for (HWND h : tops)
    if (Find(h)) SendMessage(h, WM_SYSCOLORCHANGE, 0, 0);
  // A second pass, so that the surviving windows have all had the message before the first is
  // marked for repainting.
  for (HWND h : tops)
    if (Window* w = Find(h)) {
      RedrawWindow(h, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME);
      std::vector<HWND> children = w->children;
      for (HWND c : children) RedrawWindow(c, nullptr, nullptr, RDW_FRAME);
    }
}

HCURSOR LoadCursor(HINSTANCE instance, LPCSTR name) {
  if (instance || !IS_INTRESOURCE(name)) return nullptr;
  uintptr_t id = reinterpret_cast<uintptr_t>(name);
  for (const CursorName& c : kCursors)
    if (c.id == id) return HandleFromValue<HCURSOR>(id);
  return nullptr;
}

HCURSOR SetCursor(HCURSOR cursor) {
  State& s = UserState();
  HCURSOR old = s.cursor;
  s.cursor = cursor;
  zt::SurfaceId surface = s.cursorSurface;
  // While the mouse is captured, the capturing window's top-level surface takes the cursor,
  // wherever the pointer was last seen.
  if (Window* c = Find(s.capture)) surface = TopLevelOf(c)->surface->id;
  // The surface may be unknown or gone; the new cursor is recorded above all the same.
  if (surface && Find(ToHwnd(surface))) DisplayBackend().SetCursor(surface, ShapeOf(cursor));
  return old;
}

HCURSOR GetCursor(void) {
  return UserState().cursor;
}

void MessageBeep(UINT type) {
  State& s = UserState();
  if (s.beep) s.beep(type);
  else DisplayBackend().Bell();
}
