// The LISTBOX class: single-selection lists of strings or owner-drawn
// items, sorted or not, with a vertical scroll bar.
#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "controls/control_common.h"
#include "controls/listbox.h"
#include "winapi/kernel.h"

namespace zt::ctl {
namespace {

// HasStrings decides which field carries the content given to LB_ADDSTRING: the text, or data
// alone for owner-drawn lists without strings. With strings, data stays 0 until LB_SETITEMDATA
// sets it.
struct Item {
  std::string text;
  UINT_PTR data = 0;
};

// The state of one list window. `selected` is -1 or a valid index, which Insert, Delete and Reset
// adjust as items move; `top` is the first item shown and is scrolled through SetTop.
struct List {
  std::vector<Item> items;
  int selected = -1;
  int top = 0;
  int itemHeight = 0;
  HFONT font = nullptr;
  bool focus = false;
  HWND scroll = nullptr;
  std::vector<int> tabs;  // pixels
  HWND notify = nullptr;  // a combo box, or null for the parent
  // Set by kListTrack. While on, Mouse picks without capture and reports the outcome to `notify`
  // with kComboListDone, so it needs `notify` set.
  bool tracking = false;
};

DWORD Style(HWND hwnd) {
  return StyleOf(hwnd);
}
bool OwnerDraw(HWND hwnd) {
  return Style(hwnd) & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE);
}
bool HasStrings(HWND hwnd) {
  return !OwnerDraw(hwnd) || (Style(hwnd) & LBS_HASSTRINGS);
}
int Count(const List& l) {
  return static_cast<int>(l.items.size());
}

// Draw, measure, compare and delete requests go past the combo box to its parent, while
// notifications stop at the combo box itself.
HWND OwnerOfItems(HWND hwnd, const List& l) {
  return l.notify ? GetParent(l.notify) : GetParent(hwnd);
}

// A combo box gets every notification, whatever the style; an ordinary parent gets them only with
// LBS_NOTIFY. The code travels in the high word of lParam, beside the list's handle.
void Notify(HWND hwnd, const List& l, int code) {
  if (l.notify) {
    SendMessage(l.notify, WM_COMMAND, GetWindowWord(hwnd, GWW_ID),
                MAKELPARAM(HandleValue(hwnd), code));
    return;
  }
  if (Style(hwnd) & LBS_NOTIFY) NotifyParent(hwnd, code);
}

RECT ItemArea(HWND hwnd, const List& l) {
  RECT r;
  GetClientRect(hwnd, &r);
  int inset = InnerBorderWidth(hwnd);
  InflateRect(&r, -inset, -inset);
  // The bar lies flush with the client's right edge and covers the inset there, so the inset is
  // not subtracted twice. A client 100 wide with inset 1 and a bar of 16 gives 99 - 15 = 84, where
  // the bar begins.
  if (l.scroll && IsWindowVisible(l.scroll)) r.right -= GetSystemMetrics(SM_CXVSCROLL) - inset;
  return r;
}

// Counts whole rows only: 50 pixels of 16-pixel items give 3. The result is at least 1, even for a
// tiny window or an item height not yet measured, so paging and clamping have something to work
// with.
int VisibleCount(HWND hwnd, const List& l) {
  RECT r = ItemArea(hwnd, l);
  int n = (r.bottom - r.top) / std::max(1, l.itemHeight);
  return std::max(1, n);
}

RECT ItemRect(HWND hwnd, const List& l, int index) {
  RECT area = ItemArea(hwnd, l);
  int y = area.top + (index - l.top) * l.itemHeight;
  return RECT{area.left, y, area.right, y + l.itemHeight};
}

void UpdateScrollBar(HWND hwnd, List& l) {
  if (!l.scroll) return;
  int visible = VisibleCount(hwnd, l);
  // The range ends at the highest useful top, not at the last item: 10 items with 4 visible scroll
  // from 0 to 6.
  int most = std::max(0, Count(l) - visible);
  bool needed = most > 0;
  bool always = Style(hwnd) & LBS_DISABLENOSCROLL;
  if (needed || always) {
    // The upper bound is at least 1 because an empty range would make Windows hide the bar, which
    // LBS_DISABLENOSCROLL wants shown but disabled.
    SetScrollRange(l.scroll, SB_CTL, 0, std::max(most, 1), FALSE);
    SetScrollPos(l.scroll, SB_CTL, l.top, TRUE);
    EnableScrollBar(l.scroll, SB_CTL, needed ? ESB_ENABLE_BOTH : ESB_DISABLE_BOTH);
  }
  bool show = needed || always;
  if (show != (IsWindowVisible(l.scroll) != 0)) {
    ShowWindow(l.scroll, show ? SW_SHOWNA : SW_HIDE);
    // Showing or hiding the bar changes the width of ItemArea, so every row has to be drawn again.
    InvalidateRect(hwnd, nullptr, TRUE);
  }
}

void PlaceScrollBar(HWND hwnd, List& l) {
  if (!l.scroll) return;
  RECT client;
  GetClientRect(hwnd, &client);
  int width = GetSystemMetrics(SM_CXVSCROLL);
  MoveWindow(l.scroll, client.right - width, client.top, width, client.bottom - client.top, TRUE);
}

// All scrolling comes through here, so callers may pass any value and have it clamped. An
// unchanged top returns before the bar is updated or anything is repainted; callers that changed
// the items must do that themselves.
void SetTop(HWND hwnd, List& l, int top) {
  int most = std::max(0, Count(l) - VisibleCount(hwnd, l));
  top = std::clamp(top, 0, most);
  if (top == l.top) return;
  l.top = top;
  UpdateScrollBar(hwnd, l);
  InvalidateRect(hwnd, nullptr, TRUE);
}

void EnsureVisible(HWND hwnd, List& l, int index) {
  if (index < 0) return;
  int visible = VisibleCount(hwnd, l);
  // Scrolls as little as possible: with 4 rows visible from top 0, index 6 moves top to 3, putting
  // the item on the last row.
  if (index < l.top) SetTop(hwnd, l, index);
  else if (index >= l.top + visible) SetTop(hwnd, l, index - visible + 1);
}

void DrawTabbed(HWND hwnd, const List& l, HDC dc, const std::string& text, const RECT& r) {
  if (!(Style(hwnd) & LBS_USETABSTOPS)) {
    RECT t = r;
    t.left += 2;
    DrawText(dc, text.c_str(), -1, &t, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    return;
  }
  int x = r.left + 2;
  size_t pos = 0;
  int column = 0;
  int defaultTab = l.tabs.empty() ? 0 : l.tabs.back();
  // Each piece between tabs is drawn by itself, then x moves to the next stop. The <= lets a text
  // ending in a tab draw a last empty piece and leave through the break.
  while (pos <= text.size()) {
    size_t tab = text.find('\t', pos);
    std::string piece = text.substr(pos, tab == std::string::npos ? std::string::npos : tab - pos);
    RECT t{x, r.top, r.right, r.bottom};
    DrawText(dc, piece.c_str(), -1, &t, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    if (tab == std::string::npos) break;
    SIZE size{};
    GetTextExtentPoint(dc, piece.c_str(), static_cast<int>(piece.size()), &size);
    int next = column < static_cast<int>(l.tabs.size())
                   ? r.left + 2 + l.tabs[static_cast<size_t>(column)]
                   : 0;
    // A stop that the text has already reached, or a column beyond the list of stops, falls back
    // to multiples of the last stop, or of 32 pixels when none are set. With a single stop at 50
    // and text 60 wide, the next piece starts at (60 / 50 + 1) * 50 = 100. The + 1 keeps x moving
    // forward.
    if (next <= x + size.cx) {
      int step = defaultTab > 0 ? defaultTab : 32;
      next = r.left + 2 + ((x + size.cx - r.left - 2) / step + 1) * step;
    }
    x = next;
    ++column;
    pos = tab + 1;
  }
}

// Index -1 stands for the focus rectangle of an empty list: it borrows the top row's rectangle,
// carries data 0 and is never marked selected. For a combo box, the type and ID are the combo's,
// but hwndItem remains the list, whose coordinates rcItem uses.
void DrawOwnerItem(HWND hwnd, const List& l, HDC dc, int index, UINT action) {
  DRAWITEMSTRUCT dis{};
  dis.CtlType = l.notify ? ODT_COMBOBOX : ODT_LISTBOX;
  dis.CtlID = GetWindowWord(l.notify ? l.notify : hwnd, GWW_ID);
  dis.itemID = static_cast<UINT>(index);
  dis.itemAction = action;
  bool caret = index == l.selected || (index == -1);
  dis.itemState = (index >= 0 && index == l.selected ? ODS_SELECTED : 0) |
                  (l.focus && caret ? ODS_FOCUS : 0) | (IsWindowEnabled(hwnd) ? 0 : ODS_DISABLED);
  dis.hwndItem = hwnd;
  dis.hDC = dc;
  dis.rcItem = ItemRect(hwnd, l, index < 0 ? l.top : index);
  dis.itemData = index >= 0 ? l.items[static_cast<size_t>(index)].data : 0;
  SendMessage(OwnerOfItems(hwnd, l), WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
}

void DrawStringItem(HWND hwnd, const List& l, HDC dc, int index) {
  RECT r = ItemRect(hwnd, l, index);
  bool selected = index == l.selected;
  if (selected) {
    FillRect(dc, &r, SysBrush(COLOR_HIGHLIGHT));
    SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
  } else {
    FillRect(dc, &r, ControlColours(hwnd, dc, CTLCOLOR_LISTBOX));
    SetTextColor(dc, IsWindowEnabled(hwnd) ? GetSysColor(COLOR_WINDOWTEXT) : DisabledTextColour());
  }
  SetBkMode(dc, TRANSPARENT);
  DrawTabbed(hwnd, l, dc, l.items[static_cast<size_t>(index)].text, r);
  if (selected && l.focus) DrawFocusRect(dc, &r);
}

// Draws one item outside a paint cycle (selection and focus changes).
void RedrawItem(HWND hwnd, List& l, int index, UINT action) {
  if (!IsWindowVisible(hwnd)) return;
  // Index -1 gets through only for a focus action, and then only the owner-drawn branch below acts
  // on it. Select relies on this when the old or new selection is -1.
  if (index >= Count(l) || (index < 0 && !(action & ODA_FOCUS))) return;
  int visible = VisibleCount(hwnd, l);
  if (index >= 0 && (index < l.top || index >= l.top + visible)) return;
  HDC dc = GetDC(hwnd);
  HFONT old = SelectControlFont(dc, l.font);
  RECT area = ItemArea(hwnd, l);
  HRGN clip = CreateRectRgnIndirect(&area);
  SelectClipRgn(dc, clip);
  // SelectClipRgn copies the region, so the handle can be deleted while the clipping stays in
  // force.
  DeleteObject(clip);
  if (OwnerDraw(hwnd)) DrawOwnerItem(hwnd, l, dc, index, action);
  else if (index >= 0) DrawStringItem(hwnd, l, dc, index);
  SelectObject(dc, old);
  ReleaseDC(hwnd, dc);
}

void Paint(HWND hwnd, List& l, HDC dc) {
  RECT client;
  GetClientRect(hwnd, &client);
  HBRUSH back = ControlColours(hwnd, dc, CTLCOLOR_LISTBOX);
  FillRect(dc, &client, back);
  DrawInnerBorder(hwnd, dc, client);
  RECT area = ItemArea(hwnd, l);
  HRGN clip = CreateRectRgnIndirect(&area);
  SelectClipRgn(dc, clip);
  DeleteObject(clip);
  HFONT old = SelectControlFont(dc, l.font);
  // One row more than the whole rows that fit, so a partly visible row at the bottom is drawn too;
  // the clip region cuts it off.
  int last = std::min(Count(l), l.top + VisibleCount(hwnd, l) + 1);
  for (int i = l.top; i < last; ++i) {
    if (OwnerDraw(hwnd)) {
      DrawOwnerItem(hwnd, l, dc, i, ODA_DRAWENTIRE);
    } else {
      DrawStringItem(hwnd, l, dc, i);
    }
  }
  // Asked for after the rows, since drawing them would paint over the focus rectangle. With no
  // items, `selected` is -1, which DrawOwnerItem accepts.
  if (OwnerDraw(hwnd) && l.focus && (l.selected >= 0 || Count(l) == 0))
    DrawOwnerItem(hwnd, l, dc, l.selected, ODA_FOCUS);
  SelectObject(dc, old);
  SelectClipRgn(dc, nullptr);
}

// Moves the selection; `user` changes notify the owner.
void Select(HWND hwnd, List& l, int index, bool user) {
  // An index out of range clears the selection rather than failing; LB_SETCURSEL reports the error
  // itself.
  if (index < -1 || index >= Count(l)) index = -1;
  if (index == l.selected) {
    EnsureVisible(hwnd, l, index);
    return;
  }
  int old = l.selected;
  l.selected = index;
  int oldTop = l.top;
  EnsureVisible(hwnd, l, index);
  // If the list scrolled, SetTop has already invalidated all of it. Otherwise only the two rows
  // concerned are drawn, the old one first, after `selected` has changed so that each shows its
  // new state.
  if (l.top == oldTop) {
    RedrawItem(hwnd, l, old, ODA_SELECT);
    RedrawItem(hwnd, l, index, ODA_SELECT);
    if (OwnerDraw(hwnd) && l.focus && index >= 0) RedrawItem(hwnd, l, index, ODA_FOCUS);
  }
  // Sent last, when selection and scroll position are final, because the owner may query or change
  // the list from its handler. Selecting the same item again returned earlier and sends nothing.
  if (user) Notify(hwnd, l, LBN_SELCHANGE);
}

// `a` is not in the list yet, hence its ID of -1. Strings compare without regard to case; an
// owner-drawn list without strings leaves the order to the owner through WM_COMPAREITEM.
int Compare(HWND hwnd, const List& l, const Item& a, int indexB) {
  const Item& b = l.items[static_cast<size_t>(indexB)];
  if (HasStrings(hwnd)) return lstrcmpi(a.text.c_str(), b.text.c_str());
  COMPAREITEMSTRUCT cis{};
  HWND control = l.notify ? l.notify : hwnd;
  cis.CtlType = l.notify ? ODT_COMBOBOX : ODT_LISTBOX;
  cis.CtlID = GetWindowWord(control, GWW_ID);
  cis.hwndItem = control;
  cis.itemID1 = static_cast<UINT>(-1);
  cis.itemData1 = a.data;
  cis.itemID2 = static_cast<UINT>(indexB);
  cis.itemData2 = b.data;
  return static_cast<int>(SendMessage(OwnerOfItems(hwnd, l), WM_COMPAREITEM, cis.CtlID,
                                      reinterpret_cast<LPARAM>(&cis)));
}

Item MakeItem(HWND hwnd, LPARAM lParam) {
  Item item;
  if (HasStrings(hwnd)) {
    auto* text = reinterpret_cast<LPCSTR>(lParam);
    // The string is copied, so the sender's buffer need only last for the message; null counts as
    // empty text.
    item.text = text ? text : "";
  } else {
    item.data = static_cast<UINT_PTR>(lParam);
  }
  return item;
}

int Insert(HWND hwnd, List& l, int index, Item item) {
  // LB_INSERTSTRING with -1 appends, as does any position out of range. No sorting happens here,
  // even with LBS_SORT.
  if (index < 0 || index > Count(l)) index = Count(l);
  l.items.insert(l.items.begin() + index, std::move(item));
  // The selection stays with its item: inserting at 2 while 2 is selected makes it 3.
  if (l.selected >= index) ++l.selected;
  UpdateScrollBar(hwnd, l);
  InvalidateRect(hwnd, nullptr, TRUE);
  return index;
}

int Add(HWND hwnd, List& l, LPARAM lParam) {
  Item item = MakeItem(hwnd, lParam);
  int index = Count(l);
  // Walks past every item that is less than or equal, so equal items keep the order in which they
  // were added: "b" added to a, b, c goes to index 2. The result is sorted only if the existing
  // items are.
  if (Style(hwnd) & LBS_SORT) {
    index = 0;
    while (index < Count(l) && Compare(hwnd, l, item, index) >= 0) ++index;
  }
  return Insert(hwnd, l, index, std::move(item));
}

// Must run before the item is erased, since it reads the item's data, which the owner may need in
// order to free what it refers to.
void SendDeleteItem(HWND hwnd, const List& l, int index) {
  if (!OwnerDraw(hwnd)) return;
  DELETEITEMSTRUCT dis{};
  HWND control = l.notify ? l.notify : hwnd;
  dis.CtlType = l.notify ? ODT_COMBOBOX : ODT_LISTBOX;
  dis.CtlID = GetWindowWord(control, GWW_ID);
  dis.itemID = static_cast<UINT>(index);
  dis.hwndItem = control;
  dis.itemData = l.items[static_cast<size_t>(index)].data;
  SendMessage(OwnerOfItems(hwnd, l), WM_DELETEITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
}

int Delete(HWND hwnd, List& l, int index) {
  if (index < 0 || index >= Count(l)) return LB_ERR;
  SendDeleteItem(hwnd, l, index);
  l.items.erase(l.items.begin() + index);
  if (l.selected == index) l.selected = -1;
  else if (l.selected > index) --l.selected;
  // Fewer items can leave top past its new limit, so it is clamped again. SetTop does nothing if
  // top still fits, hence the separate update and repaint after it.
  SetTop(hwnd, l, l.top);
  UpdateScrollBar(hwnd, l);
  InvalidateRect(hwnd, nullptr, TRUE);
  return Count(l);
}

void Reset(HWND hwnd, List& l) {
  // Goes from the last item to the first while all are still stored, so each index sent to the
  // owner matches its item.
  for (int i = Count(l) - 1; i >= 0; --i) SendDeleteItem(hwnd, l, i);
  l.items.clear();
  l.selected = -1;
  l.top = 0;
  UpdateScrollBar(hwnd, l);
  InvalidateRect(hwnd, nullptr, TRUE);
}

int Find(HWND hwnd, const List& l, int after, LPCSTR text, bool exact) {
  int n = Count(l);
  if (n == 0) return LB_ERR;
  std::string wanted = text ? text : "";
  // The search starts after `after` and wraps round to end on that item: with 5 items and after =
  // 3 it tries 4, 0, 1, 2, 3. A start of -1, or one out of range, begins at item 0.
  int start = after < -1 || after >= n ? -1 : after;
  for (int step = 1; step <= n; ++step) {
    int i = (start + step) % n;
    const Item& item = l.items[static_cast<size_t>(i)];
    if (!HasStrings(hwnd)) {
      // Without strings, the pointer argument is itself the value sought and is compared with
      // data, never read as text.
      if (item.data == static_cast<UINT_PTR>(reinterpret_cast<uintptr_t>(text))) return i;
      continue;
    }
    // Cutting the item to the length of the wanted text makes the comparison a prefix match; an
    // empty prefix matches the first item tried.
    std::string candidate = exact ? item.text : item.text.substr(0, wanted.size());
    if (lstrcmpi(candidate.c_str(), wanted.c_str()) == 0) return i;
  }
  return LB_ERR;
}

// A point above the rows gives the item just before top, and one below them an item past the view,
// so that Select scrolls towards the pointer during a drag. The last item is the limit. Callers
// check for an empty list first.
int ItemAt(HWND hwnd, const List& l, POINT pt) {
  RECT area = ItemArea(hwnd, l);
  if (pt.y < area.top) return std::max(0, l.top - 1);
  int index = l.top + (pt.y - area.top) / std::max(1, l.itemHeight);
  return std::min(index, Count(l) - 1);
}

void MeasureItems(HWND hwnd, List& l) {
  l.itemHeight = FontLineHeight(hwnd, l.font);
  if (!OwnerDraw(hwnd)) return;
  MEASUREITEMSTRUCT mis{};
  HWND control = l.notify ? l.notify : hwnd;
  mis.CtlType = l.notify ? ODT_COMBOBOX : ODT_LISTBOX;
  mis.CtlID = GetWindowWord(control, GWW_ID);
  RECT client;
  GetClientRect(hwnd, &client);
  mis.itemWidth = static_cast<UINT>(client.right);
  // Starts from the font's line height, which remains in force if the owner leaves the field alone
  // or answers with a height outside 1 to 255.
  mis.itemHeight = static_cast<UINT>(l.itemHeight);
  SendMessage(OwnerOfItems(hwnd, l), WM_MEASUREITEM, mis.CtlID, reinterpret_cast<LPARAM>(&mis));
  if (mis.itemHeight > 0 && mis.itemHeight < 256) l.itemHeight = static_cast<int>(mis.itemHeight);
}

void KeyDown(HWND hwnd, List& l, WPARAM key) {
  int n = Count(l);
  if (n == 0) return;
  // A page is one row short of the view, so one row carries over: with 4 visible, page down from 5
  // goes to 8.
  int page = std::max(1, VisibleCount(hwnd, l) - 1);
  int at = l.selected;
  switch (key) {
    // Without a selection, up and page up choose the first item; down reaches it too, since -1 + 1
    // is 0.
    case VK_UP: at = at < 0 ? 0 : at - 1; break;
    case VK_DOWN: at = at + 1; break;
    case VK_PRIOR: at = at < 0 ? 0 : at - page; break;
    case VK_NEXT: at = at + page; break;
    case VK_HOME: at = 0; break;
    case VK_END: at = n - 1; break;
    default: return;
  }
  // The clamp makes a key at either end choose the same item again, which Select ignores without
  // notifying.
  Select(hwnd, l, std::clamp(at, 0, n - 1), true);
}

// Moves only the view; the selection may scroll out of sight. Targets beyond the ends, such as
// Count for SB_BOTTOM, rely on the clamp in SetTop.
void Scroll(HWND hwnd, List& l, WPARAM code, int pos) {
  int page = std::max(1, VisibleCount(hwnd, l) - 1);
  switch (code) {
    case SB_LINEUP: SetTop(hwnd, l, l.top - 1); break;
    case SB_LINEDOWN: SetTop(hwnd, l, l.top + 1); break;
    case SB_PAGEUP: SetTop(hwnd, l, l.top - page); break;
    case SB_PAGEDOWN: SetTop(hwnd, l, l.top + page); break;
    case SB_TOP: SetTop(hwnd, l, 0); break;
    case SB_BOTTOM: SetTop(hwnd, l, Count(l)); break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: SetTop(hwnd, l, pos); break;
    default: break;
  }
}

// An owner-drawn list asks for its focus rectangle on the selected item,
// or on item -1 while it is empty; a list with items and no selection has
// none, as on paint.
void SetFocusState(HWND hwnd, List& l, bool focus) {
  // Set before drawing, because the drawing code reads it to decide whether the item has the
  // focus.
  l.focus = focus;
  if (OwnerDraw(hwnd)) {
    if (l.selected >= 0 || Count(l) == 0) RedrawItem(hwnd, l, l.selected, ODA_FOCUS);
  } else InvalidateRect(hwnd, nullptr, FALSE);
}

LRESULT Mouse(HWND hwnd, List& l, UINT message, LPARAM lParam) {
  POINT pt = MAKEPOINT(lParam);
  RECT client;
  GetClientRect(hwnd, &client);
  bool inside = PtInRect(&client, pt);
  if (l.tracking) {
    // A dropped combo list: the pointer picks, a release inside chooses,
    // a press outside dismisses.
    if (message == WM_MOUSEMOVE && inside && Count(l)) Select(hwnd, l, ItemAt(hwnd, l, pt), true);
    if (message == WM_LBUTTONDOWN && !inside) SendMessage(l.notify, kComboListDone, 0, 0);
    if (message == WM_LBUTTONDOWN && inside && Count(l)) Select(hwnd, l, ItemAt(hwnd, l, pt), true);
    // The last argument tells the combo box the outcome: 1 for a choice, 0 for a dismissal.
    if (message == WM_LBUTTONUP && inside) SendMessage(l.notify, kComboListDone, 1, 0);
    return 0;
  }
  switch (message) {
    case WM_LBUTTONDOWN:
      // The list of a combo box leaves the focus with its combo box.
      if (l.notify) {
        // Focus already on the combo box or on a child of it, such as an edit field, is left where
        // it is.
        if (GetFocus() != l.notify && !IsChild(l.notify, GetFocus())) SetFocus(l.notify);
      } else if (GetFocus() != hwnd) {
        SetFocus(hwnd);
      }
      // Changing the focus sends messages whose handlers may destroy this window, so it is checked
      // before the list's state is used again.
      if (!IsWindow(hwnd)) return 0;
      SetCapture(hwnd);
      if (Count(l)) Select(hwnd, l, ItemAt(hwnd, l, pt), true);
      return 0;
    case WM_MOUSEMOVE:
      if (GetCapture() == hwnd && Count(l)) {
        // Capture delivers moves outside the window as well. Each such move scrolls a row before
        // ItemAt picks, so a drag above the list with top at 5 sets top to 4, then selects item 3
        // and scrolls to it.
        if (pt.y < 0) SetTop(hwnd, l, l.top - 1);
        if (pt.y >= client.bottom) SetTop(hwnd, l, l.top + 1);
        Select(hwnd, l, ItemAt(hwnd, l, pt), true);
      }
      return 0;
    case WM_LBUTTONUP:
      if (GetCapture() == hwnd) ReleaseCapture();
      return 0;
    case WM_LBUTTONDBLCLK:
      // The first press of the pair has already made the selection, so only a double click on the
      // selected item counts.
      if (inside && Count(l) && ItemAt(hwnd, l, pt) == l.selected) Notify(hwnd, l, LBN_DBLCLK);
      return 0;
    default: return 0;
  }
}

LRESULT Messages(HWND hwnd, List& l, UINT message, WPARAM wParam, LPARAM lParam) {
  // The low word is read as signed, so 0xFFFF from a 16-bit style caller means -1.
  int index = static_cast<int>(static_cast<int16_t>(wParam));
  switch (message) {
    case LB_ADDSTRING: return Add(hwnd, l, lParam);
    case LB_INSERTSTRING: return Insert(hwnd, l, index, MakeItem(hwnd, lParam));
    case LB_DELETESTRING: return Delete(hwnd, l, index);
    case LB_RESETCONTENT: Reset(hwnd, l); return 0;
    case LB_SETCURSEL:
      Select(hwnd, l, index, false);
      // Clearing the selection with -1 also returns LB_ERR, although it took effect.
      return index < 0 || index >= Count(l) ? LB_ERR : index;
    case LB_GETCURSEL: return l.selected;
    case LB_GETSEL: return index >= 0 && index < Count(l) ? index == l.selected : LB_ERR;
    case LB_GETCOUNT: return Count(l);
    case LB_GETTEXT:
    case LB_GETTEXTLEN: {
      if (index < 0 || index >= Count(l)) return LB_ERR;
      const Item& item = l.items[static_cast<size_t>(index)];
      if (!HasStrings(hwnd)) {
        if (message == LB_GETTEXT && lParam)
          std::memcpy(reinterpret_cast<void*>(lParam), &item.data, sizeof item.data);
        return sizeof item.data;
      }
      // The message carries no buffer size, so the caller must provide room for the length from
      // LB_GETTEXTLEN plus the terminator, which is copied but not counted.
      if (message == LB_GETTEXT && lParam)
        std::memcpy(reinterpret_cast<char*>(lParam), item.text.c_str(), item.text.size() + 1);
      return static_cast<LRESULT>(item.text.size());
    }
    case LB_GETITEMDATA:
      if (index < 0 || index >= Count(l)) return LB_ERR;
      return static_cast<LRESULT>(l.items[static_cast<size_t>(index)].data);
    case LB_SETITEMDATA:
      if (index < 0 || index >= Count(l)) return LB_ERR;
      l.items[static_cast<size_t>(index)].data = static_cast<UINT_PTR>(lParam);
      return 0;
    case LB_FINDSTRING:
    case LB_FINDSTRINGEXACT:
      return Find(hwnd, l, index, reinterpret_cast<LPCSTR>(lParam), message == LB_FINDSTRINGEXACT);
    case LB_SELECTSTRING: {
      // Programmatic selection passes false to Select, so the owner gets no LBN_SELCHANGE.
      int found = Find(hwnd, l, index, reinterpret_cast<LPCSTR>(lParam), false);
      if (found != LB_ERR) Select(hwnd, l, found, false);
      return found;
    }
    case LB_GETTOPINDEX: return l.top;
    case LB_SETTOPINDEX: SetTop(hwnd, l, index); return 0;
    case LB_GETITEMRECT:
      if (index < 0 || index >= Count(l) || !lParam) return LB_ERR;
      *reinterpret_cast<RECT*>(lParam) = ItemRect(hwnd, l, index);
      return 0;
    case LB_GETITEMHEIGHT: return l.itemHeight;
    case LB_SETITEMHEIGHT:
      if (LOWORD(lParam) == 0 || LOWORD(lParam) > 255) return LB_ERR;
      // One height serves all items; the index in wParam is not used.
      l.itemHeight = LOWORD(lParam);
      UpdateScrollBar(hwnd, l);
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case LB_SETTABSTOPS: {
      l.tabs.clear();
      int baseX = DialogBaseUnitX(OwnerOfItems(hwnd, l));
      auto* stops = reinterpret_cast<const int*>(lParam);
      if (wParam == 1 && stops) {
        // Stops arrive in dialog units, four to a base unit: a stop of 8 with a base of 8 pixels
        // becomes 16. A count of 0 leaves no stops, and DrawTabbed then uses its 32-pixel step.
        l.tabs.push_back(MulDiv(stops[0], baseX, 4));
      } else if (stops) {
        for (WPARAM i = 0; i < wParam; ++i) l.tabs.push_back(MulDiv(stops[i], baseX, 4));
      }
      InvalidateRect(hwnd, nullptr, TRUE);
      return TRUE;
    }
    default: return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

LRESULT Handle(HWND hwnd, List& l, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      // The bar is created hidden and shown by UpdateScrollBar when needed. Without WS_VSCROLL,
      // `scroll` stays null and the scroll bar functions return at once.
      if (Style(hwnd) & WS_VSCROLL) {
        l.scroll = CreateWindow("SCROLLBAR", "", WS_CHILD | SBS_VERT, 0, 0, 0, 0, hwnd, nullptr,
                                GetWindowInstance(hwnd), nullptr);
        PlaceScrollBar(hwnd, l);
      }
      // Must come before UpdateScrollBar, whose visible count depends on the item height.
      MeasureItems(hwnd, l);
      UpdateScrollBar(hwnd, l);
      return 0;
    case kListSetNotify:
      l.notify = reinterpret_cast<HWND>(wParam);
      // Items are measured again because a combo box changes both who is asked and the control
      // type and ID in the request.
      MeasureItems(hwnd, l);
      return 0;
    case kListTrack: l.tracking = wParam != 0; return 0;
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_NCPAINT:
      if (PaintSunkenFrame(hwnd)) return 0;
      return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_PAINT: return PaintClient(hwnd, [&](HDC dc) { Paint(hwnd, l, dc); });
    // Claims the erase is done, since Paint fills the whole client area itself; erasing here as
    // well would flicker.
    case WM_ERASEBKGND: return 1;
    case WM_SIZE:
      PlaceScrollBar(hwnd, l);
      UpdateScrollBar(hwnd, l);
      // A taller window shows more rows and lowers the highest useful top, so the current one is
      // clamped again.
      SetTop(hwnd, l, l.top);
      return 0;
    case WM_SETFONT:
      l.font = reinterpret_cast<HFONT>(wParam);
      // An owner-drawn list keeps the height its owner gave; only a list of strings follows the
      // new font.
      if (!OwnerDraw(hwnd)) MeasureItems(hwnd, l);
      UpdateScrollBar(hwnd, l);
      if (LOWORD(lParam)) InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(l.font);
    case WM_SETFOCUS:
      SetFocusState(hwnd, l, true);
      ControlGotFocus(hwnd);
      Notify(hwnd, l, LBN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      SetFocusState(hwnd, l, false);
      Notify(hwnd, l, LBN_KILLFOCUS);
      return 0;
    case WM_ENABLE: InvalidateRect(hwnd, nullptr, TRUE); return 0;
    case WM_VSCROLL: Scroll(hwnd, l, wParam, static_cast<int16_t>(LOWORD(lParam))); return 0;
    case WM_KEYDOWN: KeyDown(hwnd, l, wParam); return 0;
    case WM_CHAR: {
      if (!HasStrings(hwnd) || wParam < 0x20) return 0;
      char prefix[2] = {static_cast<char>(wParam), 0};
      // Starting after the selection lets repeated presses of a key step through the items that
      // begin with it, wrapping at the end.
      int found = Find(hwnd, l, l.selected, prefix, false);
      if (found != LB_ERR) Select(hwnd, l, found, true);
      return 0;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_MOUSEMOVE: return Mouse(hwnd, l, message, lParam);
    case WM_MOUSEACTIVATE:
      // Clicking a combo box's list must not activate it, or the window that holds the combo box
      // would lose its active state.
      if (l.notify) return MA_NOACTIVATE;
      return DefWindowProc(hwnd, message, wParam, lParam);
    // Emptying the list here sends the owner WM_DELETEITEM for each remaining item while the
    // window handle still exists.
    case WM_DESTROY: Reset(hwnd, l); return DefWindowProc(hwnd, message, wParam, lParam);
    default: return Messages(hwnd, l, message, wParam, lParam);
  }
}

}  // namespace

LRESULT CALLBACK ListBoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return RunControl<List>(hwnd, message, wParam, lParam, Handle);
}

// Behaves just as a list box does; what sets a combo box's list apart arrives later through
// kListSetNotify and kListTrack.
LRESULT CALLBACK ComboListProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return ListBoxProc(hwnd, message, wParam, lParam);
}

}  // namespace zt::ctl
