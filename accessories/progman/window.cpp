/*
 * Shows the groups in one list box and the items of the current group in an owner-drawn one, and
 * starts or deletes items on request. The selection lives in executeState.currentGroup, which both
 * the group list and the DDE commands can change; FillItems rebuilds the item list and its icons
 * from it. The window procedure offers each message to the DDE server first and refreshes the
 * lists when a command has changed something. Enter and Delete are caught in the message loop,
 * before the item list box sees them.
 */
#include "window.h"

#include <string>
#include <vector>

#include "execute.h"
#include "groups.h"
#include "server.h"

namespace {

constexpr int kGroupList = 1;
constexpr int kItemList = 2;
constexpr int kGroupListWidth = 160;
// DrawItem puts the icon 2 pixels below the top, which leaves 32 pixels for it and 2 more
// underneath.
constexpr int kItemHeight = 36;

struct WindowState {
  HWND groups = nullptr;
  HWND items = nullptr;
  std::vector<HICON> icons;  // one per item of the group shown
  UINT openMessage = 0;
};
WindowState ui;

// For a child window, CreateWindow takes the control's number in its menu parameter, hence the
// cast.
HMENU Id(int id) {
  return reinterpret_cast<HMENU>(static_cast<uintptr_t>(id));
}

void FreeIcons() {
  for (HICON icon : ui.icons)
    if (icon) DestroyIcon(icon);
  ui.icons.clear();
}

// Null when no group is chosen or the index lies past the end. The pointer leads into pmGroups and
// holds only until that vector changes.
const PMGroup* Shown() {
  const int k = executeState.currentGroup;
  return k >= 0 && k < static_cast<int>(pmGroups.size()) ? &pmGroups[static_cast<size_t>(k)]
                                                         : nullptr;
}

std::string ProgramOf(const std::string& command) {
  // With a closing quote at position 12, the 11 characters between the quotes are taken. Without
  // one, find gives npos and the length npos - 1 still covers the rest of the text.
  if (!command.empty() && command[0] == '"') return command.substr(1, command.find('"', 1) - 1);
  return command.substr(0, command.find(' '));
}

void FillItems() {
  SendMessage(ui.items, LB_RESETCONTENT, 0, 0);
  // The rows are gone before their icons are destroyed, so no row is left that could be drawn with
  // a dead handle.
  FreeIcons();
  const PMGroup* group = Shown();
  if (!group) return;
  for (const PMItem& item : group->items) {
    const std::string source = item.iconPath.empty() ? ProgramOf(item.command) : item.iconPath;
    HICON icon = ExtractIcon(nullptr, source.c_str(), static_cast<UINT>(item.iconIndex));
    // An item without an icon still gets an entry, since DrawItem looks icons up by row number and
    // a skipped one would shift all those after it.
    ui.icons.push_back(icon ? icon : nullptr);
    SendMessage(ui.items, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.title.c_str()));
  }
}

void StartItem(HWND window, int index) {
  const PMGroup* group = Shown();
  if (!group || index < 0 || index >= static_cast<int>(group->items.size())) return;
  const PMItem& item = group->items[static_cast<size_t>(index)];
  // The program started takes over the current drive and directory, so they are set to the item's
  // for the WinExec call and put back afterwards.
  const int drive = DosGetCurrentDrive();
  char before[260] = {};
  DosGetCurrentDir(0, before, sizeof before);
  const std::string& dir = item.directory;
  if (dir.size() >= 2 && dir[1] == ':') {
    // Clearing bit 0x20 makes a letter upper case: d (0x64) becomes D (0x44), which is drive
    // number 3, counting from A as 0.
    const char letter = static_cast<char>(dir[0] & ~0x20);
    if (letter >= 'A' && letter <= 'Z') DosSetCurrentDrive(letter - 'A');
  }
  if (!dir.empty()) DosChangeDir(dir.c_str());
  const UINT result = WinExec(item.command.c_str(), SW_SHOWNORMAL);
  // The drive goes back first, because the saved directory was read while that drive was current.
  DosSetCurrentDrive(drive);
  DosChangeDir(before);
  // WinExec reports success with a value above 31; lower values are error numbers and are shown to
  // the user.
  if (result > 31) return;
  const std::string text = "Cannot start " + item.command + " (error " + std::to_string(result) +
                           ").\n\nCheck that the program is still installed there.";
  MessageBeep(MB_ICONEXCLAMATION);
  MessageBox(window, text.c_str(), kProgManTitle, MB_OK | MB_ICONEXCLAMATION);
}

