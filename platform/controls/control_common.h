// Shared plumbing of the control classes: per-window state kept in the
// window's extra bytes, notifications to the parent, colours from the
// parent's WM_CTLCOLOR, fonts and the painting helpers of the look.
#pragma once

#include <string>

#include "controls/dialog_link.h"
#include "winapi/dialogs.h"
#include "winapi/gdi.h"
#include "winapi/user.h"

namespace zt::ctl {

// Every control class reserves one pointer of extra bytes for its state.
constexpr int kControlExtraBytes = (int)sizeof(LONG_PTR);

template <typename T>
T* StateOf(HWND hwnd) {
  return reinterpret_cast<T*>(GetWindowLong(hwnd, 0));
}
template <typename T>
void SetStateOf(HWND hwnd, T* state) {
  SetWindowLong(hwnd, 0, reinterpret_cast<LONG_PTR>(state));
}

// The window procedure of a control class around its handler: the state
// is made on WM_NCCREATE and deleted on WM_NCDESTROY; messages before the
// state exists or after it is gone go to DefWindowProc.
template <typename T>
LRESULT RunControl(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                   LRESULT (*handle)(HWND, T&, UINT, WPARAM, LPARAM)) {
  if (message == WM_NCCREATE) SetStateOf(hwnd, new T());
  auto* state = StateOf<T>(hwnd);
  if (message == WM_NCDESTROY) {
    delete state;
    SetStateOf<T>(hwnd, nullptr);
    return DefWindowProc(hwnd, message, wParam, lParam);
  }
  if (!state) return DefWindowProc(hwnd, message, wParam, lParam);
  return handle(hwnd, *state, message, wParam, lParam);
}

DWORD StyleOf(HWND hwnd);
std::string WindowTextOf(HWND hwnd);

// WM_COMMAND to the parent: wParam id, lParam MAKELPARAM(control, code).
void NotifyParent(HWND control, int code);
// Asks the parent for the control's colours (WM_CTLCOLOR); falls back to
// the default colours when the parent does not answer with a brush.
HBRUSH ControlColours(HWND control, HDC dc, int type);
// The default answer to WM_CTLCOLOR for a dialog or a plain window.
HBRUSH DefaultControlColours(HWND dialog, HDC dc, int type);
// A cached solid brush of a system colour (rebuilt when the colour
// changes); never delete it.
HBRUSH SysBrush(int colourIndex);
// Deletes the cached brushes (the system colours changed).
void ForgetSysBrushes();

// Font handling common to all controls: null means the system font.
HFONT SelectControlFont(HDC dc, HFONT font);
// The height of a line of text in `font` on the control (16 when the font
// tells none).
int FontLineHeight(HWND control, HFONT font);

// Answers WM_PAINT: `paint(dc)` between BeginPaint and EndPaint.
template <typename PaintFn>
LRESULT PaintClient(HWND hwnd, PaintFn paint) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  paint(dc);
  EndPaint(hwnd, &ps);
  return 0;
}

// Painting helpers.
void FillSolid(HDC dc, const RECT& rect, COLORREF colour);
void DrawLine(HDC dc, int x1, int y1, int x2, int y2, COLORREF colour);
// Highlight on top and left, shadow on bottom and right (raised), or the
// other way round (sunken), `width` pixels.
void DrawEdge3D(HDC dc, const RECT& rect, bool raised, int width);
// The frame of a bordered edit or list control. The window manager draws
// WS_BORDER as a black line; in the 3-D look the control draws that line
// sunken (WM_NCPAINT) and a second, inner line inside its client area.
bool PaintSunkenFrame(HWND control);
int InnerBorderWidth(HWND control);
// Draws the inner line (if any); returns the rectangle inside it.
RECT DrawInnerBorder(HWND control, HDC dc, const RECT& client);
// Text with & mnemonics: the & is dropped and the next letter underlined
// (unless SS_NOPREFIX-like `noPrefix`).
void DrawMnemonicText(HDC dc, const std::string& text, RECT rect, UINT format, bool noPrefix);
// Disabled text in the 3.1 manner: grey text.
COLORREF DisabledTextColour();

// Registers a global class whose windows keep one pointer of extra
// bytes; returns false when it fails.
bool RegisterControlClass(LPCSTR name, WNDPROC proc, UINT style, HCURSOR cursor);

// Window procedures of the control classes.
LRESULT CALLBACK ButtonProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK StaticProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK EditProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK ListBoxProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK ComboBoxProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK ComboListProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK ScrollBarProc(HWND, UINT, WPARAM, LPARAM);

// Class name of the drop-down list window of a combo box.
inline constexpr char kComboListClass[] = "ComboLBox";

}  // namespace zt::ctl
