// The COMBOBOX class: a drop-down list (CBS_DROPDOWNLIST) or an edit
// field over an always-open list (CBS_SIMPLE, CBS_DROPDOWN).
#include <algorithm>
#include <string>

#include "controls/control_common.h"
#include "controls/listbox.h"
#include "winapi/kernel.h"

namespace zt::ctl {
namespace {

constexpr int kEditId = 1001;
constexpr int kListId = 1000;

// State of one combo box, made and deleted by RunControl. The items and the selection live only in
// the list window; this struct holds the handles and what is needed to open, close and report
// focus.
struct Combo {
  HWND edit = nullptr;
  HWND list = nullptr;
  HFONT font = nullptr;
  bool focus = false;
  bool dropped = false;
  // Index selected when the list opened, or -1 for none; CloseUp puts it back when the choice is
  // cancelled.
  int selectionAtDrop = -1;
  WNDPROC editProc = nullptr;
  int fieldHeight = 0;
};

UINT Kind(HWND hwnd) {
  // The low two bits hold a number, not flags: CBS_SIMPLE is 1, CBS_DROPDOWN 2 and
  // CBS_DROPDOWNLIST 3, so the kinds must be compared for equality. A bit test for CBS_SIMPLE
  // would also match a drop-down list.
  return StyleOf(hwnd) & 0x03;
}
bool IsDropList(HWND hwnd) {
  return Kind(hwnd) == CBS_DROPDOWNLIST;
}
bool IsSimple(HWND hwnd) {
  return Kind(hwnd) == CBS_SIMPLE;
}

Combo* ComboOf(HWND hwnd) {
  return StateOf<Combo>(hwnd);
}

int FieldHeight(HWND hwnd, Combo& c) {
  return FontLineHeight(hwnd, c.font) + 6;
}

LRESULT ToList(Combo& c, UINT message, WPARAM wParam, LPARAM lParam) {
  // Without a list, before Create or after WM_DESTROY, every request fails with CB_ERR (-1);
  // Selection then reads as none and ItemText as empty.
  return c.list ? SendMessage(c.list, message, wParam, lParam) : CB_ERR;
}

int Selection(Combo& c) {
  return static_cast<int>(ToList(c, LB_GETCURSEL, 0, 0));
}

std::string ItemText(Combo& c, int index) {
  LRESULT length = ToList(c, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
  if (length < 0) return {};
  // One byte more than the length, for the terminator LB_GETTEXT writes; the resize below drops it
  // again. A 5-character item needs 6 bytes.
  std::string text(static_cast<size_t>(length) + 1, '\0');
  ToList(c, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<size_t>(length));
  return text;
}

// The edit field follows the list's selection.
void ShowSelection(HWND hwnd, Combo& c) {
  int sel = Selection(c);
  if (c.edit) {
    SetWindowText(c.edit, sel >= 0 ? ItemText(c, sel).c_str() : "");
    // Selects the whole text: the start is 0 in the low word, and the end of -1 is read by the
    // EDIT class as the end of the text.
    SendMessage(c.edit, EM_SETSEL, 0, MAKELPARAM(0, -1));
  } else {
    InvalidateRect(hwnd, nullptr, FALSE);
  }
}

// Places the children inside the combo. With a client 100 wide and a 16-pixel button the edit
// field gets 84; in a simple combo 120 high with a 22-pixel field the list starts at 23 and gets
// 97. A popup list is left alone here, since DropDown places it on the screen.
void Layout(HWND hwnd, Combo& c) {
  RECT client;
  GetClientRect(hwnd, &client);
  c.fieldHeight = FieldHeight(hwnd, c);
  int button = IsSimple(hwnd) ? 0 : GetSystemMetrics(SM_CXVSCROLL);
  if (c.edit)
    MoveWindow(c.edit, 0, 0, std::max(0, static_cast<int>(client.right) - button), c.fieldHeight,
               TRUE);
  if (IsSimple(hwnd) && c.list)
    MoveWindow(c.list, 0, c.fieldHeight + 1, client.right,
               std::max(0, static_cast<int>(client.bottom - c.fieldHeight - 1)), TRUE);
}

// The combo box's visible height: the field only, unless it is simple.
void FitHeight(HWND hwnd, Combo& c) {
  if (IsSimple(hwnd)) return;
  RECT r;
  GetWindowRect(hwnd, &r);
  int height = FieldHeight(hwnd, c);
  if (r.bottom - r.top != height)
    SetWindowPos(hwnd, nullptr, 0, 0, r.right - r.left, height,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Closes an open list. With chosen the current selection stands; without it the selection from the
// time of opening comes back, and the field is updated to match.
void CloseUp(HWND hwnd, Combo& c, bool chosen) {
  if (!c.dropped) return;
  // Cleared before the steps below, so that a nested call, for instance from a parent's handler,
  // returns at once and the notifications go out once.
  c.dropped = false;
  SendMessage(c.list, kListTrack, 0, 0);
  if (GetCapture() == c.list) ReleaseCapture();
  ShowWindow(c.list, SW_HIDE);
  if (!chosen && Selection(c) != c.selectionAtDrop) {
    ToList(c, LB_SETCURSEL, static_cast<WPARAM>(c.selectionAtDrop), 0);
    ShowSelection(hwnd, c);
  }
  InvalidateRect(hwnd, nullptr, FALSE);
  NotifyParent(hwnd, chosen ? CBN_SELENDOK : CBN_SELENDCANCEL);
  // The parent's handler may have destroyed the combo box, and RunControl then has deleted c.
  // Hence the window is tested between the two notifications and c is not touched after the first.
  if (IsWindow(hwnd)) NotifyParent(hwnd, CBN_CLOSEUP);
}

void DropDown(HWND hwnd, Combo& c, bool track) {
  if (c.dropped || IsSimple(hwnd)) return;
  // Sent before anything is read from the list, so that a parent can fill it in answer to
  // CBN_DROPDOWN and the count and selection below are up to date.
  NotifyParent(hwnd, CBN_DROPDOWN);
  if (!IsWindow(hwnd)) return;
  c.dropped = true;
  c.selectionAtDrop = Selection(c);
  RECT r;
  GetWindowRect(hwnd, &r);
  int itemHeight = static_cast<int>(ToList(c, LB_GETITEMHEIGHT, 0, 0));
  int count = std::max(1, static_cast<int>(ToList(c, LB_GETCOUNT, 0, 0)));
  // At most 8 rows show, plus 2 pixels for the border; an empty list gets one row. With 16-pixel
  // rows, 3 items give 50 pixels and 20 items give 130.
  int height = std::min(count, 8) * itemHeight + 2;
  int screenH = GetSystemMetrics(SM_CYSCREEN);
  // Opens upwards when there is no room below: on a 480-pixel screen a field ending at 400 with a
  // 130-pixel list would reach 530, so the list goes above the field.
  int top = r.bottom + height <= screenH ? r.bottom : r.top - height;
  // The popup is shown without being activated, here and by SW_SHOWNA, so the focus stays with the
  // combo; in a drop-down list, losing it would close the list through WM_KILLFOCUS.
  SetWindowPos(c.list, HWND_TOPMOST, r.left, top, r.right - r.left, height, SWP_NOACTIVATE);
  ShowWindow(c.list, SW_SHOWNA);
  ToList(c, LB_SETTOPINDEX, static_cast<WPARAM>(std::max(0, c.selectionAtDrop)), 0);
  // The open list picks with the pointer; opened by the mouse it also
  // holds the capture, so that a press elsewhere closes it.
  SendMessage(c.list, kListTrack, 1, 0);
  if (track) SetCapture(c.list);
}

void ChangeSelection(HWND hwnd, Combo& c, int index) {
  int count = static_cast<int>(ToList(c, LB_GETCOUNT, 0, 0));
  if (count == 0) return;
  // Steps past either end stop at the first or last item. Down from no selection (-1) asks for 0,
  // and Up asks for -2, which also becomes 0.
  index = std::clamp(index, 0, count - 1);
  if (index == Selection(c)) return;
  ToList(c, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
  ShowSelection(hwnd, c);
  // With the list open the choice is not final yet; CloseUp sends CBN_SELENDOK or CBN_SELENDCANCEL
  // later.
  if (!c.dropped) NotifyParent(hwnd, CBN_SELENDOK);
  if (IsWindow(hwnd)) NotifyParent(hwnd, CBN_SELCHANGE);
}

// Handles a key and tells whether it was used; WM_SYSKEYDOWN relies on the answer to leave other
// Alt keys to DefWindowProc.
bool Key(HWND hwnd, Combo& c, WPARAM key) {
  bool alt = GetKeyState(VK_MENU) < 0;
  if (!IsSimple(hwnd) && (key == VK_F4 || (alt && (key == VK_DOWN || key == VK_UP)))) {
    if (c.dropped) CloseUp(hwnd, c, true);
    else DropDown(hwnd, c, false);
    return true;
  }
  if (c.dropped && (key == VK_RETURN || key == VK_ESCAPE)) {
    CloseUp(hwnd, c, key == VK_RETURN);
    return true;
  }
  int sel = Selection(c);
  int count = static_cast<int>(ToList(c, LB_GETCOUNT, 0, 0));
  switch (key) {
    case VK_UP: ChangeSelection(hwnd, c, sel - 1); return true;
    case VK_DOWN: ChangeSelection(hwnd, c, sel + 1); return true;
    case VK_PRIOR: ChangeSelection(hwnd, c, sel - 8); return true;
    case VK_NEXT: ChangeSelection(hwnd, c, sel + 8); return true;
    case VK_HOME:
      if (!c.edit) ChangeSelection(hwnd, c, 0);
      return !c.edit;
    case VK_END:
      if (!c.edit) ChangeSelection(hwnd, c, count - 1);
      return !c.edit;
    default: return false;
  }
}

// The edit field of a simple combo box hands the list keys to its combo.
LRESULT CALLBACK ComboEditProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // Installed on each edit field Create makes, so in CBS_DROPDOWN as well as simple combos. Up and
  // Down would otherwise move the caret inside the edit field.
  HWND combo = GetParent(hwnd);
  Combo* c = combo ? ComboOf(combo) : nullptr;
  if (!c || !c->editProc) return DefWindowProc(hwnd, message, wParam, lParam);
  if (message == WM_KEYDOWN && (wParam == VK_UP || wParam == VK_DOWN || wParam == VK_PRIOR ||
                                wParam == VK_NEXT || wParam == VK_F4)) {
    Key(combo, *c, wParam);
    return 0;
  }
  return CallWindowProc(c->editProc, hwnd, message, wParam, lParam);
}

// The drop button at the right end of the field.
RECT PaintDropButton(HWND hwnd, Combo& c, HDC dc) {
  RECT client;
  GetClientRect(hwnd, &client);
  int button = GetSystemMetrics(SM_CXVSCROLL);
  RECT arrow{client.right - button, client.top, client.right, client.bottom};
  FillRect(dc, &arrow, SysBrush(COLOR_BTNFACE));
  FrameRect(dc, &arrow, SysBrush(COLOR_WINDOWFRAME));
  RECT face{arrow.left + 1, arrow.top + 1, arrow.right - 1, arrow.bottom - 1};
  DrawEdge3D(dc, face, !c.dropped, c.dropped ? 1 : 2);
  int cx = (arrow.left + arrow.right) / 2, cy = (arrow.top + arrow.bottom) / 2;
  // Draws a downward triangle of rows 7, 5, 3 and 1 pixels wide: LineTo leaves out its end point,
  // so the first row covers cx - 3 to cx + 3.
  for (int i = 0; i < 4; ++i)
    DrawLine(dc, cx - 3 + i, cy - 1 + i, cx + 4 - i, cy - 1 + i, GetSysColor(COLOR_BTNTEXT));
  return arrow;
}

void PaintField(HWND hwnd, Combo& c, HDC dc) {
  RECT client;
  GetClientRect(hwnd, &client);
  // ControlColours also sets the text colour of the DC, so it has to come before the highlight and
  // disabled colours chosen below.
  FillRect(dc, &client, ControlColours(hwnd, dc, CTLCOLOR_EDIT));
  FrameRect(dc, &client, SysBrush(COLOR_WINDOWFRAME));
  RECT arrow = PaintDropButton(hwnd, c, dc);
  RECT text{client.left + 1, client.top + 1, arrow.left, client.bottom - 1};
  HFONT old = SelectControlFont(dc, c.font);
  int sel = Selection(c);
  if (c.focus && !c.dropped) {
    RECT highlight = text;
    InflateRect(&highlight, -1, -1);
    FillRect(dc, &highlight, SysBrush(COLOR_HIGHLIGHT));
    SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
    DrawFocusRect(dc, &highlight);
  } else if (!IsWindowEnabled(hwnd)) {
    SetTextColor(dc, DisabledTextColour());
  }
  SetBkMode(dc, TRANSPARENT);
  if (sel >= 0) {
    text.left += 2;
    std::string s = ItemText(c, sel);
    DrawText(dc, s.c_str(), -1, &text, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
  }
  SelectObject(dc, old);
}

void Create(HWND hwnd, Combo& c) {
  HINSTANCE instance = GetWindowInstance(hwnd);
  DWORD style = StyleOf(hwnd);
  DWORD listStyle = LBS_NOTIFY | WS_VSCROLL | WS_BORDER;
  if (style & CBS_SORT) listStyle |= LBS_SORT;
  if (style & CBS_DISABLENOSCROLL) listStyle |= LBS_DISABLENOSCROLL;
  if (style & CBS_HASSTRINGS) listStyle |= LBS_HASSTRINGS;
  if (style & CBS_OWNERDRAWFIXED) listStyle |= LBS_OWNERDRAWFIXED;
  if (!IsDropList(hwnd)) {
    DWORD editStyle = WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL;
    c.edit = CreateWindow("EDIT", "", editStyle, 0, 0, 0, 0, hwnd, HandleFromValue<HMENU>(kEditId),
                          instance, nullptr);
    if (c.edit) {
      c.editProc = reinterpret_cast<WNDPROC>(GetWindowLong(c.edit, GWL_WNDPROC));
      SetWindowLong(c.edit, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&ComboEditProc));
    }
  }
  if (IsSimple(hwnd)) {
    c.list = CreateWindow("LISTBOX", "", WS_CHILD | WS_VISIBLE | listStyle, 0, 0, 0, 0, hwnd,
                          HandleFromValue<HMENU>(kListId), instance, nullptr);
    if (c.list) SendMessage(c.list, kListSetNotify, reinterpret_cast<WPARAM>(hwnd), 0);
  } else {
    // The drop-down list is a popup, since a child window would be clipped to the small field. Its
    // owner is the nearest ancestor that is not a child window.
    HWND top = hwnd;
    while (StyleOf(top) & WS_CHILD) top = GetParent(top);
    c.list = CreateWindowEx(WS_EX_TOPMOST, kComboListClass, "", WS_POPUP | listStyle, 0, 0, 0, 0,
                            top, nullptr, instance, nullptr);
    if (c.list) SendMessage(c.list, kListSetNotify, reinterpret_cast<WPARAM>(hwnd), 0);
  }
  Layout(hwnd, c);
}

void Command(HWND hwnd, Combo& c, WPARAM wParam, LPARAM lParam) {
  int code = static_cast<int16_t>(HIWORD(lParam));
  if (LOWORD(wParam) == kEditId) {
    if (code == EN_CHANGE) NotifyParent(hwnd, CBN_EDITCHANGE);
    if (code == EN_UPDATE) NotifyParent(hwnd, CBN_EDITUPDATE);
    if (code == EN_SETFOCUS && !c.focus) {
      c.focus = true;
      NotifyParent(hwnd, CBN_SETFOCUS);
    }
    // Focus going to the combo window itself is no loss, because WM_SETFOCUS hands it straight
    // back to the edit field.
    if (code == EN_KILLFOCUS && c.focus && GetFocus() != hwnd) {
      c.focus = false;
      NotifyParent(hwnd, CBN_KILLFOCUS);
    }
    return;
  }
  if (code == LBN_SELCHANGE) {
    // The field is updated first, so a parent that reads the text on CBN_SELCHANGE sees the new
    // item.
    ShowSelection(hwnd, c);
    // A simple list never closes, so the choice is final here; for the others CloseUp reports it.
    if (IsSimple(hwnd)) NotifyParent(hwnd, CBN_SELENDOK);
    if (IsWindow(hwnd)) NotifyParent(hwnd, CBN_SELCHANGE);
  } else if (code == LBN_DBLCLK) {
    NotifyParent(hwnd, CBN_DBLCLK);
  } else if (code == LBN_SETFOCUS && IsSimple(hwnd) && !c.focus) {
    c.focus = true;
    NotifyParent(hwnd, CBN_SETFOCUS);
  }
}

LRESULT Forward(HWND hwnd, Combo& c, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case CB_ADDSTRING: return ToList(c, LB_ADDSTRING, 0, lParam);
    case CB_INSERTSTRING: return ToList(c, LB_INSERTSTRING, wParam, lParam);
    case CB_DELETESTRING: return ToList(c, LB_DELETESTRING, wParam, 0);
    case CB_GETCOUNT: return ToList(c, LB_GETCOUNT, 0, 0);
    case CB_GETCURSEL: return ToList(c, LB_GETCURSEL, 0, 0);
    case CB_GETLBTEXT: return ToList(c, LB_GETTEXT, wParam, lParam);
    case CB_GETLBTEXTLEN: return ToList(c, LB_GETTEXTLEN, wParam, 0);
    case CB_FINDSTRING: return ToList(c, LB_FINDSTRING, wParam, lParam);
    case CB_FINDSTRINGEXACT: return ToList(c, LB_FINDSTRINGEXACT, wParam, lParam);
    case CB_GETITEMDATA: return ToList(c, LB_GETITEMDATA, wParam, 0);
    case CB_SETITEMDATA: return ToList(c, LB_SETITEMDATA, wParam, lParam);
    case CB_RESETCONTENT:
      ToList(c, LB_RESETCONTENT, 0, 0);
      ShowSelection(hwnd, c);
      return CB_OKAY;
    case CB_SETCURSEL: {
      // Goes straight to the list rather than through ChangeSelection, so a selection set by the
      // program sends no CBN_SELCHANGE.
      LRESULT r = ToList(c, LB_SETCURSEL, wParam, 0);
      ShowSelection(hwnd, c);
      return r;
    }
    case CB_SELECTSTRING: {
      LRESULT r = ToList(c, LB_SELECTSTRING, wParam, lParam);
      ShowSelection(hwnd, c);
      return r;
    }
    case CB_SHOWDROPDOWN:
      if (wParam) DropDown(hwnd, c, false);
      else CloseUp(hwnd, c, false);
      return TRUE;
    case CB_GETDROPPEDSTATE: return c.dropped;
    case CB_GETDROPPEDCONTROLRECT:
      if (lParam && c.list) GetWindowRect(c.list, reinterpret_cast<RECT*>(lParam));
      return CB_OKAY;
    case CB_LIMITTEXT:
      if (c.edit) SendMessage(c.edit, EM_LIMITTEXT, wParam, 0);
      return c.edit ? TRUE : CB_ERR;
    case CB_GETEDITSEL: return c.edit ? SendMessage(c.edit, EM_GETSEL, 0, 0) : CB_ERR;
    case CB_SETEDITSEL: return c.edit ? SendMessage(c.edit, EM_SETSEL, 0, lParam) : CB_ERR;
    default: return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

// A drop-down list shows its field; the others show the dialog's
// background around the edit field (and the drop button).
void Paint(HWND hwnd, Combo& c, HDC dc) {
  if (IsDropList(hwnd)) {
    PaintField(hwnd, c, dc);
    return;
  }
  RECT client;
  GetClientRect(hwnd, &client);
  FillRect(dc, &client, ControlColours(hwnd, dc, CTLCOLOR_DLG));
  if (!IsSimple(hwnd)) PaintDropButton(hwnd, c, dc);
}

LRESULT Handle(HWND hwnd, Combo& c, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE: Create(hwnd, c); return c.list ? 0 : -1;
    case WM_DESTROY:
      // A popup list is not a child, so it is not destroyed along with the combo and has to be
      // destroyed here.
      if (c.list && !IsSimple(hwnd)) DestroyWindow(c.list);
      c.list = nullptr;
      return 0;
    case WM_GETDLGCODE:
      // An open list takes Enter and Esc for itself.
      return DLGC_WANTARROWS | DLGC_WANTCHARS | (c.dropped ? DLGC_WANTALLKEYS : 0);
    case WM_SETFONT:
      c.font = reinterpret_cast<HFONT>(wParam);
      if (c.edit) SendMessage(c.edit, WM_SETFONT, wParam, lParam);
      if (c.list) SendMessage(c.list, WM_SETFONT, wParam, lParam);
      FitHeight(hwnd, c);
      // FitHeight leaves a simple combo alone, so without this call its children would keep the
      // sizes of the old font.
      Layout(hwnd, c);
      if (LOWORD(lParam)) InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(c.font);
    case WM_SIZE: Layout(hwnd, c); return 0;
    case WM_PAINT: return PaintClient(hwnd, [&](HDC dc) { Paint(hwnd, c, dc); });
    case WM_ERASEBKGND: return 1;
    case WM_SETFOCUS:
      if (c.edit) {
        SetFocus(c.edit);
        return 0;
      }
      c.focus = true;
      InvalidateRect(hwnd, nullptr, FALSE);
      ControlGotFocus(hwnd);
      NotifyParent(hwnd, CBN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      if (c.edit) return 0;
      CloseUp(hwnd, c, false);
      c.focus = false;
      InvalidateRect(hwnd, nullptr, FALSE);
      NotifyParent(hwnd, CBN_KILLFOCUS);
      return 0;
    case WM_ENABLE:
      if (c.edit) EnableWindow(c.edit, wParam != 0);
      if (c.list) EnableWindow(c.list, wParam != 0);
      InvalidateRect(hwnd, nullptr, FALSE);
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      if (IsSimple(hwnd)) return 0;
      if (GetFocus() != hwnd && !IsChild(hwnd, GetFocus())) SetFocus(hwnd);
      if (c.dropped) CloseUp(hwnd, c, true);
      else DropDown(hwnd, c, true);
      return 0;
    case WM_KEYDOWN: Key(hwnd, c, wParam); return 0;
    case WM_SYSKEYDOWN:
      if (Key(hwnd, c, wParam)) return 0;
      return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_CHAR: {
      if (!IsDropList(hwnd) || wParam < 0x20) return 0;
      char prefix[2] = {static_cast<char>(wParam), 0};
      // The search starts after the current item and wraps, so repeating a letter walks through
      // the matches: with Apple, Avocado and Berry and Apple selected, 'a' picks Avocado, then
      // Apple again.
      int found = static_cast<int>(ToList(c, LB_FINDSTRING, static_cast<WPARAM>(Selection(c)),
                                          reinterpret_cast<LPARAM>(prefix)));
      if (found >= 0) ChangeSelection(hwnd, c, found);
      return 0;
    }
    case kComboListDone: CloseUp(hwnd, c, wParam != 0); return 0;
    case WM_COMMAND: Command(hwnd, c, wParam, lParam); return 0;
    case WM_MEASUREITEM:
    case WM_DRAWITEM:
    case WM_COMPAREITEM:
    case WM_DELETEITEM:
      return GetParent(hwnd) ? SendMessage(GetParent(hwnd), message, wParam, lParam) : 0;
    case WM_CTLCOLOR:
      return GetParent(hwnd) ? SendMessage(GetParent(hwnd), message, wParam, lParam) : 0;
    case WM_SETTEXT:
      if (c.edit) return SendMessage(c.edit, WM_SETTEXT, wParam, lParam);
      return CB_ERR;
    case WM_GETTEXT:
      if (c.edit) return SendMessage(c.edit, WM_GETTEXT, wParam, lParam);
      if (lParam && wParam > 0) {
        int sel = Selection(c);
        std::string s = sel >= 0 ? ItemText(c, sel) : "";
        // Copies at most wParam - 1 characters and a terminator, and the count returned agrees: a
        // 10-character item and a buffer of 6 give 5.
        lstrcpyn(reinterpret_cast<LPSTR>(lParam), s.c_str(), static_cast<int>(wParam));
        return static_cast<LRESULT>(std::min(s.size(), static_cast<size_t>(wParam) - 1));
      }
      return 0;
    case WM_GETTEXTLENGTH: {
      if (c.edit) return SendMessage(c.edit, WM_GETTEXTLENGTH, 0, 0);
      int sel = Selection(c);
      return sel >= 0 ? static_cast<LRESULT>(ItemText(c, sel).size()) : 0;
    }
    default: return Forward(hwnd, c, message, wParam, lParam);
  }
}

}  // namespace

LRESULT CALLBACK ComboBoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return RunControl<Combo>(hwnd, message, wParam, lParam, Handle);
}

}  // namespace zt::ctl
