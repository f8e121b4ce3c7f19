// Combo boxes: the drop-down list and the edit field over an open list.
#include "dialog_fixture.h"

namespace zt::test {
namespace {

// The control id of the combo box, used both to fetch its handle and to pick its WM_COMMAND
// messages out of the recorded ones.
constexpr int kCombo = 1016;

class ComboTest : public DialogTest {
 protected:
  // Creates the dialog with the combo and a default OK button. The height is in dialog units and,
  // for a drop-down style, covers the field together with its open list, so a closed combo is much
  // lower than this number.
  HWND Open(DWORD style, int height) {
    TemplateBuilder t(WS_POPUP | WS_VISIBLE, 10, 10, 200, 120, "Combo");
    t.Control("COMBOBOX", "", kCombo, style | WS_VSCROLL | WS_TABSTOP, 12, 6, 90, height)
        .Control("BUTTON", "OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 4, 100, 40, 14);
    // Cleared before the dialog exists, so a command with id IDOK or IDCANCEL is only recorded and
    // the handles stay valid for the later checks.
    endOnCommand = false;
    dialog = Modeless(t);
    combo = GetDlgItem(dialog, kCombo);
    return combo;
  }
  void Add(std::initializer_list<const char*> items) {
    for (const char* s : items) SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
  }
  // Returns the notification codes in the order they arrived, since the start of the test or the
  // last commands.clear(). Focus changes and CBN_EDITUPDATE are left out so that the expected
  // sequences hold only list and choice events.
  std::vector<int> Codes() {
    std::vector<int> out;
    for (const Command& c : CommandsFrom(kCombo))
      if (c.code != CBN_SETFOCUS && c.code != CBN_KILLFOCUS && c.code != CBN_EDITUPDATE)
        out.push_back(c.code);
    return out;
  }
  HWND dialog = nullptr;
  HWND combo = nullptr;
};

TEST_F(ComboTest, DropDownListOpensAndAChoiceEndsWithSelEndOk) {
  Open(CBS_DROPDOWNLIST, 60);
  Add({"Ruler background", "Ruler foreground", "Zentraver border"});
  SendMessage(combo, CB_SETCURSEL, 0, 0);
  RECT field;
  GetWindowRect(combo, &field);
  EXPECT_LT(field.bottom - field.top, 30);  // only the field shows while closed
  ClickAt(dialog, combo);
  EXPECT_EQ(SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0), TRUE);
  RECT dropped;
  SendMessage(combo, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&dropped));
  // field was measured while the list was closed, so this proves that the list opens directly
  // below it without a gap.
  EXPECT_EQ(dropped.top, field.bottom);
  // One pixel of border at the top and one at the bottom are taken off, and the three items share
  // the rest.
  int itemHeight = (dropped.bottom - dropped.top - 2) / 3;
  // Skips the top border and two whole items, then goes half an item further, to the middle of
  // item 2. With an item height of 13 that is 1 + 26 + 6 = 33 pixels below the top.
  Screen().Click(dropped.left + 10, dropped.top + 1 + itemHeight * 2 + itemHeight / 2);
  Pump(dialog);
  EXPECT_EQ(SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0), FALSE);
  EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), 2);
  // The order matters here: the selection changes first, the choice is then confirmed, and the
  // list closes last.
  EXPECT_EQ(Codes(), (std::vector<int>{CBN_DROPDOWN, CBN_SELCHANGE, CBN_SELENDOK, CBN_CLOSEUP}));
  char text[40];
  GetDlgItemText(dialog, kCombo, text, sizeof text);
  EXPECT_STREQ(text, "Zentraver border");

  // Choosing the entry that is already selected still reports the choice.
  commands.clear();
  ClickAt(dialog, combo);
  // The combo has not moved, so the rectangle from the first opening still gives the right point.
  // CBN_SELCHANGE must be absent this time, because item 2 was already selected.
  Screen().Click(dropped.left + 10, dropped.top + 1 + itemHeight * 2 + itemHeight / 2);
  Pump(dialog);
  EXPECT_EQ(Codes(), (std::vector<int>{CBN_DROPDOWN, CBN_SELENDOK, CBN_CLOSEUP}));
}

