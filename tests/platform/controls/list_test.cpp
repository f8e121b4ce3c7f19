// List boxes: a sorted owner-drawn list of item data ordered through
// WM_COMPAREITEM, string lists, keyboard, mouse and the scroll bar.
#include <functional>
#include <ostream>

#include "dialog_fixture.h"

namespace zt::test {
namespace {

constexpr int kList = 1123;

class ListTest : public DialogTest {
 protected:
  // Creates the dialog with the list and a default OK button, and keeps both handles. A test that
  // sets handler does so before this call, because a fixed owner-drawn list asks for its item
  // height while it is being created.
  HWND Open(DWORD style, int height = 60) {
    TemplateBuilder t(WS_POPUP | WS_VISIBLE, 10, 10, 200, 120, "List");
    t.Control("LISTBOX", "", kList, style | WS_BORDER | WS_VSCROLL | WS_TABSTOP, 4, 4, 150, height)
        .Control("BUTTON", "OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 4, 100, 40, 14);
    endOnCommand = false;
    dialog = Modeless(t);
    list = GetDlgItem(dialog, kList);
    return list;
  }
  // Reads the item data from top to bottom, which shows the order the list has sorted them into.
  std::vector<LRESULT> Data() {
    std::vector<LRESULT> out;
    LRESULT n = SendMessage(list, LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < n; ++i)
      out.push_back(SendMessage(list, LB_GETITEMDATA, static_cast<WPARAM>(i), 0));
    return out;
  }
  size_t Notified(int code) const { return CountCommands(kList, code); }
  HWND dialog = nullptr;
  HWND list = nullptr;
};

TEST_F(ListTest, SortedOwnerDrawListAsksTheOwnerToMeasureCompareAndDraw) {
  std::vector<UINT> drawnItems;
  int compares = 0;
  handler = [&](HWND, UINT message, WPARAM, LPARAM lParam) -> std::optional<INT_PTR> {
    if (message == WM_MEASUREITEM) {
      reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)->itemHeight = 14;
      return TRUE;
    }
    if (message == WM_COMPAREITEM) {
      auto* c = reinterpret_cast<COMPAREITEMSTRUCT*>(lParam);
      ++compares;
      // The new item is item 1, not yet in the list; item 2 is in it.
      EXPECT_EQ(c->CtlType, static_cast<UINT>(ODT_LISTBOX));
      EXPECT_EQ(c->CtlID, static_cast<UINT>(kList));
      EXPECT_EQ(c->hwndItem, list);
      // The item being placed has no index yet and comes as -1, while the one it is compared with
      // must already be in the list.
      EXPECT_EQ(static_cast<int>(c->itemID1), -1);
      EXPECT_LT(c->itemID2, static_cast<UINT>(SendMessage(list, LB_GETCOUNT, 0, 0)));
      // Later values first, and never "equal".
      return c->itemData1 >= c->itemData2 ? -1 : 1;
    }
    if (message == WM_DRAWITEM) {
      auto* d = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
      // Counts only full draws, so requests for a changed selection or focus do not appear among
      // them.
      if (d->itemAction == ODA_DRAWENTIRE) drawnItems.push_back(static_cast<UINT>(d->itemData));
      return TRUE;
    }
    // Anything else falls through to the fixture's usual handling.
    return std::nullopt;
  };
  Open(LBS_NOTIFY | LBS_SORT | LBS_OWNERDRAWFIXED | LBS_DISABLENOSCROLL);
  EXPECT_EQ(SendMessage(list, LB_GETITEMHEIGHT, 0, 0), 14);
  // The list has no LBS_HASSTRINGS, so the number itself is stored as item data. When 50 arrives
  // and 20 is there, 50 >= 20 gives -1 and 50 goes first; the list ends as 50, 40, 20, 10.
  for (LPARAM v : {20, 50, 10, 40}) SendMessage(list, LB_ADDSTRING, 0, v);
  EXPECT_GT(compares, 0);
  EXPECT_EQ(Data(), (std::vector<LRESULT>{50, 40, 20, 10}));
  SendMessage(list, LB_SETCURSEL, 0, 0);
  drawnItems.clear();
  // The test has not pumped since the items were added, so this call paints all four at once, from
  // the top.
  UpdateWindow(list);
  EXPECT_EQ(drawnItems, (std::vector<UINT>{50, 40, 20, 10}));
  // Index 9 lies past the last item, which is reported as LB_ERR.
  EXPECT_EQ(SendMessage(list, LB_GETITEMDATA, 9, 0), LB_ERR);
}

// The part of a draw request the test compares. The defaulted == lets whole vectors be compared at
// once.
struct DrawRequest {
  int item;
  UINT action;
  UINT state;  // ODS_SELECTED and ODS_FOCUS only
  bool operator==(const DrawRequest&) const = default;
};

// Lets gtest print a request in readable form when a comparison fails.
std::ostream& operator<<(std::ostream& out, const DrawRequest& d) {
  return out << "{" << d.item << ", action " << d.action << ", state " << d.state << "}";
}

// The owner learns from each request whether the item is selected and
// whether the list has the focus, so that it can draw the focus rectangle
// on and off; an empty list asks for it on item -1.
TEST_F(ListTest, OwnerDrawnListTellsTheFocusAndSelectionInEachDrawRequest) {
  std::vector<DrawRequest> drawn;
  handler = [&](HWND, UINT message, WPARAM, LPARAM lParam) -> std::optional<INT_PTR> {
    if (message == WM_COMPAREITEM) {
      auto* c = reinterpret_cast<COMPAREITEMSTRUCT*>(lParam);
      // Smaller values first, so 30 and then 10 end up as item 0 = 10 and item 1 = 30.
      return c->itemData1 <= c->itemData2 ? -1 : 1;
    }
    if (message != WM_DRAWITEM) return std::nullopt;
    auto* d = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
    // itemID is unsigned; the cast turns the value for "no item" into -1. Other state bits are
    // masked out so that they cannot upset the comparison.
    drawn.push_back(
        {static_cast<int>(d->itemID), d->itemAction, d->itemState & (ODS_SELECTED | ODS_FOCUS)});
    return TRUE;
  };
  Open(LBS_NOTIFY | LBS_SORT | LBS_OWNERDRAWFIXED);
  HWND ok = GetDlgItem(dialog, IDOK);
  SetFocus(list);
  Pump(dialog);
  ASSERT_FALSE(drawn.empty());
  EXPECT_EQ(drawn.back(), (DrawRequest{-1, ODA_FOCUS, ODS_FOCUS}));
  const UINT both = ODS_SELECTED | ODS_FOCUS;
  // One action and the exact requests it must cause. The steps run in order and each starts from
  // the focus and selection the one before it left, so they cannot be reordered or run alone.
  struct Step {
    const char* what;
    std::function<void()> act;
    std::vector<DrawRequest> expected;
  };
  // Moving the selection takes three requests: the old item is drawn plain, the new one selected,
  // and then the focus is drawn on the new one. With items but no selection, gaining the focus
  // asks for nothing.
  const Step steps[] = {
      {"empty list loses the focus", [&] { SetFocus(ok); }, {{-1, ODA_FOCUS, 0}}},
      {"items, no selection, focus back",
       [&] {
         for (LPARAM v : {30, 10}) SendMessage(list, LB_ADDSTRING, 0, v);
         // Drains the painting caused by the new items, and the clear after it drops those
         // requests, so only the focus change is measured.
         Pump(dialog);
         drawn.clear();
         SetFocus(list);
       },
       {}},
      {"selected by the program",
       [&] { SendMessage(list, LB_SETCURSEL, 1, 0); },
       {{1, ODA_SELECT, both}, {1, ODA_FOCUS, both}}},
      {"focus to the button", [&] { SetFocus(ok); }, {{1, ODA_FOCUS, ODS_SELECTED}}},
      {"focus back", [&] { SetFocus(list); }, {{1, ODA_FOCUS, both}}},
      {"up key",
       [&] { Key(dialog, VK_UP); },
       {{1, ODA_SELECT, 0}, {0, ODA_SELECT, both}, {0, ODA_FOCUS, both}}},
  };
  for (const Step& step : steps) {
    drawn.clear();
    step.act();
    EXPECT_EQ(drawn, step.expected) << step.what;
  }
  EXPECT_EQ(SendMessage(list, LB_GETITEMDATA, 0, 0), 10);
}

TEST_F(ListTest, KeysAndClicksChangeTheSelectionAndNotify) {
  Open(LBS_NOTIFY);
  for (const char* s : {"alpha", "beta", "gamma", "delta"})
    SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
  SendMessage(list, LB_SETCURSEL, 0, 0);
  EXPECT_EQ(Notified(LBN_SELCHANGE), 0u);  // not for the program's own changes
  SetFocus(list);
  Key(dialog, VK_DOWN);
  EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 1);
  Key(dialog, VK_END);
  EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 3);
  // A letter moves to the item that begins with it, here "gamma".
  Key(dialog, 'G', 'g');
  EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 2);
  // One each for Down, End and the letter.
  EXPECT_EQ(Notified(LBN_SELCHANGE), 3u);
  RECT item;
  SendMessage(list, LB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&item));
  POINT origin{0, 0};
  ClientToScreen(list, &origin);
  // The item rectangle is in client coordinates; adding the list's client origin gives the screen
  // point for the click.
  int x = origin.x + item.left + 5, y = origin.y + (item.top + item.bottom) / 2;
  Screen().Click(x, y);
  Screen().Click(x, y);
  Pump(dialog);
  EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 0);
  EXPECT_EQ(Notified(LBN_DBLCLK), 1u);
}

