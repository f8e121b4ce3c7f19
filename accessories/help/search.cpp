// The Search window: the keywords that begin with what is typed (the list
// follows each key), or, when no keyword does, the topics that have every
// typed word in their text. The same window lists the History.
#include "engine_state.h"

namespace {

enum SearchId { kSearchEdit = 201, kSearchList, kShowButton };

constexpr int kSearchWidth = 320;
constexpr int kSearchHeight = 300;

// Children of the one Search window, set while it handles WM_CREATE and null again after
// WM_DESTROY.
HWND edit = nullptr;
HWND list = nullptr;
HWND label = nullptr;

// The topic number travels as the item's data, so ShowChosen needs no second table to get from a
// line to its topic. A negative answer means the list took no line, and there is nothing to attach
// the number to.
void AddTopicItem(const std::string& text, int topic) {
  const LRESULT at = SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
  if (at >= 0) SendMessage(list, LB_SETITEMDATA, static_cast<WPARAM>(at), topic);
}

void FillKeywords(const std::string& typed) {
  SendMessage(list, LB_RESETCONTENT, 0, 0);
  for (const help::IndexEntry* entry : help::KeywordsStartingWith(engine.file, typed))
    if (!entry->topics.empty()) AddTopicItem(entry->word, entry->topics.front());
  // The list itself is counted, because keywords without topics were left out above. Empty text
  // stays with the keywords even if there are none; otherwise an empty list leads to the search in
  // the topics' text.
  if (SendMessage(list, LB_GETCOUNT, 0, 0) > 0 || typed.empty()) {
    SetWindowText(label, "Keywords:");
  } else {
    SetWindowText(label, "Topics with these words:");
    for (uint16_t topic : help::TopicsWithAllWords(engine.file, typed))
      AddTopicItem(engine.file.topics[static_cast<size_t>(topic)].title, topic);
  }
  // The first line is chosen so that Show and Enter work without a click. In an empty list nothing
  // gets chosen, and ShowChosen then returns early.
  SendMessage(list, LB_SETCURSEL, 0, 0);
}

void FillHistory() {
  SendMessage(list, LB_RESETCONTENT, 0, 0);
  SetWindowText(label, "Topics shown, latest first:");
  // Walks the history from its end, where the latest topic stands. The list box has no sort style,
  // so the lines keep this order, and a topic that stands twice in the history is listed twice.
  for (auto it = engine.history.rbegin(); it != engine.history.rend(); ++it)
    AddTopicItem(engine.file.topics[static_cast<size_t>(*it)].title, *it);
  SendMessage(list, LB_SETCURSEL, 0, 0);
}

void ShowChosen(HWND window) {
  const LRESULT at = SendMessage(list, LB_GETCURSEL, 0, 0);
  if (at < 0) return;
  // Read before the window is destroyed, since the list goes with it and `list` is null
  // afterwards.
  const int topic = static_cast<int>(SendMessage(list, LB_GETITEMDATA, static_cast<WPARAM>(at), 0));
  DestroyWindow(window);
  engine.notice.clear();
  ShowTopic(topic, true);
  SetFocus(engine.text);
}

std::string EditText() {
  // Holds up to 127 characters and the closing null; longer text is cut.
  char text[128] = {};
  GetWindowText(edit, text, sizeof text);
  return text;
}

void CreateSearchChildren(HWND window) {
  HMENU noId = nullptr;
  label = CreateWindow("STATIC", "Keywords:", WS_CHILD | WS_VISIBLE, 8, 8, 290, 16, window, noId,
                       engine.instance, nullptr);
  edit = CreateWindow("EDIT", "", WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL,
                      8, 28, 290, 22, window, reinterpret_cast<HMENU>(kSearchEdit), engine.instance,
                      nullptr);
  list = CreateWindow(
      "LISTBOX", "", WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY, 8,
      56, 290, 170, window, reinterpret_cast<HMENU>(kSearchList), engine.instance, nullptr);
  CreateWindow("BUTTON", "&Show", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 8, 234, 90,
               24, window, reinterpret_cast<HMENU>(kShowButton), engine.instance, nullptr);
  CreateWindow("BUTTON", "Close", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 208, 234, 90,
               24, window, reinterpret_cast<HMENU>(IDCANCEL), engine.instance, nullptr);
}

// The label stands on the window's face colour.
LRESULT LabelColours(WPARAM dc) {
  // Made at the first need and kept in the engine state for later windows; EndEngine deletes it.
  if (!engine.faceBrush) engine.faceBrush = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
  SetBkMode(reinterpret_cast<HDC>(dc), TRANSPARENT);
  return reinterpret_cast<LRESULT>(engine.faceBrush);
}

// Control messages come in the 16-bit packing: WM_COMMAND has the id in wParam and the
// notification in the high word of lParam, and WM_CTLCOLOR has the kind of control there.
LRESULT CALLBACK SearchProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CTLCOLOR:
      if (HIWORD(lParam) == CTLCOLOR_STATIC) return LabelColours(wParam);
      return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_CREATE: CreateSearchChildren(hwnd); return 0;
    case WM_COMMAND:
      if (wParam == kSearchEdit && HIWORD(lParam) == EN_CHANGE) FillKeywords(EditText());
      // A double click, the Show button and Enter, which the dialog keys turn into IDOK, all end
      // in the same choice.
      if ((wParam == kSearchList && HIWORD(lParam) == LBN_DBLCLK) || wParam == kShowButton ||
          wParam == IDOK)
        ShowChosen(hwnd);
      if (wParam == IDCANCEL) DestroyWindow(hwnd);
      return 0;
    case WM_CLOSE: DestroyWindow(hwnd); return 0;
    case WM_DESTROY:
      // Cleared however the window was closed, because OpenSearch and EngineTakesMessage take a
      // non-null handle for a living window.
      engine.search = nullptr;
      edit = list = label = nullptr;
      return 0;
    default: return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

}  // namespace

void RegisterSearchClass(HINSTANCE instance) {
  RegisterHelpClass(instance, SearchProc, kSearchClass,
                    reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(COLOR_BTNFACE + 1)));
}

void OpenSearch(bool historyOnly) {
  if (!engine.loaded) return;
  // The old window must go before the new one is made: both use the same three child handles, and
  // its WM_DESTROY would otherwise clear those of the new window.
  if (engine.search) DestroyWindow(engine.search);
  RECT owner{};
  GetWindowRect(engine.window, &owner);
  engine.search =
      CreateWindow(kSearchClass, historyOnly ? "History" : "Search",
                   WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, owner.left + 30, owner.top + 60,
                   kSearchWidth, kSearchHeight, engine.window, nullptr, engine.instance, nullptr);
  if (!engine.search) return;
  // WM_CREATE has already run inside CreateWindow, so the children exist here. The History uses
  // the same window with the edit field hidden, so typing cannot replace its list with keywords.
  if (historyOnly) {
    ShowWindow(edit, SW_HIDE);
    FillHistory();
    SetFocus(list);
  } else {
    FillKeywords("");
    SetFocus(edit);
  }
}