TEST_F(ComboTest, EscapeClosesTheListAndKeepsTheOldChoice) {
  Open(CBS_DROPDOWNLIST, 60);
  Add({"a", "b", "c"});
  SendMessage(combo, CB_SETCURSEL, 1, 0);
  SetFocus(combo);
  Key(dialog, VK_F4);
  ASSERT_TRUE(SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0));
  // Moves the selection in the open list from item 1 to item 2, so that Escape has something to
  // take back.
  Key(dialog, VK_DOWN);
  Key(dialog, VK_ESCAPE);
  EXPECT_FALSE(SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0));
  EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), 1);
  EXPECT_TRUE(CommandsFrom(IDCANCEL).empty());  // Esc belonged to the list
  EXPECT_EQ(Codes().back(), CBN_CLOSEUP);
}

TEST_F(ComboTest, SimpleComboShowsTheListSelectionInItsFieldAndFindsExactly) {
  // CBS_SORT reorders the three strings, so the indexes below are Accessories 0, Main 1 and
  // Startup 2.
  Open(CBS_SIMPLE | CBS_SORT, 63);
  Add({"Startup", "Accessories", "Main"});
  // A start index of -1 searches from the first item. The match ignores case but needs the whole
  // string, which is why "Start" is not found next.
  EXPECT_EQ(SendMessage(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                        reinterpret_cast<LPARAM>("startup")),
            2);
  EXPECT_EQ(SendMessage(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                        reinterpret_cast<LPARAM>("Start")),
            CB_ERR);
  char text[40];
  SendMessage(combo, CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(text));
  EXPECT_STREQ(text, "Accessories");
  SendMessage(combo, CB_SETCURSEL, 1, 0);
  GetDlgItemText(dialog, kCombo, text, sizeof text);
  EXPECT_STREQ(text, "Main");
  // The list is always there: a double-click on its first item.
  HWND list = nullptr;
  // A simple combo holds an edit field as well as a list, so the children are told apart by class
  // name.
  for (HWND c = GetWindow(combo, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    char cls[16];
    GetClassName(c, cls, sizeof cls);
    if (lstrcmpi(cls, "LISTBOX") == 0) list = c;
  }
  ASSERT_NE(list, nullptr);
  ASSERT_TRUE(IsWindowVisible(list));
  RECT item;
  SendMessage(list, LB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&item));
  POINT p{item.left + 5, (item.top + item.bottom) / 2};
  // LB_GETITEMRECT answers in the list's client coordinates, while the headless screen is clicked
  // in screen coordinates.
  ClientToScreen(list, &p);
  // Two clicks at the same point, with the test not moving the clock between them, make a
  // double-click.
  Screen().Click(p.x, p.y);
  Screen().Click(p.x, p.y);
  Pump(dialog);
  GetDlgItemText(dialog, kCombo, text, sizeof text);
  EXPECT_STREQ(text, "Accessories");
  std::vector<int> codes = Codes();
  EXPECT_NE(std::find(codes.begin(), codes.end(), CBN_SELCHANGE), codes.end());
  EXPECT_EQ(codes.back(), CBN_DBLCLK);
  // Typing goes into the field; arrow keys move through the list.
  Screen().Type(VK_END);
  Screen().Type('X', 'x');
  Pump(dialog);
  GetDlgItemText(dialog, kCombo, text, sizeof text);
  EXPECT_STREQ(text, "Accessoriesx");
  EXPECT_EQ(Codes().back(), CBN_EDITCHANGE);
  // Typing changed only the field; the list still stands on item 0, so Down goes to item 1 and its
  // text replaces what was typed.
  Key(dialog, VK_DOWN);
  EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), 1);
  GetDlgItemText(dialog, kCombo, text, sizeof text);
  EXPECT_STREQ(text, "Main");
}

}  // namespace
}  // namespace zt::test
