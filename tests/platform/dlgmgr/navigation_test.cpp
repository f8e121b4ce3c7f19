// Keyboard navigation of a modeless dialog driven through IsDialogMessage:
// tab order, radio groups, the default button, Enter, Esc and mnemonics.
#include "dialog_fixture.h"

namespace zt::test {
namespace {

enum : int { kName = 100, kRadio1 = 101, kRadio2 = 102, kRadio3 = 103, kCheck = 104, kApply = 105 };

class NavigationTest : public DialogTest {
 protected:
  // WS_GROUP on Red opens the radio group and WS_GROUP on Loud ends it, which bounds the arrow
  // keys. The label has to stay directly before the edit, because its mnemonic passes the focus to
  // the next control.
  void SetUp() override {
    DialogTest::SetUp();
    TemplateBuilder t(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | WS_VISIBLE, 10, 10, 200,
                      120, "Navigation");
    t.Control("STATIC", "&Name:", -1, SS_LEFT, 4, 6, 30, 8)
        .Control("EDIT", "", kName, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 40, 4, 100, 12)
        .Control("BUTTON", "&Red", kRadio1, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 4, 20, 50,
                 10)
        .Control("BUTTON", "&Green", kRadio2, BS_AUTORADIOBUTTON, 4, 32, 50, 10)
        .Control("BUTTON", "&Blue", kRadio3, BS_AUTORADIOBUTTON, 4, 44, 50, 10)
        .Control("BUTTON", "&Loud", kCheck, BS_AUTOCHECKBOX | WS_GROUP | WS_TABSTOP, 4, 58, 50, 10)
        .Control("BUTTON", "OK", IDOK, BS_DEFPUSHBUTTON | WS_GROUP | WS_TABSTOP, 4, 100, 40, 14)
        .Control("BUTTON", "Cancel", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, 50, 100, 40, 14)
        .Control("BUTTON", "&Apply", kApply, BS_PUSHBUTTON | WS_TABSTOP, 96, 100, 40, 14);
    // Several tests send more than one command to the same dialog, so it has to stay open after
    // the first.
    endOnCommand = false;
    // Set before Modeless, because WM_INITDIALOG arrives while the dialog is being created.
    onInit = [](HWND d) { CheckRadioButton(d, kRadio1, kRadio3, kRadio1); };
    dialog = Modeless(t);
    ASSERT_NE(dialog, nullptr);
  }
  int FocusId() { return GetDlgCtrlID(GetFocus()); }
  // The low four bits hold the button's type as a number, not as flags, so they are compared
  // whole. BS_AUTOCHECKBOX is 3 and shares bit 0 with BS_DEFPUSHBUTTON, which is 1; testing that
  // bit alone would match both.
  bool IsDefault(int id) {
    return (GetWindowLong(GetDlgItem(dialog, id), GWL_STYLE) & 0x0F) == BS_DEFPUSHBUTTON;
  }
  HWND dialog = nullptr;
};

TEST_F(NavigationTest, TabAndShiftTabFollowTheTabStopsAndWrap) {
  EXPECT_EQ(FocusId(), kName);  // the first tab stop after WM_INITDIALOG
  std::vector<int> forward;
  for (int i = 0; i < 6; ++i) {
    Key(dialog, VK_TAB);
    forward.push_back(FocusId());
  }
  // Green and Blue are skipped because the group is entered once, and the sixth Tab wraps from
  // Apply to the edit.
  EXPECT_EQ(forward, (std::vector<int>{kRadio1, kCheck, IDOK, IDCANCEL, kApply, kName}));
  // The key is held down across both Tabs: the first wraps backwards from the edit to Apply and
  // the second goes on to Cancel. It is released at the end so that later keys are not read as
  // shifted.
  Screen().KeyDown(VK_SHIFT);
  Key(dialog, VK_TAB);
  EXPECT_EQ(FocusId(), kApply);
  Key(dialog, VK_TAB);
  EXPECT_EQ(FocusId(), IDCANCEL);
  Screen().KeyUp(VK_SHIFT);
}

TEST_F(NavigationTest, TabIntoARadioGroupLandsOnItsCheckedButton) {
  CheckRadioButton(dialog, kRadio1, kRadio3, kRadio3);
  Key(dialog, VK_TAB);
  // The template gives WS_TABSTOP to Red alone, yet Tab must land on Blue because that is the
  // checked one.
  EXPECT_EQ(FocusId(), kRadio3);
}

TEST_F(NavigationTest, ArrowKeysMoveAndCheckWithinTheGroupOnly) {
  Key(dialog, VK_TAB);
  ASSERT_EQ(FocusId(), kRadio1);
  Key(dialog, VK_DOWN);
  EXPECT_EQ(FocusId(), kRadio2);
  EXPECT_EQ(IsDlgButtonChecked(dialog, kRadio2), 1u);
  EXPECT_EQ(IsDlgButtonChecked(dialog, kRadio1), 0u);
  Key(dialog, VK_DOWN);
  Key(dialog, VK_DOWN);  // wraps to the group's first button, not the check box
  EXPECT_EQ(FocusId(), kRadio1);
  EXPECT_EQ(IsDlgButtonChecked(dialog, kRadio1), 1u);
  EXPECT_EQ(IsDlgButtonChecked(dialog, kRadio3), 0u);
  // From the first button Up wraps the other way, to the last of the group.
  Key(dialog, VK_UP);
  EXPECT_EQ(FocusId(), kRadio3);
  EXPECT_EQ(IsDlgButtonChecked(dialog, kCheck), 0u);
}

TEST_F(NavigationTest, EnterGivesTheDefaultButtonOrTheFocusedPushButton) {
  // The focus is in the edit, which is no push button, so Enter goes to the default button.
  Key(dialog, VK_RETURN);
  ASSERT_EQ(CommandsFrom(IDOK).size(), 1u);
  EXPECT_EQ(CommandsFrom(IDOK)[0].code, BN_CLICKED);
  SetFocus(GetDlgItem(dialog, IDCANCEL));
  Key(dialog, VK_RETURN);
  EXPECT_EQ(commands.back().id, IDCANCEL);
  SendMessage(dialog, DM_SETDEFID, kApply, 0);
  // The focus has to leave Cancel first: a focused push button takes Enter ahead of the id set by
  // DM_SETDEFID.
  SetFocus(GetDlgItem(dialog, kName));
  Key(dialog, VK_RETURN);
  EXPECT_EQ(commands.back().id, kApply);
  // The id is in the low word; the high word carries a flag saying that there is a default.
  EXPECT_EQ(LOWORD(SendMessage(dialog, DM_GETDEFID, 0, 0)), kApply);
}

TEST_F(NavigationTest, EscapeAndCloseGiveCancel) {
  Key(dialog, VK_ESCAPE);
  ASSERT_EQ(CommandsFrom(IDCANCEL).size(), 1u);
  SendMessage(dialog, WM_SYSCOMMAND, SC_CLOSE, 0);
  // Lets anything the close has posted arrive before the commands are counted.
  Pump(dialog);
  EXPECT_EQ(CommandsFrom(IDCANCEL).size(), 2u);
}

TEST_F(NavigationTest, DefaultFrameFollowsTheFocusedPushButton) {
  EXPECT_TRUE(IsDefault(IDOK));
  SetFocus(GetDlgItem(dialog, IDCANCEL));
  EXPECT_TRUE(IsDefault(IDCANCEL));
  EXPECT_FALSE(IsDefault(IDOK));
  // A check box is no push button, so the frame returns to the button that holds the default id.
  SetFocus(GetDlgItem(dialog, kCheck));
  EXPECT_TRUE(IsDefault(IDOK));
  EXPECT_FALSE(IsDefault(IDCANCEL));
}

TEST_F(NavigationTest, MnemonicsWithAndWithoutAlt) {
  // In the edit field letters are typed, not taken as mnemonics.
  Key(dialog, 'A', 'a');
  char text[16];
  GetDlgItemText(dialog, kName, text, sizeof text);
  EXPECT_STREQ(text, "a");
  EXPECT_TRUE(CommandsFrom(kApply).empty());
  // With Alt they are mnemonics: a push button is clicked.
  Screen().KeyDown(VK_MENU);
  Key(dialog, 'A', 'a');
  Screen().KeyUp(VK_MENU);
  ASSERT_EQ(CommandsFrom(kApply).size(), 1u);
  // The click by mnemonic leaves the focus in the edit field.
  EXPECT_EQ(FocusId(), kName);
  // Off an edit field a plain letter works too: a check box is focused
  // and toggled, a label hands the focus to the control after it.
  SetFocus(GetDlgItem(dialog, IDOK));
  Key(dialog, 'L', 'l');
  EXPECT_EQ(FocusId(), kCheck);
  EXPECT_EQ(IsDlgButtonChecked(dialog, kCheck), 1u);
  // The letter belongs to the label, which cannot take the focus, so the edit after it does.
  Key(dialog, 'N', 'n');
  EXPECT_EQ(FocusId(), kName);
  // Mnemonics found nowhere do nothing.
  SetFocus(GetDlgItem(dialog, IDOK));
  Key(dialog, 'Q', 'q');
  EXPECT_EQ(FocusId(), IDOK);
}

TEST_F(NavigationTest, SpacePressesTheFocusedButton) {
  SetFocus(GetDlgItem(dialog, kCheck));
  Key(dialog, VK_SPACE, ' ');
  EXPECT_EQ(IsDlgButtonChecked(dialog, kCheck), 1u);
  ASSERT_EQ(CommandsFrom(kCheck).size(), 1u);
}

TEST_F(NavigationTest, NextDialogControlMessageMovesTheFocus) {
  // With lParam 0 the message moves by direction: wParam 0 goes to the next tab stop and nonzero
  // to the previous one. With lParam TRUE, wParam is the window to focus.
  SendMessage(dialog, WM_NEXTDLGCTL, 0, 0);
  EXPECT_EQ(FocusId(), kRadio1);
  SendMessage(dialog, WM_NEXTDLGCTL, 1, 0);
  EXPECT_EQ(FocusId(), kName);
  SendMessage(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(dialog, kApply)), TRUE);
  EXPECT_EQ(FocusId(), kApply);
}

TEST_F(NavigationTest, DialogItemCalls) {
  SetDlgItemInt(dialog, kName, static_cast<UINT>(-42), TRUE);
  BOOL ok = FALSE;
  EXPECT_EQ(static_cast<int>(GetDlgItemInt(dialog, kName, &ok, TRUE)), -42);
  EXPECT_TRUE(ok);
  GetDlgItemInt(dialog, kName, &ok, FALSE);
  EXPECT_FALSE(ok);  // a sign is no unsigned number
  SetDlgItemText(dialog, kName, "12x");
  GetDlgItemInt(dialog, kName, &ok, FALSE);
  EXPECT_FALSE(ok);
  EXPECT_EQ(GetDlgItem(dialog, 999), nullptr);
  // Four units wide and eight high is exactly one base unit each way, so the mapped height is the
  // font's base height. With a base of 16 the edit's 12 units come to 12 * 16 / 8 = 24 pixels.
  RECT r{4, 8, 8, 16};
  MapDialogRect(dialog, &r);
  RECT edit;
  GetWindowRect(GetDlgItem(dialog, kName), &edit);
  EXPECT_EQ(edit.bottom - edit.top, MulDiv(12, r.bottom - r.top, 8));
}

}  // namespace
}  // namespace zt::test