void AskToDelete(HWND window, int index) {
  const PMGroup* group = Shown();
  if (!group || index < 0 || index >= static_cast<int>(group->items.size())) return;
  const std::string text = "Are you sure you want to delete the item \"" +
                           group->items[static_cast<size_t>(index)].title + "\"?";
  MessageBeep(MB_ICONQUESTION);
  if (MessageBox(window, text.c_str(), "Delete", MB_YESNO | MB_ICONQUESTION) != IDYES) return;
  // The list position serves directly as the item's index in the group, which holds because the
  // item list is not sorted.
  if (!DeleteItemAt(executeState.currentGroup, index)) {
    MessageBeep(MB_ICONEXCLAMATION);
    MessageBox(window, "The group file could not be written; the item stays.", kProgManTitle,
               MB_OK | MB_ICONEXCLAMATION);
  }
  RefreshLists(window);
}

void DrawItem(const DRAWITEMSTRUCT& d) {
  const bool selected = d.itemState & ODS_SELECTED;
  // The background is painted even for a row without an item, as when an empty list has the focus
  // and itemID is -1; the check below then ends the drawing.
  HBRUSH back = CreateSolidBrush(GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
  FillRect(d.hDC, &d.rcItem, back);
  DeleteObject(back);
  if (d.itemID >= ui.icons.size()) return;
  if (HICON icon = ui.icons[d.itemID]) DrawIcon(d.hDC, d.rcItem.left + 2, d.rcItem.top + 2, icon);
  char title[256] = {};
  SendMessage(ui.items, LB_GETTEXT, d.itemID, reinterpret_cast<LPARAM>(title));
  SetBkMode(d.hDC, TRANSPARENT);
  SetTextColor(d.hDC, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
  RECT text = d.rcItem;
  text.left += 40;
  DrawText(d.hDC, title, -1, &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
}

void OnCommand(HWND window, WPARAM wParam, LPARAM lParam) {
  const int code = HIWORD(lParam);
  if (LOWORD(wParam) == kGroupList && code == LBN_SELCHANGE) {
    // With nothing selected LB_GETCURSEL gives -1, for which Shown returns null and FillItems
    // leaves the item list empty.
    executeState.currentGroup = static_cast<int>(SendMessage(ui.groups, LB_GETCURSEL, 0, 0));
    FillItems();
  } else if (LOWORD(wParam) == kItemList && code == LBN_DBLCLK) {
    StartItem(window, static_cast<int>(SendMessage(ui.items, LB_GETCURSEL, 0, 0)));
  }
}

void Place(int width, int height) {
  MoveWindow(ui.groups, 0, 0, kGroupListWidth, height, TRUE);
  MoveWindow(ui.items, kGroupListWidth, 0, width - kGroupListWidth, height, TRUE);
}

LRESULT CALLBACK ProgManProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (HandleProgManServer(hwnd, message, wParam, lParam)) {
    // The flag is tested after every DDE message, but only RefreshLists clears it, so a change
    // made by a command shows at once.
    if (executeState.changed) RefreshLists(hwnd);
    return 0;
  }
  // The number of a registered message is known only at run time, so it cannot be a case label.
  // The test for 0 keeps WM_NULL out if registering failed.
  if (message == ui.openMessage && message != 0) {
    ShowWindow(hwnd, SW_SHOWNORMAL);
    BringWindowToTop(hwnd);
    return 1;
  }
  switch (message) {
    case WM_SIZE: Place(LOWORD(lParam), HIWORD(lParam)); return 0;
    case WM_COMMAND: OnCommand(hwnd, wParam, lParam); return 0;
    case WM_MEASUREITEM:
      // A list box with rows of fixed height asks for this while it is being created, when
      // ui.items is not yet set, so only lParam may be used here.
      reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)->itemHeight = kItemHeight;
      return TRUE;
    case WM_DRAWITEM: DrawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam)); return TRUE;
    case WM_DESTROY:
      FreeIcons();
      // Ends RunProgManLoop; closing by the user and an exit command from a client both arrive
      // here through WM_CLOSE.
      PostQuitMessage(0);
      return 0;
    default: return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

}  // namespace

