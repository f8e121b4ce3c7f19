// ChooseColor: the 48 basic colours and the 16 custom colours as cells, and
// "Define Custom Colors" opening the right half: the hue and saturation
// field, the luminosity bar, the colour being defined and its
// hue/sat/lum and red/green/blue edits, and "Add to Custom Colors".
#include <algorithm>
#include <cstdlib>

#include "commdlg/colour_state.h"
#include "commdlg/template_writer.h"

namespace zt::cdlg {

namespace {

// The order is shared by the labels in WriteTemplate and the value arrays in ShowValues and
// EditChanged, which are all matched by index; change them together.
constexpr int kEdits[] = {COLOR_HUE, COLOR_SAT, COLOR_LUM, COLOR_RED, COLOR_GREEN, COLOR_BLUE};
// These are disabled while the right half is closed, so that the keyboard cannot reach controls
// that are out of view.
constexpr int kRightHalf[] = {COLOR_HUE,   COLOR_SAT,  COLOR_LUM, COLOR_RED,
                              COLOR_GREEN, COLOR_BLUE, COLOR_ADD};

void WriteTemplate(TemplateWriter& t, DWORD flags) {
  // Each grid is an owner-drawn control of its own, so that it takes the
  // focus and the arrow keys.
  RECT basic = BasicGridUnits(), custom = CustomGridUnits();
  t.Item(Cls::Static, "&Basic Colors:", -1, SS_LEFT, 4, 3, 140, 9);
  t.Item(Cls::Button, "", COLOR_BOX1, BS_OWNERDRAW | WS_TABSTOP | WS_GROUP, basic.left, basic.top,
         basic.right - basic.left, basic.bottom - basic.top);
  t.Item(Cls::Static, "&Custom Colors:", -1, SS_LEFT, 4, 104, 140, 9);
  t.Item(Cls::Button, "", COLOR_CUSTOM1, BS_OWNERDRAW | WS_TABSTOP | WS_GROUP, custom.left,
         custom.top, custom.right - custom.left, custom.bottom - custom.top);
  t.Item(Cls::Button, "&Define Custom Colors...", psh1, BS_PUSHBUTTON | WS_TABSTOP, 4, 150, 140,
         14);
  t.Item(Cls::Button, "OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 4, 168, 44, 14);
  t.Item(Cls::Button, "Cancel", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, 52, 168, 44, 14);
  if (flags & CC_SHOWHELP)
    t.Item(Cls::Button, "&Help", psh15, BS_PUSHBUTTON | WS_TABSTOP, 100, 168, 44, 14);
  t.Item(Cls::Static, "Color|S&olid", COLOR_SOLID, SS_LEFT, 154, 151, 42, 9);
  const char* labels[] = {"Hu&e:", "&Sat:", "&Lum:", "&Red:", "&Green:", "Bl&ue:"};
  for (int i = 0; i < 6; ++i) {
    // The first three pairs form the left column and the rest the right one: "&Green:" is i = 4,
    // so its label is at 246, 140 and its edit at 272, 138. Each label is written just before its
    // edit because a static's mnemonic moves the focus to the control that follows it.
    int x = i < 3 ? 198 : 246, y = 126 + (i % 3) * 14;
    t.Item(Cls::Static, labels[i], -1, SS_RIGHT, x, y, 24, 9);
    t.Item(Cls::Edit, "", kEdits[i], ES_LEFT | WS_BORDER | WS_TABSTOP | WS_GROUP, x + 26, y - 2, 20,
           12);
  }
  t.Item(Cls::Button, "&Add to Custom Colors", COLOR_ADD, BS_PUSHBUTTON | WS_TABSTOP | WS_GROUP,
         154, 168, 142, 14);
}

void ShowValues(HWND dialog, ColourState& s) {
  // Setting an edit's text sends EN_CHANGE. The flag makes EditChanged ignore it; otherwise the
  // first edit filled would change the colour while the others still held old values.
  s.settingEdits = true;
  int values[] = {
      s.hls.hue,           s.hls.sat, s.hls.lum, GetRValue(s.current), GetGValue(s.current),
      GetBValue(s.current)};
  for (int i = 0; i < 6; ++i) SetDlgItemInt(dialog, kEdits[i], static_cast<UINT>(values[i]), FALSE);
  s.settingEdits = false;
}

// The current colour changes: from a cell, the field, the bar or an edit.
void SetCurrent(HWND dialog, ColourState& s, COLORREF colour, bool keepHls = false) {
  s.current = colour;
  // A drag passes keepHls because RGB cannot carry every HLS value: at luminosity 0 each hue is
  // black, and converting back would lose the hue and saturation the user had picked.
  if (!keepHls) s.hls = HlsFromRgb(colour);
  ShowValues(dialog, s);
  InvalidateCurrent(dialog, s);
}

// Selects a cell in one grid and, with -1 for the other, clears the selection there. The focus
// cell of the other grid stays, so its arrow keys go on from where they were.
void Choose(HWND dialog, ColourState& s, int basic, int custom) {
  s.basicSelected = basic;
  s.customSelected = custom;
  if (basic >= 0) s.basicFocus = basic;
  if (custom >= 0) s.customFocus = custom;
  InvalidateCells(dialog);
}

void OpenRightHalf(HWND dialog, ColourState& s) {
  s.fullOpen = true;
  for (int id : kRightHalf) EnableWindow(GetDlgItem(dialog, id), TRUE);
  EnableWindow(GetDlgItem(dialog, psh1), FALSE);
  RECT full{0, 0, kFullWidth, kHeight}, now;
  MapDialogRect(dialog, &full);
  RECT client;
  GetClientRect(dialog, &client);
  GetWindowRect(dialog, &now);
  // The growth is measured on the client area and added to the whole window, which leaves the
  // frame out of the sum: a client of 300 in a window of 306 that must become 600 gives 300 extra
  // and a window of 606.
  int extra = full.right - client.right;
  SetWindowPos(dialog, nullptr, 0, 0, now.right - now.left + extra, now.bottom - now.top,
               SWP_NOMOVE | SWP_NOZORDER);
  CentreOver(dialog, s.cc->hwndOwner);
  // The button that opened this half was disabled above, so the focus has to move to a control
  // that can take it.
  SetFocus(GetDlgItem(dialog, COLOR_HUE));
}

void CloseRightHalf(HWND dialog) {
  for (int id : kRightHalf) EnableWindow(GetDlgItem(dialog, id), FALSE);
  RECT compact{0, 0, kCompactWidth, kHeight};
  MapDialogRect(dialog, &compact);
  RECT client, now;
  GetClientRect(dialog, &client);
  GetWindowRect(dialog, &now);
  // Zero when the client area already has the compact width.
  int less = client.right - compact.right;
  SetWindowPos(dialog, nullptr, 0, 0, now.right - now.left - less, now.bottom - now.top,
               SWP_NOMOVE | SWP_NOZORDER);
}

void SubclassGrids(HWND dialog, ColourState& s);

void Init(HWND dialog, ColourState& s) {
  KeepState(dialog, &s);
  // The dialog works on a copy of the custom colours; the caller's array is written in Finish, so
  // Cancel leaves it as it was.
  std::copy(s.cc->lpCustColors, s.cc->lpCustColors + kCustomCount, s.custom);
  // The mask drops the top byte, so that the start colour can equal a cell's plain RGB value.
  COLORREF start = (s.cc->Flags & CC_RGBINIT) ? (s.cc->rgbResult & 0xFFFFFF) : RGB(0, 0, 0);
  const COLORREF* basicEnd = kBasicColours + kBasicColumns * kBasicRows;
  // The basic cells are searched first, so a colour in both grids is selected in the basic one. A
  // colour in neither grid changes no selection but is still the current colour.
  const COLORREF* basic = std::find(kBasicColours, basicEnd, start);
  if (basic != basicEnd) s.basicSelected = s.basicFocus = static_cast<int>(basic - kBasicColours);
  else {
    const COLORREF* custom = std::find(s.custom, s.custom + kCustomCount, start);
    if (custom != s.custom + kCustomCount)
      s.customSelected = s.customFocus = static_cast<int>(custom - s.custom);
  }
  SubclassGrids(dialog, s);
  // Three digits are enough for 255; larger entries such as 999 are capped in EditChanged.
  for (int id : kEdits) SendDlgItemMessage(dialog, id, EM_LIMITTEXT, 3, 0);
  SetCurrent(dialog, s, start);
  if (s.cc->Flags & CC_PREVENTFULLOPEN) EnableWindow(GetDlgItem(dialog, psh1), FALSE);
  CloseRightHalf(dialog);
  // CC_PREVENTFULLOPEN wins over CC_FULLOPEN. Both branches centre the dialog, the first inside
  // OpenRightHalf, after the final width is known.
  if ((s.cc->Flags & CC_FULLOPEN) && !(s.cc->Flags & CC_PREVENTFULLOPEN)) OpenRightHalf(dialog, s);
  else CentreOver(dialog, s.cc->hwndOwner);
}

// A value typed into one of the six edits.
void EditChanged(HWND dialog, ColourState& s, int id) {
  if (s.settingEdits) return;
  BOOL ok = FALSE;
  int v = static_cast<int>(GetDlgItemInt(dialog, id, &ok, FALSE));
  // An edit emptied while typing has no number; the colour then stays until a digit comes.
  if (!ok) return;
  int r = GetRValue(s.current), g = GetGValue(s.current), b = GetBValue(s.current);
  Hls hls = s.hls;
  switch (id) {
    case COLOR_HUE: hls.hue = std::min(v, kHueSteps - 1); break;
    case COLOR_SAT: hls.sat = std::min(v, kHlsMax); break;
    case COLOR_LUM: hls.lum = std::min(v, kHlsMax); break;
    // The cap applies to the colour, not to the text: 300 typed in Red gives 255, while the edit
    // goes on showing 300.
    case COLOR_RED: r = std::min(v, 255); break;
    case COLOR_GREEN: g = std::min(v, 255); break;
    case COLOR_BLUE: b = std::min(v, 255); break;
  }
  bool fromHls = id == COLOR_HUE || id == COLOR_SAT || id == COLOR_LUM;
  s.current = fromHls ? RgbFromHls(hls) : RGB(r, g, b);
  // Typed HLS values are kept as they are, not derived again from the rounded RGB, so the other
  // two do not drift while one is edited.
  s.hls = fromHls ? hls : HlsFromRgb(s.current);
  // Only the other edits follow; the one being typed in keeps its text.
  s.settingEdits = true;
  int values[] = {
      s.hls.hue,           s.hls.sat, s.hls.lum, GetRValue(s.current), GetGValue(s.current),
      GetBValue(s.current)};
  for (int i = 0; i < 6; ++i)
    if (kEdits[i] != id) SetDlgItemInt(dialog, kEdits[i], static_cast<UINT>(values[i]), FALSE);
  s.settingEdits = false;
  InvalidateCurrent(dialog, s);
}

void AddCustom(HWND dialog, ColourState& s) {
  // A selected custom cell is overwritten; otherwise the slots are filled in turn, going back to 0
  // after the last. Choose then selects the slot, so adding again replaces the same cell until a
  // basic cell is chosen.
  int slot = s.customSelected >= 0 ? s.customSelected : s.nextCustom;
  s.custom[slot] = s.current;
  if (s.customSelected < 0) s.nextCustom = (s.nextCustom + 1) % kCustomCount;
  Choose(dialog, s, -1, slot);
}

bool Inside(HWND dialog, RECT units, POINT p) {
  RECT r = Pixels(dialog, units);
  return PtInRect(&r, p) != 0;
}

// The field and the bar follow the mouse while it is held on them.
void Track(HWND dialog, ColourState& s, POINT p) {
  if (s.dragging == COLOR_RAINBOW) {
    RECT r = Pixels(dialog, RainbowUnits());
    // The minimum sizes keep the divisions below from dividing by zero, the height's being h - 1.
    int w = std::max(1, static_cast<int>(r.right - r.left)),
        h = std::max(2, static_cast<int>(r.bottom - r.top));
    s.hls.hue = std::clamp(static_cast<int>((p.x - r.left) * kHueSteps / w), 0, kHueSteps - 1);
    // Dividing by h - 1 lets both ends be reached: with h = 121 the top row gives kHlsMax, row 60
    // half of it and row 120 gives 0. The clamp is needed because a captured mouse can be outside
    // the field.
    s.hls.sat =
        std::clamp(kHlsMax - static_cast<int>((p.y - r.top) * kHlsMax / (h - 1)), 0, kHlsMax);
  } else {
    RECT r = Pixels(dialog, LuminosityUnits());
    int h = std::max(2, static_cast<int>(r.bottom - r.top));
    s.hls.lum =
        std::clamp(kHlsMax - static_cast<int>((p.y - r.top) * kHlsMax / (h - 1)), 0, kHlsMax);
  }
  SetCurrent(dialog, s, RgbFromHls(s.hls), true);
}

void Press(HWND dialog, ColourState& s, POINT p) {
  for (int i = 0; i < kBasicColumns * kBasicRows; ++i)
    if (Inside(dialog, BasicCellUnits(i), p)) {
      Choose(dialog, s, i, -1);
      SetCurrent(dialog, s, kBasicColours[i]);
      return;
    }
  for (int i = 0; i < kCustomCount; ++i)
    if (Inside(dialog, CustomCellUnits(i), p)) {
      Choose(dialog, s, -1, i);
      SetCurrent(dialog, s, s.custom[i]);
      return;
    }
  // The cells work in either state, but the field and the bar take the mouse only once the right
  // half is open.
  if (!s.fullOpen) return;
  RECT bar = Pixels(dialog, LuminosityUnits());
  RECT arrow = Pixels(dialog, LuminosityArrowUnits());
  // Widens the bar's hit area to take in the arrow beside it.
  bar.right = arrow.right;
  if (Inside(dialog, RainbowUnits(), p)) s.dragging = COLOR_RAINBOW;
  else if (PtInRect(&bar, p)) s.dragging = COLOR_LUMSCROLL;
  else return;
  // With the capture, moves and the release reach the dialog even outside it. Tracking at once
  // makes a click without any movement count too.
  SetCapture(dialog);
  Track(dialog, s, p);
}

// An arrow key on a grid moves to the next cell and chooses it.
void GridKey(HWND dialog, ColourState& s, bool basic, UINT key) {
  int count = basic ? kBasicColumns * kBasicRows : kCustomCount;
  int at = basic ? s.basicFocus : s.customFocus;
  // Both grids have kBasicColumns columns and differ only in their rows. Movement wraps within the
  // row or column: Left from column 0 goes to the last column of the same row.
  int column = at % kBasicColumns, row = at / kBasicColumns, rows = count / kBasicColumns;
  switch (key) {
    case VK_LEFT: column = (column + kBasicColumns - 1) % kBasicColumns; break;
    case VK_RIGHT: column = (column + 1) % kBasicColumns; break;
    case VK_UP: row = (row + rows - 1) % rows; break;
    case VK_DOWN: row = (row + 1) % rows; break;
    default: return;
  }
  at = row * kBasicColumns + column;
  if (basic) {
    Choose(dialog, s, at, -1);
    SetCurrent(dialog, s, kBasicColours[at]);
  } else {
    Choose(dialog, s, -1, at);
    SetCurrent(dialog, s, s.custom[at]);
  }
}

// The grids' own procedure over the button's: the mouse chooses a cell
// (as a click on the dialog there), the arrow keys move.
LRESULT CALLBACK GridProc(HWND grid, UINT message, WPARAM wParam, LPARAM lParam) {
  HWND dialog = GetParent(grid);
  ColourState* s = StateOf<ColourState>(dialog);
  // Without the state or the button's saved procedure there is nothing to forward to, as for a
  // message that arrives before SubclassGrids has stored it.
  if (!s || !s->gridButtonProc) return DefWindowProc(grid, message, wParam, lParam);
  switch (message) {
    case WM_GETDLGCODE:
      // Without DLGC_WANTARROWS the dialog manager would use the arrow keys to move the focus
      // between controls.
      return CallWindowProc(s->gridButtonProc, grid, message, wParam, lParam) | DLGC_WANTARROWS;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      SetFocus(grid);
      POINT p{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
      // Press compares against cells in the dialog's client coordinates, so the point goes from
      // the grid to the screen and then to the dialog.
      ClientToScreen(grid, &p);
      ScreenToClient(dialog, &p);
      SendMessage(dialog, WM_LBUTTONDOWN, wParam, MAKELPARAM(p.x, p.y));
      return 0;
    }
    // The button's own procedure never saw the press, so the release is kept from it as well.
    case WM_LBUTTONUP: return 0;
    case WM_KEYDOWN:
      if (wParam == VK_LEFT || wParam == VK_RIGHT || wParam == VK_UP || wParam == VK_DOWN) {
        GridKey(dialog, *s, GetDlgCtrlID(grid) == COLOR_BOX1, static_cast<UINT>(wParam));
        return 0;
      }
      break;
  }
  return CallWindowProc(s->gridButtonProc, grid, message, wParam, lParam);
}

void SubclassGrids(HWND dialog, ColourState& s) {
  for (int id : {COLOR_BOX1, COLOR_CUSTOM1}) {
    HWND grid = GetDlgItem(dialog, id);
    if (!grid) continue;
    auto old = reinterpret_cast<WNDPROC>(
        SetWindowLong(grid, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(GridProc)));
    // Both grids are of the button class, so the first procedure replaced serves for both.
    if (!s.gridButtonProc) s.gridButtonProc = old;
  }
}

// Hands the current colour and all custom colours back to the caller; OK is the command that comes
// here.
void Finish(HWND dialog, ColourState& s) {
  s.cc->rgbResult = s.current;
  std::copy(s.custom, s.custom + kCustomCount, s.cc->lpCustColors);
  EndDialog(dialog, IDOK);
}

bool Command(HWND dialog, ColourState& s, int id, int code) {
  switch (id) {
    case IDOK: Finish(dialog, s); return true;
    case IDCANCEL: EndDialog(dialog, IDCANCEL); return true;
    case psh15: SendHelp(s.cc->hwndOwner, dialog, s.cc); return true;
    case psh1: OpenRightHalf(dialog, s); return true;
    case COLOR_ADD: AddCustom(dialog, s); return true;
    default:
      if (code == EN_CHANGE &&
          std::find(std::begin(kEdits), std::end(kEdits), id) != std::end(kEdits))
        EditChanged(dialog, s, id);
      // An EN_CHANGE is reported as handled whichever control sent it; other unknown commands are
      // left to the default handling.
      return code == EN_CHANGE;
  }
}

POINT PointOf(LPARAM lParam) {
  // The casts to short keep the sign: during a drag the mouse may be left of or above the dialog,
  // and 0xFFFB must mean -5, not 65531.
  return POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
}

INT_PTR ColourMessage(HWND dialog, ColourState* s, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(dialog, &ps);
      PaintColourDialog(dialog, *s, dc);
      EndPaint(dialog, &ps);
      return TRUE;
    }
    case WM_DRAWITEM:
      // Returning FALSE leaves other owner-drawn controls, such as those of a caller's template,
      // to someone else.
      if (wParam != COLOR_BOX1 && wParam != COLOR_CUSTOM1) return FALSE;
      DrawGrid(dialog, *s, *reinterpret_cast<DRAWITEMSTRUCT*>(lParam));
      return TRUE;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: Press(dialog, *s, PointOf(lParam)); return TRUE;
    case WM_MOUSEMOVE:
      if (s->dragging) Track(dialog, *s, PointOf(lParam));
      return TRUE;
    case WM_LBUTTONUP:
      if (s->dragging) ReleaseCapture();
      // Ends the drag, after which mouse moves change nothing.
      s->dragging = 0;
      return TRUE;
    case WM_COMMAND: return Command(dialog, *s, LOWORD(wParam), HIWORD(lParam));
    case WM_DESTROY:
      if (s->rainbow) DeleteObject(s->rainbow);
      s->rainbow = nullptr;
      // The bitmap is released, but the message is not claimed, so the usual processing goes on.
      return FALSE;
  }
  return FALSE;
}

}  // namespace

}  // namespace zt::cdlg