TEST_F(ListTest, StringListSortsWithoutRegardToCaseAndFinds) {
  // Sorted without regard to case, the items are accessories 0, Games 1, main 2 and Startup 3. A
  // plain comparison of bytes would put the capitals first.
  Open(LBS_SORT);
  for (const char* s : {"Startup", "accessories", "Games", "main"})
    SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
  char text[32];
  SendMessage(list, LB_GETTEXT, 1, reinterpret_cast<LPARAM>(text));
  EXPECT_STREQ(text, "Games");
  EXPECT_EQ(SendMessage(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                        reinterpret_cast<LPARAM>("MAIN")),
            2);
  // LB_FINDSTRING is content with a prefix, unlike the exact search below, which refuses "ma" for
  // "main".
  EXPECT_EQ(
      SendMessage(list, LB_FINDSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("st")), 3);
  EXPECT_EQ(SendMessage(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                        reinterpret_cast<LPARAM>("ma")),
            LB_ERR);
  // Returns how many items remain. "Games" then moves up to index 0, which explains the length of
  // 5.
  EXPECT_EQ(SendMessage(list, LB_DELETESTRING, 0, 0), 3);
  EXPECT_EQ(SendMessage(list, LB_GETTEXTLEN, 0, 0), 5);
}

TEST_F(ListTest, ScrollBarAppearsForALongListAndScrollsIt) {
  Open(LBS_NOTIFY, 40);
  // The scroll bar is a child window of the list. It exists from the start and stays hidden while
  // everything fits.
  HWND bar = GetWindow(list, GW_CHILD);
  ASSERT_NE(bar, nullptr);
  EXPECT_FALSE(IsWindowVisible(bar));
  for (int i = 0; i < 20; ++i) {
    std::string s = "item " + std::to_string(100 + i);
    SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s.c_str()));
  }
  EXPECT_TRUE(IsWindowVisible(bar));
  RECT r;
  GetWindowRect(bar, &r);
  // Three pixels above the bottom edge falls inside the arrow, and one click scrolls by one item.
  Screen().Click((r.left + r.right) / 2, r.bottom - 3);  // the down arrow
  Pump(dialog);
  EXPECT_EQ(SendMessage(list, LB_GETTOPINDEX, 0, 0), 1);
  SetFocus(list);
  Key(dialog, VK_END);
  LRESULT top = SendMessage(list, LB_GETTOPINDEX, 0, 0);
  // The number of visible rows depends on the font, so only a lower bound is checked.
  EXPECT_GT(top, 10);
  // Scrolling by keyboard must carry the bar along with the list.
  EXPECT_EQ(GetScrollPos(bar, SB_CTL), top);
}

}  // namespace
}  // namespace zt::test
