/*
 * Supplies what the control classes share: window style and text, notifications, colours, fonts,
 * edges and class registration. Painting starts with ControlColours, which asks the parent and
 * falls back on DefaultControlColours; that sets the DC's colours and returns a brush from the
 * shared cache, which SysBrush fills and ForgetSysBrushes empties. The frame helpers hinge on
 * InnerBorderWidth, so the sunken outer frame and the inner line appear under the same condition.
 * The 3-D look is asked through the dialog link, which therefore has to be set before controls
 * paint.
 */
#include "controls/control_common.h"

#include <array>

#include "controls/dialog_link.h"

namespace zt::ctl {
namespace {

struct CachedBrush {
  HBRUSH brush = nullptr;
  COLORREF colour = 0;
};
std::array<CachedBrush, ZT_COLOR_COUNT> brushes;

}  // namespace

DWORD StyleOf(HWND hwnd) {
  return static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE));
}

std::string WindowTextOf(HWND hwnd) {
  int length = GetWindowTextLength(hwnd);
  std::string text(static_cast<size_t>(length) + 1, '\0');
  int got = GetWindowText(hwnd, text.data(), length + 1);
  // Cut to what was really copied, which drops the terminator and gives an empty string when the
  // call fails.
  text.resize(static_cast<size_t>(got > 0 ? got : 0));
  return text;
}

void NotifyParent(HWND control, int code) {
  HWND parent = GetParent(control);
  if (!parent) return;
  SendMessage(parent, WM_COMMAND, static_cast<WPARAM>(GetWindowWord(control, GWW_ID)),
              MAKELPARAM(HandleValue(control), static_cast<WORD>(code)));
}

HBRUSH SysBrush(int index) {
  if (index < 0 || index >= ZT_COLOR_COUNT) index = COLOR_WINDOW;
  CachedBrush& cached = brushes[static_cast<size_t>(index)];
  COLORREF colour = GetSysColor(index);
  // A cached brush is reused only while its colour is still current and its handle still names a
  // brush; a stale handle is dropped without being deleted.
  if (cached.brush && (cached.colour != colour || GetObjectType(cached.brush) != OBJ_BRUSH)) {
    if (GetObjectType(cached.brush) == OBJ_BRUSH) DeleteObject(cached.brush);
    cached.brush = nullptr;
  }
  if (!cached.brush) {
    cached.brush = CreateSolidBrush(colour);
    cached.colour = colour;
  }
  return cached.brush;
}

HBRUSH DefaultControlColours(HWND dialog, HDC dc, int type) {
  bool threeD = dialog && HasThreeDLook(dialog);
  int back = COLOR_WINDOW;
  int text = COLOR_WINDOWTEXT;
  switch (type) {
    case CTLCOLOR_SCROLLBAR:
      SetBkColor(dc, GetSysColor(COLOR_WINDOW));
      SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
      return SysBrush(COLOR_SCROLLBAR);
    // Fields and lists keep the window colours even in the 3-D look.
    case CTLCOLOR_EDIT:
    case CTLCOLOR_LISTBOX: break;
    default:
      // Dialog faces, labels and check boxes: white in the plain look,
      // button face in the 3-D look.
      if (threeD) {
        back = COLOR_BTNFACE;
        text = COLOR_BTNTEXT;
      }
      break;
  }
  SetBkColor(dc, GetSysColor(back));
  SetTextColor(dc, GetSysColor(text));
  return SysBrush(back);
}

HBRUSH ControlColours(HWND control, HDC dc, int type) {
  HWND parent = GetParent(control);
  if (!parent) return DefaultControlColours(nullptr, dc, type);
  auto brush = reinterpret_cast<HBRUSH>(SendMessage(
      parent, WM_CTLCOLOR, reinterpret_cast<WPARAM>(dc), MAKELPARAM(HandleValue(control), type)));
  // The parent's answer is checked for being a real brush, so a zero or other value from its
  // handler ends in the defaults.
  if (!brush || GetObjectType(brush) != OBJ_BRUSH) brush = DefaultControlColours(parent, dc, type);
  return brush;
}

HFONT SelectControlFont(HDC dc, HFONT font) {
  // Returns the font that was selected before, which the caller has to select back.
  return static_cast<HFONT>(
      SelectObject(dc, font ? static_cast<HGDIOBJ>(font) : GetStockObject(SYSTEM_FONT)));
}

int FontLineHeight(HWND control, HFONT font) {
  HDC dc = GetDC(control);
  HFONT old = SelectControlFont(dc, font);
  TEXTMETRIC tm{};
  GetTextMetrics(dc, &tm);
  SelectObject(dc, old);
  ReleaseDC(control, dc);
  return tm.tmHeight > 0 ? tm.tmHeight : 16;
}