BOOL ChooseColor(CHOOSECOLOR* cc) {
  using namespace zt::cdlg;
  // Clears the last error, so that FALSE with error 0 tells the caller the user cancelled, while a
  // failure sets a code.
  SetError(0);
  if (!cc) return SetError(CDERR_INITIALIZATION), FALSE;
  // The size is checked before the other fields are read, since a structure of another size may
  // lay them out differently.
  if (cc->lStructSize != sizeof(CHOOSECOLOR)) return SetError(CDERR_STRUCTSIZE), FALSE;
  if (!cc->lpCustColors) return SetError(CDERR_INITIALIZATION), FALSE;
  // The dialog keeps a pointer to this local, which works because RunDialog returns only when the
  // dialog has ended.
  ColourState s;
  s.cc = cc;
  s.parts = CallerPartsOf(*cc, CC_ENABLEHOOK, CC_ENABLETEMPLATE, CC_ENABLETEMPLATEHANDLE);
  if (DWORD error = CheckCallerParts(s.parts)) return SetError(error), FALSE;
  TemplateWriter t(kCompactWidth, kHeight, "Color");
  WriteTemplate(t, cc->Flags);
  int result = RunDialog(cc->hwndOwner, s.parts, t.Data(),
                         DialogProc<ColourState, &ColourState::cc, Init, ColourMessage>,
                         reinterpret_cast<LPARAM>(&s));
  if (result == -1) return SetError(CDERR_DIALOGFAILURE), FALSE;
  return result == IDOK;
}
