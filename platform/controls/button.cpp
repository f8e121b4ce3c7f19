// The BUTTON class: push buttons, check boxes, radio buttons, group boxes
// and owner-drawn buttons.
#include <memory>

#include "controls/control_common.h"

namespace zt::ctl {
namespace {

// State of one button. The painters read it and Handle changes it; pushed goes through SetPushed
// so that the screen follows. The font is only borrowed from the sender of WM_SETFONT and is not
// deleted here.
struct Button {
  UINT check = BST_UNCHECKED;
  bool pushed = false;
  bool focus = false;
  HFONT font = nullptr;
};

// The low four bits hold one number, not separate flags, so kinds are compared for equality and
// never tested bit by bit.
UINT Kind(HWND hwnd) {
  return StyleOf(hwnd) & 0x0F;
}

bool IsCheck(UINT kind) {
  return kind == BS_CHECKBOX || kind == BS_AUTOCHECKBOX || kind == BS_3STATE ||
         kind == BS_AUTO3STATE;
}
bool IsRadio(UINT kind) {
  return kind == BS_RADIOBUTTON || kind == BS_AUTORADIOBUTTON;
}

// The parent does the drawing. SendMessage returns only when it has finished, so the structure can
// live on this stack.
void SendDrawItem(HWND hwnd, Button& b, HDC dc, UINT action) {
  DRAWITEMSTRUCT dis{};
  dis.CtlType = ODT_BUTTON;
  dis.CtlID = GetWindowWord(hwnd, GWW_ID);
  dis.itemID = 0;
  dis.itemAction = action;
  dis.itemState = (b.pushed ? ODS_SELECTED : 0) | (b.focus ? ODS_FOCUS : 0) |
                  (IsWindowEnabled(hwnd) ? 0 : ODS_DISABLED);
  dis.hwndItem = hwnd;
  dis.hDC = dc;
  GetClientRect(hwnd, &dis.rcItem);
  HWND parent = GetParent(hwnd);
  if (parent) SendMessage(parent, WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
}

// A push button in the 3.1 manner: a black outline with cut corners
// (doubled for the default button), a raised face that sinks when pushed.
void PaintPush(HWND hwnd, Button& b, HDC dc, const RECT& client, const std::string& text) {
  FillRect(dc, &client, ControlColours(hwnd, dc, CTLCOLOR_BTN));
  bool isDefault = Kind(hwnd) == BS_DEFPUSHBUTTON;
  COLORREF frame = GetSysColor(COLOR_WINDOWFRAME);
  RECT r = client;
  DrawLine(dc, r.left + 1, r.top, r.right - 1, r.top, frame);
  DrawLine(dc, r.left + 1, r.bottom - 1, r.right - 1, r.bottom - 1, frame);
  DrawLine(dc, r.left, r.top + 1, r.left, r.bottom - 1, frame);
  DrawLine(dc, r.right - 1, r.top + 1, r.right - 1, r.bottom - 1, frame);
  InflateRect(&r, -1, -1);
  // The second frame takes another pixel from each side: in a 60 by 20 client the face runs from 2
  // to 58 and 2 to 18, instead of 1 to 59 and 1 to 19.
  if (isDefault) {
    FrameRect(dc, &r, SysBrush(COLOR_WINDOWFRAME));
    InflateRect(&r, -1, -1);
  }
  FillRect(dc, &r, SysBrush(COLOR_BTNFACE));
  int shift = 0;
  if (b.pushed) {
    DrawLine(dc, r.left, r.top, r.right, r.top, GetSysColor(COLOR_BTNSHADOW));
    DrawLine(dc, r.left, r.top, r.left, r.bottom, GetSysColor(COLOR_BTNSHADOW));
    // The caption moves one pixel right and down with the sunken face; the focus rectangle follows
    // because it is worked out from textRect.
    shift = 1;
  } else {
    DrawEdge3D(dc, r, true, 2);
  }
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, IsWindowEnabled(hwnd) ? GetSysColor(COLOR_BTNTEXT) : DisabledTextColour());
  RECT textRect = r;
  OffsetRect(&textRect, shift, shift);
  DrawMnemonicText(dc, text, textRect, DT_CENTER | DT_VCENTER | DT_SINGLELINE, false);
  if (b.focus) {
    RECT calc{0, 0, 0, 0};
    DrawText(dc, text.c_str(), -1, &calc, DT_CALCRECT | DT_SINGLELINE);
    int w = calc.right - calc.left, h = calc.bottom - calc.top;
    int cx = (textRect.left + textRect.right) / 2, cy = (textRect.top + textRect.bottom) / 2;
    // Adding the full w after subtracting w / 2 keeps the odd pixel. Text 30 by 13 centred on (30,
    // 10) gives 13, 3, 47, 18. The text is measured unbounded, so the next line cuts the result to
    // the face.
    RECT focusRect{cx - w / 2 - 2, cy - h / 2 - 1, cx - w / 2 + w + 2, cy - h / 2 + h + 1};
    IntersectRect(&focusRect, &focusRect, &r);
    DrawFocusRect(dc, &focusRect);
  }
}

void PaintMark(HWND hwnd, Button& b, HDC dc, const RECT& box) {
  UINT kind = Kind(hwnd);
  HBRUSH white = SysBrush(COLOR_WINDOW);
  HGDIOBJ oldPen = SelectObject(dc, GetStockObject(BLACK_PEN));
  // While pushed, the mark's inside takes the face colour, which shows the press before the check
  // state changes.
  HGDIOBJ oldBrush = SelectObject(dc, b.pushed ? SysBrush(COLOR_BTNFACE) : white);
  if (IsRadio(kind)) {
    Ellipse(dc, box.left, box.top, box.right, box.bottom);
    if (b.check) {
      SelectObject(dc, GetStockObject(BLACK_BRUSH));
      Ellipse(dc, box.left + 3, box.top + 3, box.right - 3, box.bottom - 3);
    }
  } else {
    Rectangle(dc, box.left, box.top, box.right, box.bottom);
    if (b.check == BST_CHECKED) {
      COLORREF ink = GetSysColor(COLOR_WINDOWTEXT);
      DrawLine(dc, box.left + 1, box.top + 1, box.right - 1, box.bottom - 1, ink);
      DrawLine(dc, box.right - 2, box.top + 1, box.left, box.bottom - 1, ink);
    } else if (b.check == BST_INDETERMINATE) {
      RECT inner{box.left + 2, box.top + 2, box.right - 2, box.bottom - 2};
      FillRect(dc, &inner, SysBrush(COLOR_BTNSHADOW));
    }
  }
  // Put back what the DC held on entry: the caller goes on drawing with it, and Paint restores
  // only the font.
  SelectObject(dc, oldBrush);
  SelectObject(dc, oldPen);
}

void PaintCheckOrRadio(HWND hwnd, Button& b, HDC dc, const RECT& client, const std::string& text) {
  HBRUSH back = ControlColours(hwnd, dc, CTLCOLOR_BTN);
  FillRect(dc, &client, back);
  TEXTMETRIC tm{};
  GetTextMetrics(dc, &tm);
  // The mark follows the font height up to 13 pixels: a height of 10 gives 10, and 16 gives 13. If
  // the metrics call fails, tmHeight stays zero and 12 is used.
  int size = tm.tmHeight > 0 ? (tm.tmHeight < 13 ? tm.tmHeight : 13) : 12;
  bool leftText = (StyleOf(hwnd) & BS_LEFTTEXT) != 0;
  int top = (client.top + client.bottom - size) / 2;
  // The right edge is a placeholder until the left one is known. With left text, a client 100 wide
  // and a 13 pixel mark, the box covers 87 to 100 and the text ends at 83.
  RECT box{leftText ? client.right - size : client.left, top, 0, top + size};
  box.right = box.left + size;
  PaintMark(hwnd, b, dc, box);
  RECT textRect = client;
  if (leftText) textRect.right = box.left - 4;
  else textRect.left = box.right + 4;
  SetBkMode(dc, TRANSPARENT);
  if (!IsWindowEnabled(hwnd)) SetTextColor(dc, DisabledTextColour());
  DrawMnemonicText(dc, text, textRect, DT_LEFT | DT_VCENTER | DT_SINGLELINE, false);
  if (b.focus) {
    RECT calc{0, 0, 0, 0};
    DrawText(dc, text.c_str(), -1, &calc, DT_CALCRECT | DT_SINGLELINE);
    int h = calc.bottom - calc.top;
    int y = (textRect.top + textRect.bottom - h) / 2;
    RECT focusRect{textRect.left - 1, y - 1, textRect.left + (calc.right - calc.left) + 1,
                   y + h + 1};
    IntersectRect(&focusRect, &focusRect, &client);
    DrawFocusRect(dc, &focusRect);
  }
}

// The group box's area that its sibling controls do not cover (it lies
// under the controls it frames): the group box paints the background there.
void FillAroundSiblings(HWND hwnd, HDC dc, const RECT& client, HBRUSH back) {
  int saved = SaveDC(dc);
  RECT mine;
  GetWindowRect(hwnd, &mine);
  HWND parent = GetParent(hwnd);
  for (HWND c = parent ? GetWindow(parent, GW_CHILD) : nullptr; c; c = GetWindow(c, GW_HWNDNEXT)) {
    // Hidden siblings are not cut out, so the background is painted where they stand.
    if (c == hwnd || !IsWindowVisible(c)) continue;
    RECT r, overlap;
    GetWindowRect(c, &r);
    if (!IntersectRect(&overlap, &r, &mine)) continue;
    // Both rectangles are in screen coordinates; subtracting the group box's corner makes them
    // relative to it. A sibling at (120, 80) over a group box at (100, 50) is cut out from (20,
    // 30). This matches client coordinates as long as the window has no border of its own.
    ExcludeClipRect(dc, r.left - mine.left, r.top - mine.top, r.right - mine.left,
                    r.bottom - mine.top);
  }
  FillRect(dc, &client, back);
  // Drops the cut-outs again; otherwise the frame and caption drawn next would be clipped by the
  // siblings too.
  RestoreDC(dc, saved);
}

void PaintGroup(HWND hwnd, HDC dc, const RECT& client, const std::string& text) {
  HBRUSH back = ControlColours(hwnd, dc, CTLCOLOR_BTN);
  FillAroundSiblings(hwnd, dc, client, back);
  TEXTMETRIC tm{};
  GetTextMetrics(dc, &tm);
  // The top line runs through the middle of the caption's height; the label filled later breaks
  // it.
  int lineY = client.top + tm.tmHeight / 2;
  RECT frame{client.left, lineY, client.right, client.bottom};
  if (HasThreeDLook(hwnd)) {
    RECT outer{frame.left, frame.top, frame.right - 1, frame.bottom - 1};
    FrameRect(dc, &outer, SysBrush(COLOR_BTNSHADOW));
    RECT inner{frame.left + 1, frame.top + 1, frame.right, frame.bottom};
    FrameRect(dc, &inner, SysBrush(COLOR_BTNHIGHLIGHT));
    // The highlight frame, one pixel lower and further right, crosses the shadow frame at two
    // corners; drawing the shadow again repairs those pixels.
    FrameRect(dc, &outer, SysBrush(COLOR_BTNSHADOW));
  } else {
    FrameRect(dc, &frame, SysBrush(COLOR_WINDOWFRAME));
  }
  if (text.empty()) return;
  RECT calc{0, 0, 0, 0};
  DrawText(dc, text.c_str(), -1, &calc, DT_CALCRECT | DT_SINGLELINE);
  // The 4 extra pixels are 2 on each side of the text. With text 40 wide in a client starting at
  // 0, the label covers 8 to 52 and the text starts at 10.
  RECT label{client.left + 8, client.top, client.left + 8 + (calc.right - calc.left) + 4,
             client.top + tm.tmHeight};
  if (label.right > client.right - 2) label.right = client.right - 2;
  FillRect(dc, &label, back);
  SetBkMode(dc, TRANSPARENT);
  if (!IsWindowEnabled(hwnd)) SetTextColor(dc, DisabledTextColour());
  label.left += 2;
  DrawMnemonicText(dc, text, label, DT_LEFT | DT_TOP | DT_SINGLELINE, false);
}

void Paint(HWND hwnd, Button& b, HDC dc, UINT action) {
  UINT kind = Kind(hwnd);
  // Owner-drawn buttons leave before the font is selected, so the parent gets the DC without it.
  if (kind == BS_OWNERDRAW) {
    SendDrawItem(hwnd, b, dc, action);
    return;
  }
  RECT client;
  GetClientRect(hwnd, &client);
  HFONT oldFont = SelectControlFont(dc, b.font);
  std::string text = WindowTextOf(hwnd);
  if (kind == BS_GROUPBOX) PaintGroup(hwnd, dc, client, text);
  else if (IsCheck(kind) || IsRadio(kind)) PaintCheckOrRadio(hwnd, b, dc, client, text);
  else PaintPush(hwnd, b, dc, client, text);
  SelectObject(dc, oldFont);
}

// Paints at once instead of waiting for WM_PAINT, so a press shows while the mouse is still down.
// The action matters only to owner-drawn buttons; the other kinds are redrawn whole.
void PaintNow(HWND hwnd, Button& b, UINT action) {
  if (!IsWindowVisible(hwnd)) return;
  HDC dc = GetDC(hwnd);
  if (!dc) return;
  Paint(hwnd, b, dc, action);
  ReleaseDC(hwnd, dc);
}

void SetPushed(HWND hwnd, Button& b, bool pushed) {
  // Mouse moves and repeated key presses arrive here many times with the same value; only a change
  // is painted.
  if (b.pushed == pushed) return;
  b.pushed = pushed;
  PaintNow(hwnd, b, ODA_SELECT);
}

// Walks the group from this button until the walk comes back to it or finds nothing. Each sibling
// gets a message rather than a direct change, so it updates and repaints its own state.
void UncheckGroupSiblings(HWND hwnd) {
  HWND parent = GetParent(hwnd);
  if (!parent) return;
  HWND c = hwnd;
  for (;;) {
    c = NextGroupItem(parent, c);
    if (!c || c == hwnd) break;
    if ((StyleOf(c) & 0x0F) == BS_AUTORADIOBUTTON) SendMessage(c, BM_SETCHECK, BST_UNCHECKED, 0);
  }
}

// The button was clicked: auto buttons change their own state, then the
// parent hears BN_CLICKED.
void Clicked(HWND hwnd, Button& b) {
  switch (Kind(hwnd)) {
    case BS_AUTOCHECKBOX:
      SendMessage(hwnd, BM_SETCHECK, b.check ? BST_UNCHECKED : BST_CHECKED, 0);
      break;
    // Steps through unchecked, checked and indeterminate: 0, 1, 2, then 0 again.
    case BS_AUTO3STATE: SendMessage(hwnd, BM_SETCHECK, (b.check + 1) % 3, 0); break;
    case BS_AUTORADIOBUTTON:
      SendMessage(hwnd, BM_SETCHECK, BST_CHECKED, 0);
      UncheckGroupSiblings(hwnd);
      break;
    default: break;
  }
  // Sent last, so a parent that asks for the check state in its handler reads the new one. The
  // handler may also destroy the window, which is why Handle does nothing with the button after
  // Clicked.
  NotifyParent(hwnd, BN_CLICKED);
}

// The right and bottom edges count as outside: in a client 60 wide, x 59 is in and 60 is out.
bool PointerInside(HWND hwnd, LPARAM lParam) {
  RECT client;
  GetClientRect(hwnd, &client);
  return PtInRect(&client, MAKEPOINT(lParam));
}

// The dialog manager uses these codes to move the default button and to treat radio buttons as a
// group. A group box answers as static text because it takes no input.
LRESULT DlgCode(HWND hwnd) {
  UINT kind = Kind(hwnd);
  if (kind == BS_DEFPUSHBUTTON) return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
  if (kind == BS_PUSHBUTTON) return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
  if (kind == BS_GROUPBOX) return DLGC_STATIC;
  if (IsRadio(kind)) return DLGC_BUTTON | DLGC_RADIOBUTTON;
  return DLGC_BUTTON;
}

LRESULT Handle(HWND hwnd, Button& b, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_GETDLGCODE: return DlgCode(hwnd);
    case WM_NCHITTEST:
      // A group box lies over its controls; the mouse goes through it.
      if (Kind(hwnd) == BS_GROUPBOX) return HTTRANSPARENT;
      return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_PAINT: return PaintClient(hwnd, [&](HDC dc) { Paint(hwnd, b, dc, ODA_DRAWENTIRE); });
    // Reports the background as erased: the painters here fill it themselves, and erasing first
    // would flicker.
    case WM_ERASEBKGND: return 1;
    case WM_SETFONT:
      b.font = reinterpret_cast<HFONT>(wParam);
      if (LOWORD(lParam)) InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(b.font);
    case WM_SETTEXT:
    case WM_ENABLE: {
      // The default handling goes first so that the new text or enabled state is stored before the
      // repaint reads it.
      LRESULT r = DefWindowProc(hwnd, message, wParam, lParam);
      InvalidateRect(hwnd, nullptr, TRUE);
      return r;
    }
    case WM_SETFOCUS:
      b.focus = true;
      PaintNow(hwnd, b, ODA_FOCUS);
      ControlGotFocus(hwnd);
      return 0;
    case WM_KILLFOCUS:
      b.focus = false;
      PaintNow(hwnd, b, ODA_FOCUS);
      // Losing the focus abandons a press under way: the button comes up without Clicked, and the
      // later button or key release finds nothing to finish.
      if (GetCapture() == hwnd) ReleaseCapture();
      SetPushed(hwnd, b, false);
      return 0;
    case WM_LBUTTONDBLCLK: {
      UINT kind = Kind(hwnd);
      // Check boxes and push buttons go on to the ordinary press below, so the second of two quick
      // clicks counts as well.
      if (IsRadio(kind) || kind == BS_OWNERDRAW) {
        NotifyParent(hwnd, BN_DOUBLECLICKED);
        return 0;
      }
      [[fallthrough]];
    }
    case WM_LBUTTONDOWN:
      if (Kind(hwnd) == BS_GROUPBOX) return 0;
      if (GetFocus() != hwnd) SetFocus(hwnd);
      // Moving the focus runs handlers in other windows, and one of them may destroy this button;
      // then it must not take the capture.
      if (!IsWindow(hwnd)) return 0;
      SetCapture(hwnd);
      SetPushed(hwnd, b, true);
      return 0;
    case WM_MOUSEMOVE:
      // While the mouse is held, leaving the button lifts it and coming back sinks it again.
      if (GetCapture() == hwnd) SetPushed(hwnd, b, PointerInside(hwnd, lParam));
      return 0;
    case WM_LBUTTONUP:
      if (GetCapture() != hwnd) return 0;
      ReleaseCapture();
      // Releasing outside cancels the click. The button is raised before Clicked, so the parent's
      // handler already sees it up.
      if (b.pushed && PointerInside(hwnd, lParam)) {
        SetPushed(hwnd, b, false);
        Clicked(hwnd, b);
      } else {
        SetPushed(hwnd, b, false);
      }
      return 0;
    case WM_CANCELMODE:
      if (GetCapture() == hwnd) ReleaseCapture();
      SetPushed(hwnd, b, false);
      return 0;
    case WM_KEYDOWN:
      // The space bar is ignored while the mouse holds the capture, so the two kinds of press
      // cannot mix.
      if (wParam == VK_SPACE && GetCapture() != hwnd) SetPushed(hwnd, b, true);
      return 0;
    case WM_KEYUP:
      // The pushed test drops a key release whose press went to another window or was abandoned.
      if (wParam == VK_SPACE && b.pushed && GetCapture() != hwnd) {
        SetPushed(hwnd, b, false);
        Clicked(hwnd, b);
      }
      return 0;
    case WM_CHAR: return 0;
    case BM_CLICK:
      SetPushed(hwnd, b, true);
      SetPushed(hwnd, b, false);
      Clicked(hwnd, b);
      return 0;
    case BM_GETCHECK: return b.check;
    case BM_SETCHECK: {
      UINT kind = Kind(hwnd);
      // Only check boxes and radio buttons keep a check state; the other kinds ignore the message.
      if (!IsCheck(kind) && !IsRadio(kind)) return 0;
      UINT check = static_cast<UINT>(wParam) > 2 ? BST_CHECKED : static_cast<UINT>(wParam);
      // A kind without a third state takes indeterminate as checked: sending 2 to BS_AUTOCHECKBOX
      // stores 1, and so does any value above 2. The parent gets no BN_CLICKED from this message.
      if (check == BST_INDETERMINATE && kind != BS_3STATE && kind != BS_AUTO3STATE)
        check = BST_CHECKED;
      if (check != b.check) {
        b.check = check;
        PaintNow(hwnd, b, ODA_DRAWENTIRE);
      }
      return 0;
    }
    case BM_GETSTATE: return b.check | (b.pushed ? BST_PUSHED : 0) | (b.focus ? BST_FOCUS : 0);
    case BM_SETSTATE: SetPushed(hwnd, b, wParam != 0); return 0;
    case BM_SETSTYLE: {
      // Only the low word, which holds the button's own style bits, is replaced. The high word
      // keeps general window bits such as WS_CHILD and WS_VISIBLE: 0x50010000 with a new style of
      // 1 becomes 0x50010001.
      DWORD style = (StyleOf(hwnd) & 0xFFFF0000u) | LOWORD(wParam);
      SetWindowLong(hwnd, GWL_STYLE, static_cast<LONG_PTR>(style));
      if (LOWORD(lParam)) PaintNow(hwnd, b, ODA_DRAWENTIRE);
      return 0;
    }
    default: return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

}  // namespace

// Handle works on the state it is passed and keeps nothing in statics, so one procedure can serve
// many buttons.
LRESULT CALLBACK ButtonProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return RunControl<Button>(hwnd, message, wParam, lParam, Handle);
}

}  // namespace zt::ctl
