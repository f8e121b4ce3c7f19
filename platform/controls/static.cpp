// The STATIC class: text, icons, frames and filled rectangles.
#include "controls/control_common.h"

namespace zt::ctl {
namespace {

// Shows a label, icon, frame or filled rectangle, chosen by the window's style each time it
// paints. StaticProc has Handle run on this state; Handle stores the font and icon and invalidates
// the window, and Paint then picks the drawing from Kind. Neither handle is destroyed here, so a
// font or icon passed in stays the sender's to free.
struct Static {
  HFONT font = nullptr;
  HICON icon = nullptr;
};

// Keeps the low four style bits, which select the kind: a style of 0x82 (SS_NOPREFIX with
// SS_RIGHT) gives 2, SS_RIGHT.
UINT Kind(HWND hwnd) {
  return StyleOf(hwnd) & 0x1F & ~0x10u;
}

COLORREF FrameColour(HWND hwnd, UINT kind) {
  switch (kind) {
    case SS_BLACKRECT:
    case SS_BLACKFRAME: return GetSysColor(COLOR_WINDOWFRAME);
    case SS_GRAYRECT:
    case SS_GRAYFRAME: return GetSysColor(HasThreeDLook(hwnd) ? COLOR_BTNSHADOW : COLOR_BACKGROUND);
    // Reached by the white rectangle and frame, the kinds left over from the callers in Paint.
    default: return GetSysColor(HasThreeDLook(hwnd) ? COLOR_BTNHIGHLIGHT : COLOR_WINDOW);
  }
}

void PaintText(HWND hwnd, Static& s, HDC dc, const RECT& client, UINT kind) {
  HBRUSH back = ControlColours(hwnd, dc, CTLCOLOR_STATIC);
  FillRect(dc, &client, back);
  HFONT oldFont = SelectControlFont(dc, s.font);
  UINT format = DT_WORDBREAK | DT_EXPANDTABS;
  if (kind == SS_CENTER) format |= DT_CENTER;
  if (kind == SS_RIGHT) format |= DT_RIGHT;
  // Assigned rather than added, so that word wrapping is dropped for the single-line kinds.
  if (kind == SS_SIMPLE || kind == SS_LEFTNOWORDWRAP) format = DT_SINGLELINE | DT_EXPANDTABS;
  SetBkMode(dc, TRANSPARENT);
  // Comes after ControlColours, so a text colour chosen there does not replace the disabled one.
  if (!IsWindowEnabled(hwnd)) SetTextColor(dc, DisabledTextColour());
  DrawMnemonicText(dc, WindowTextOf(hwnd), client, format, (StyleOf(hwnd) & SS_NOPREFIX) != 0);
  // The control's font must not stay selected in a device context that is about to be given back.
  SelectObject(dc, oldFont);
}

void Paint(HWND hwnd, Static& s, HDC dc) {
  RECT client;
  GetClientRect(hwnd, &client);
  UINT kind = Kind(hwnd);
  switch (kind) {
    case SS_ICON:
      FillRect(dc, &client, ControlColours(hwnd, dc, CTLCOLOR_STATIC));
      if (s.icon) DrawIcon(dc, 0, 0, s.icon);
      break;
    case SS_BLACKRECT:
    case SS_GRAYRECT:
    case SS_WHITERECT: FillSolid(dc, client, FrameColour(hwnd, kind)); break;
    case SS_BLACKFRAME:
    case SS_GRAYFRAME:
    case SS_WHITEFRAME: {
      HBRUSH brush = CreateSolidBrush(FrameColour(hwnd, kind));
      FrameRect(dc, &client, brush);
      DeleteObject(brush);
      break;
    }
    // Left, centred, right, simple and unwrapped text, and also any kind without a case above.
    default: PaintText(hwnd, s, dc, client, kind); break;
  }
}

bool IsFrame(UINT kind) {
  return kind == SS_BLACKFRAME || kind == SS_GRAYFRAME || kind == SS_WHITEFRAME;
}

// A frame draws only its outline; inside it the parent's own painting
// shows (a dialog's picture framed by a static, say).
void MakeTransparent(HWND hwnd) {
  // Adds the bit to the extended style already there, so the other bits survive.
  SetWindowLong(hwnd, GWL_EXSTYLE, GetWindowLong(hwnd, GWL_EXSTYLE) | WS_EX_TRANSPARENT);
}

// An icon static takes the icon named by its text and the icon's size.
void LoadNamedIcon(HWND hwnd, Static& s, const CREATESTRUCT* cs) {
  // Without a name the control starts empty and can get its icon later through STM_SETICON.
  if (!cs || !cs->lpszName || !cs->lpszName[0]) return;
  s.icon = LoadIcon(cs->hInstance, cs->lpszName);
  // If loading fails, the window keeps the size it was created with.
  if (s.icon)
    SetWindowPos(hwnd, nullptr, 0, 0, GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON),
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

LRESULT Handle(HWND hwnd, Static& s, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      if (Kind(hwnd) == SS_ICON) LoadNamedIcon(hwnd, s, reinterpret_cast<CREATESTRUCT*>(lParam));
      if (IsFrame(Kind(hwnd))) MakeTransparent(hwnd);
      return 0;
    case WM_GETDLGCODE: return DLGC_STATIC;
    // Lets mouse input pass to the window beneath, so a label does not block clicks.
    case WM_NCHITTEST: return HTTRANSPARENT;
    case WM_PAINT: return PaintClient(hwnd, [&](HDC dc) { Paint(hwnd, s, dc); });
    // Paint fills its own background; for frames, the inside has to stay as the parent painted it.
    case WM_ERASEBKGND: return 1;
    case WM_SETFONT:
      s.font = reinterpret_cast<HFONT>(wParam);
      if (LOWORD(lParam)) InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(s.font);
    case WM_SETTEXT: {
      // The default procedure stores the new text, which PaintText reads back when the window
      // repaints.
      LRESULT r = DefWindowProc(hwnd, message, wParam, lParam);
      // An icon static does not draw its text, so a change needs no repaint.
      if (Kind(hwnd) != SS_ICON) InvalidateRect(hwnd, nullptr, TRUE);
      return r;
    }
    case WM_ENABLE: InvalidateRect(hwnd, nullptr, TRUE); return 0;
    case STM_SETICON: {
      HICON old = s.icon;
      s.icon = reinterpret_cast<HICON>(wParam);
      InvalidateRect(hwnd, nullptr, TRUE);
      // The previous icon goes back to the caller, who decides whether to destroy it.
      return reinterpret_cast<LRESULT>(old);
    }
    case STM_GETICON: return reinterpret_cast<LRESULT>(s.icon);
    default: return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

}  // namespace

LRESULT CALLBACK StaticProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return RunControl<Static>(hwnd, message, wParam, lParam, Handle);
}

}  // namespace zt::ctl
