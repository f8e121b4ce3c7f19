// The first-time dialog: the ticks beside its paragraphs on the virtual
// clock, its red bold heading, the check box and DisplayFirstTimeMsg, and
// a first start of the program with help and the dialog.
#include <array>
#include <string>
#include <vector>

#include "data/settings.h"
#include "dialogs/first_time_dialog.h"
#include "program_dialog_fixture.h"
#include "resources/resource_ids.h"
#include "ruler/drawing.h"
#include "ruler/entry/wiring.h"
#include "ruler/seams.h"
#include "ruler/state.h"

namespace {

constexpr char kCaption[] = "Welcome to Zentraver!";
constexpr int kMarkers[] = {IDC_FIRST_TICK1, IDC_FIRST_TICK2, IDC_FIRST_TICK3};

class FirstTimeDialogTest : public ProgramDialogTest {
 protected:
  // Which of the three ticks the dialog shows now: '1' drawn, '0' plain
  // button face, '?' anything else.
  static std::string TicksShown(HWND dialog) {
    // One capture serves all three markers, so the string describes a single moment.
    const auto screen = ScreenNow();
    const uint32_t face = ScreenColour(GetSysColor(COLOR_BTNFACE));
    std::string shown;
    for (int id : kMarkers) {
      const POINT at = ClientCorner(dialog, id);
      const RECT area = {at.x, at.y, at.x + 11, at.y + 14};
      // No differing pixel means the whole 11 by 14 tick is there. Otherwise all 154 pixels must
      // be button face to count as '0', so a partly drawn tick gives '?'.
      if (DifferingFromBitmap(screen, dialog, at, tickBitmap, 11, 14) == 0) shown += '1';
      else shown += CountColour(screen, dialog, area, face) == 11 * 14 ? '0' : '?';
    }
    return shown;
  }
  static RECT ClientRectOf(HWND dialog, int id) {
    // The screen rectangle supplies just the width and height; the position comes from
    // ClientCorner, which puts the result in client coordinates.
    const RECT r = ScreenRect(GetDlgItem(dialog, id));
    const POINT at = ClientCorner(dialog, id);
    return {at.x, at.y, at.x + r.right - r.left, at.y + r.bottom - r.top};
  }
};

// One sample: the text has one character per marker in kMarkers order, so "110" means the first
// two ticks are drawn.
struct TickMoment {
  UINT ms;  // after the dialog opened
  const char* shown;
};

TEST_F(FirstTimeDialogTest, TicksAppearBesideTheParagraphsOneByOneFromThreeSeconds) {
  StartWith("");
  // The samples sit 100 ms either side of each change: 2900 and 3100, 4400 and 4600, 5900 and
  // 6100. That pins the ticks to about 3, 4.5 and 6 seconds. The one at 9100 shows that nothing
  // changes afterwards.
  const TickMoment moments[] = {
      {100, "000"},  {1600, "000"}, {2900, "000"}, {3100, "100"}, {4400, "100"},
      {4600, "110"}, {5900, "110"}, {6100, "111"}, {9100, "111"},
  };
  std::vector<std::string> seen;
  for (const auto& m : moments)
    Later(m.ms, [&] {
      HWND dialog = FindDialog(kCaption);
      ASSERT_NE(dialog, nullptr) << m.ms;
      seen.push_back(TicksShown(dialog));
      // The ruler stays usable and takes the keyboard at every tick.
      EXPECT_TRUE(IsWindowEnabled(rulerWindow)) << m.ms;
      // Before the first tick, at about 3 seconds, the focus is not checked.
      if (m.ms > 3000) {
        EXPECT_EQ(GetFocus(), rulerWindow) << m.ms;
      }
      if (m.ms == 6100) SavePng("first_time.png");
    });
  // Comes after the last sample and ends the dialog with command 1; without it FirstTimeDialog
  // would not return.
  Later(9200, [] { PostMessage(FindDialog(kCaption), WM_COMMAND, 1, 0); });
  FirstTimeDialog(rulerWindow);
  std::vector<std::string> expected;
  for (const auto& m : moments) expected.push_back(m.shown);
  // Comparing whole lists also fails the test if a sample was never taken.
  EXPECT_EQ(seen, expected);
}

TEST_F(FirstTimeDialogTest, HeadingIsTwentyPixelBoldArialInRedOnTheButtonFace) {
  StartWith("");
  Later(100, [] {
    HWND dialog = FindDialog(kCaption);
    ASSERT_NE(dialog, nullptr);
    auto font = HandleFromValue<HFONT>(
        static_cast<uintptr_t>(SendDlgItemMessage(dialog, IDC_FIRST_HEADING, WM_GETFONT, 0, 0)));
    LOGFONT lf{};
    // GetObject returns the full size just for a valid font, so a missing font stops the test
    // before its fields are read.
    ASSERT_EQ(GetObject(font, sizeof lf, &lf), static_cast<int>(sizeof lf));
    // A positive lfHeight is the cell height; a negative one would ask for a character height.
    EXPECT_EQ(lf.lfHeight, 20);
    EXPECT_EQ(lf.lfWeight, FW_BOLD);
    EXPECT_FALSE(lf.lfItalic);
    EXPECT_STREQ(lf.lfFaceName, "Arial");
    const auto screen = ScreenNow();
    RECT client;
    GetClientRect(dialog, &client);
    const RECT heading = ClientRectOf(dialog, IDC_FIRST_HEADING);
    // Screen pixels carry red in the high byte, 0xFF0000, whereas a COLORREF has it in the low
    // byte. That is why system colours go through ScreenColour before they are compared.
    const int red = CountColour(screen, dialog, heading, 0xFF0000);
    EXPECT_GT(red, 50);
    // The count over the whole client area includes the heading, so equal counts leave no red
    // pixel elsewhere.
    EXPECT_EQ(CountColour(screen, dialog, client, 0xFF0000), red) << "red only in the heading";
    EXPECT_EQ(ClientPixel(screen, dialog, heading.left + 1, heading.top + 1),
              ScreenColour(GetSysColor(COLOR_BTNFACE)));
    PostMessage(dialog, WM_COMMAND, 1, 0);
  });
  FirstTimeDialog(rulerWindow);
}

// One way of ending the dialog; `stored` is the DisplayFirstTimeMsg expected afterwards, 1 to show
// the message again and 0 to stop it.
struct BoxCase {
  const char* what;
  bool check;
  UINT key;  // that ends the dialog
  int stored;
};

TEST_F(FirstTimeDialogTest, CheckBoxDecidesWhetherTheMessageComesAgain) {
  StartWith("");
  const BoxCase cases[] = {
      {"OK, box left empty", false, VK_RETURN, 1},
      {"OK, box checked", true, VK_RETURN, 0},
      {"Escape, box checked", true, VK_ESCAPE, 0},
      {"Escape, box left empty", false, VK_ESCAPE, 1},
  };
  for (const auto& c : cases) {
    // Starts from the opposite of the expected value, so a dialog that stored nothing would fail
    // in each case.
    DisplayFirstTimeMsg = c.stored ? 0 : 1;
    // The click waits until the first tick has passed, and its effect is checked 100 ms later, in
    // a separate callback.
    Later(3100, [&] {
      HWND dialog = FindDialog(kCaption);
      ASSERT_NE(dialog, nullptr) << c.what;
      if (c.check) ClickCentre(GetDlgItem(dialog, IDC_FIRST_DONT_SHOW));
    });
    Later(3200, [&] {
      HWND dialog = FindDialog(kCaption);
      ASSERT_NE(dialog, nullptr) << c.what;
      EXPECT_EQ(IsDlgButtonChecked(dialog, IDC_FIRST_DONT_SHOW), c.check ? 1u : 0u) << c.what;
      // The ruler takes the focus at a tick, so the button needs it back before the key is typed.
      SetFocus(GetDlgItem(dialog, 1));
      zt::CurrentHeadless()->Type(c.key);
    });
    FirstTimeDialog(rulerWindow);
    EXPECT_EQ(FindDialog(kCaption), nullptr) << c.what;
    EXPECT_EQ(DisplayFirstTimeMsg, c.stored) << c.what;
  }
}

// The program's first start on a clean drive: help at getting started,
// then the dialog; its answer is saved with the settings, and closing the
// clock closes help.
TEST_F(FirstTimeDialogTest, FirstStartShowsHelpAndTheDialogAndRemembersTheAnswer) {
  UseRealHelp();
  WireFirstTimeDialog();
  CreateHelpFile();
  std::string ticks;
  std::vector<WinHelpCall> helpBeforeDialog;
  // Queued before Start, which runs the dialog and returns after it has ended. At 6500 ms the
  // third tick, due at about 6 seconds, is already drawn.
  Later(6500, [&] {
    HWND dialog = FindDialog(kCaption);
    ASSERT_NE(dialog, nullptr);
    // Copied while the dialog is still open, which proves that help was asked for before the
    // dialog was answered.
    helpBeforeDialog = winHelpCalls;
    ticks = TicksShown(dialog);
    ClickCentre(GetDlgItem(dialog, IDC_FIRST_DONT_SHOW));
    ClickCentre(GetDlgItem(dialog, 1));
  });
  ASSERT_TRUE(Start());
  const std::string helpFile = "C:\\ZT\\ZENTRAVE.HLP";
  EXPECT_EQ(helpBeforeDialog,
            (std::vector<WinHelpCall>{{rulerWindow, helpFile, HELP_CONTEXT, 200}}));
  EXPECT_EQ(ticks, "111");
  EXPECT_EQ(DisplayFirstTimeMsg, 0);
  EXPECT_EQ(GetFocus(), rulerWindow);

  // The handle is kept because the expectations below still compare with it after the window has
  // closed.
  HWND ruler = rulerWindow;
  SendMessage(ruler, WM_CLOSE, 0, 0);
  EXPECT_EQ(winHelpCalls.back(), (WinHelpCall{ruler, helpFile, HELP_QUIT, 0}));
  // The two calls are the getting-started request, context 200, and the quit at closing.
  EXPECT_EQ(winHelpCalls.size(), 2u);
  EXPECT_EQ(SettingText("DisplayFirstTimeMsg"), "0");
  EXPECT_EQ(SettingText("LastVersionRun"), "1");
}

}  // namespace