void FillSolid(HDC dc, const RECT& rect, COLORREF colour) {
  HBRUSH brush = CreateSolidBrush(colour);
  FillRect(dc, &rect, brush);
  DeleteObject(brush);
}

void DrawLine(HDC dc, int x1, int y1, int x2, int y2, COLORREF colour) {
  HPEN pen = CreatePen(PS_SOLID, 1, colour);
  HGDIOBJ old = SelectObject(dc, pen);
  MoveTo(dc, x1, y1);
  LineTo(dc, x2, y2);
  SelectObject(dc, old);
  DeleteObject(pen);
}

void DrawEdge3D(HDC dc, const RECT& rect, bool raised, int width) {
  COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT);
  COLORREF dark = GetSysColor(COLOR_BTNSHADOW);
  COLORREF topLeft = raised ? light : dark;
  COLORREF bottomRight = raised ? dark : light;
  for (int i = 0; i < width; ++i) {
    RECT r{rect.left + i, rect.top + i, rect.right - i, rect.bottom - i};
    // Each pass draws a ring one pixel further in; the loop stops when less than 2 pixels remain
    // in either direction. The top and left strips end one pixel short, so the top-right and
    // bottom-left corners take the colour of the bottom and right.
    if (r.right - r.left < 2 || r.bottom - r.top < 2) break;
    FillSolid(dc, RECT{r.left, r.top, r.right - 1, r.top + 1}, topLeft);
    FillSolid(dc, RECT{r.left, r.top, r.left + 1, r.bottom - 1}, topLeft);
    FillSolid(dc, RECT{r.left, r.bottom - 1, r.right, r.bottom}, bottomRight);
    FillSolid(dc, RECT{r.right - 1, r.top, r.right, r.bottom}, bottomRight);
  }
}

int InnerBorderWidth(HWND control) {
  return (StyleOf(control) & WS_BORDER) && HasThreeDLook(control) ? 1 : 0;
}

bool PaintSunkenFrame(HWND control) {
  if (!InnerBorderWidth(control)) return false;
  HDC dc = GetWindowDC(control);
  // Still true without a DC: the caller would otherwise let DefWindowProc draw the plain black
  // line.
  if (!dc) return true;
  RECT r;
  GetWindowRect(control, &r);
  // A window DC starts at the window's own corner, so the screen rectangle is moved to 0, 0.
  OffsetRect(&r, -r.left, -r.top);
  DrawEdge3D(dc, r, false, 1);
  ReleaseDC(control, dc);
  return true;
}

RECT DrawInnerBorder(HWND control, HDC dc, const RECT& client) {
  if (!InnerBorderWidth(control)) return client;
  const RECT& r = client;
  FillSolid(dc, RECT{r.left, r.top, r.right, r.top + 1}, GetSysColor(COLOR_WINDOWFRAME));
  FillSolid(dc, RECT{r.left, r.top, r.left + 1, r.bottom}, GetSysColor(COLOR_WINDOWFRAME));
  FillSolid(dc, RECT{r.left + 1, r.bottom - 1, r.right, r.bottom}, GetSysColor(COLOR_BTNFACE));
  FillSolid(dc, RECT{r.right - 1, r.top + 1, r.right, r.bottom}, GetSysColor(COLOR_BTNFACE));
  return RECT{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
}

void DrawMnemonicText(HDC dc, const std::string& text, RECT rect, UINT format, bool noPrefix) {
  DrawText(dc, text.c_str(), static_cast<int>(text.size()), &rect,
           format | (noPrefix ? DT_NOPREFIX : 0));
}

COLORREF DisabledTextColour() {
  return GetSysColor(COLOR_GRAYTEXT);
}

bool RegisterControlClass(LPCSTR name, WNDPROC proc, UINT style, HCURSOR cursor) {
  WNDCLASS existing{};
  if (GetClassInfo(nullptr, name, &existing)) return true;
  WNDCLASS wc{};
  wc.style = style | CS_GLOBALCLASS;
  wc.lpfnWndProc = proc;
  // Room for the state pointer that RunControl stores at offset 0.
  wc.cbWndExtra = kControlExtraBytes;
  wc.hCursor = cursor;
  wc.lpszClassName = name;
  return RegisterClass(&wc) != 0;
}

void ForgetSysBrushes() {
  for (CachedBrush& cached : brushes) {
    if (cached.brush && GetObjectType(cached.brush) == OBJ_BRUSH) DeleteObject(cached.brush);
    // The next SysBrush call makes a new brush; handles handed out before are dead by then.
    cached.brush = nullptr;
  }
}

}  // namespace zt::ctl