HWND CreateProgManWindow(HINSTANCE instance) {
  // Registered before the window exists, so that the window procedure knows the number from its
  // first message on.
  ui.openMessage = RegisterWindowMessage(kOpenMessage);
  WNDCLASS wc{};
  wc.lpfnWndProc = ProgManProc;
  wc.hInstance = instance;
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(COLOR_WINDOW + 1));
  wc.lpszClassName = kProgManClass;
  if (!RegisterClass(&wc)) return nullptr;
  HWND window = CreateWindow(kProgManClass, kProgManTitle, WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                             CW_USEDEFAULT, 520, 360, nullptr, nullptr, instance, nullptr);
  if (!window) return nullptr;
  ui.groups =
      CreateWindow("LISTBOX", "", WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | LBS_NOTIFY, 0, 0,
                   10, 10, window, Id(kGroupList), instance, nullptr);
  // LBS_HASSTRINGS makes the list box keep the titles that DrawItem fetches with LB_GETTEXT.
  // LBS_SORT must stay out, or the rows would no longer match the items and icons by position.
  ui.items = CreateWindow("LISTBOX", "",
                          WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | LBS_NOTIFY |
                              LBS_OWNERDRAWFIXED | LBS_HASSTRINGS,
                          0, 0, 10, 10, window, Id(kItemList), instance, nullptr);
  RECT client;
  GetClientRect(window, &client);
  // Both lists were created 10 by 10 pixels; this gives them their real size from the client area.
  Place(client.right, client.bottom);
  RefreshLists(window);
  return window;
}

void RefreshLists(HWND) {
  executeState.changed = false;
  SendMessage(ui.groups, LB_RESETCONTENT, 0, 0);
  for (const PMGroup& g : pmGroups)
    SendMessage(ui.groups, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(g.name.c_str()));
  // Chooses the first group when none was chosen yet. With no groups at all the index stays -1,
  // and LB_SETCURSEL then just clears the selection.
  if (executeState.currentGroup < 0 && !pmGroups.empty()) executeState.currentGroup = 0;
  SendMessage(ui.groups, LB_SETCURSEL, static_cast<WPARAM>(executeState.currentGroup), 0);
  // Setting the selection by message sends no LBN_SELCHANGE, so the items have to be filled in
  // here.
  FillItems();
}

bool ItemKey(HWND window, WPARAM key) {
  if (key != VK_RETURN && key != VK_DELETE) return false;
  // Gives -1 when no item is selected; StartItem and AskToDelete both ignore it, and the key still
  // counts as handled.
  const int index = static_cast<int>(SendMessage(ui.items, LB_GETCURSEL, 0, 0));
  if (key == VK_RETURN) StartItem(window, index);
  else AskToDelete(window, index);
  return true;
}

HWND ItemList() {
  return ui.items;
}

int RunProgManLoop(HWND window) {
  MSG msg;
  while (GetMessage(&msg, nullptr, 0, 0)) {
    // Key messages go to the list box that has the focus, not to its parent, so they are caught
    // here. A handled key skips translation too, and no WM_CHAR follows from it.
    if (msg.hwnd == ui.items && msg.message == WM_KEYDOWN && ItemKey(window, msg.wParam)) continue;
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  return static_cast<int>(msg.wParam);
}
