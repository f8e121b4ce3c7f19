// The main dialog's commands and its life: opened by the ruler, New at
// noon of the picked day (also by a double-click), the nested dialogs
// with the ruler disabled, Help, Today and Home, Exit with its question,
// and the ruler back on today when it closes.
#include <string>
#include <vector>

#include "data/reminders.h"
#include "dialogs/key_hook.h"
#include "main_dialog_fixture.h"
#include "ruler/drawing.h"
#include "ruler/geometry.h"
#include "ruler/input.h"
#include "ruler/seams.h"

namespace {

struct NestedCall {
  HWND owner;
  BOOL rulerEnabled;
};
std::vector<NestedCall> configureCalls, aboutCalls;

int Configure(HWND owner) {
  configureCalls.push_back({owner, IsWindowEnabled(rulerWindow)});
  return 1;
}
int About(HWND owner) {
  aboutCalls.push_back({owner, IsWindowEnabled(rulerWindow)});
  return 1;
}

struct EditorCall {
  WORD date, time;
  BOOL rulerEnabled;
};
std::vector<EditorCall> editorSaw;

// The low word of the parameter is the reminder's slot. Date and time are copied while the editor
// would be open, because a slot whose creation is not confirmed may be filled again by the next
// one.
void RecordEditor(LPARAM param) {
  const ReminderRecord& r = reminderTable[LOWORD(param)];
  editorSaw.push_back({r.date, r.time, IsWindowEnabled(rulerWindow)});
}

class MainDialogCommandTest : public MainDialogTest {
 protected:
  void SetUp() override {
    MainDialogTest::SetUp();
    configureCalls.clear();
    aboutCalls.clear();
    editorSaw.clear();
    mainDialogSeams = MainDialogSeams{Configure, About};
    editorAction = RecordEditor;
  }
  void TearDown() override {
    mainDialogSeams = MainDialogSeams{};
    MainDialogTest::TearDown();
  }
};

TEST_F(MainDialogCommandTest, NewCreatesAtNoonOfThePickedDayAsDoesADoubleClick) {
  const WORD fourteenth = DayNumberFromDate(1996, 3, 14);
  // Page Down moves the picked day on by one, so two presses take it from the 12th to the 14th,
  // away from today. Each key is a step of its own, handled before the next input comes.
  RunOn(1996, 3, 12,
        {[&] { Key(VK_NEXT); }, [&] { Key(VK_NEXT); }, [&] { Press(IDC_MAIN_NEW); },
         [&] {
           // Double-clicking the dialog's own area, away from the calendar.
           RECT r = ScreenRect(dialog);
           // Two clicks at one point with no time run between them make the double-click.
           Screen().Click(r.left + 20, r.bottom - 12);
           Screen().Click(r.left + 20, r.bottom - 12);
         },
         [&] {
           EXPECT_TRUE(IsWindowEnabled(rulerWindow));
           EXPECT_EQ(mainDialogWindow, dialog);
         }});
  ASSERT_EQ(editorCalls.size(), 2u);
  EXPECT_EQ(editorCalls[0], MAKELPARAM(0, 1));  // slot 0, a new reminder
  ASSERT_EQ(editorSaw.size(), 2u);
  for (const EditorCall& call : editorSaw) {
    EXPECT_EQ(call.date, fourteenth);
    // 720 is 12 * 60, noon in minutes since midnight, although the clock stands at 10:30.
    EXPECT_EQ(call.time, 720);
    EXPECT_FALSE(call.rulerEnabled);
  }
}

TEST_F(MainDialogCommandTest, TheRulerStaysUsableOnThePickedDayAndItsNewReminderIsMarkedAtOnce) {
  // Thursday 14 March 1996: column 4, row 2 of March.
  const WORD fourteenth = DayNumberFromDate(1996, 3, 14);
  editorAnswers = {IDOK};
  RunOn(1996, 3, 12,
        {[&] { Key(VK_NEXT); }, [&] { Key(VK_NEXT); },
         [&] {
           // 1 March 1996 is a Friday, column 5 of row 0, so row 1 runs from the 3rd to the 9th
           // and the 14th falls in row 2. The cell must hold no symbol pixels yet, or the later
           // count would prove nothing.
           EXPECT_EQ(CellPixels(4, 2, BrushColour(symbolBrush)), 0);
           // A double-click on the ruler creates a reminder there.
           const RECT ruler = ScreenRect(rulerWindow);
           Screen().Click(ruler.left + 300, ruler.top + 10);
           Screen().Click(ruler.left + 300, ruler.top + 10);
         },
         [&] {
           ASSERT_EQ(editorSaw.size(), 1u);
           EXPECT_EQ(editorSaw[0].date, fourteenth);
           EXPECT_EQ(reminderCount, 1);
           EXPECT_GT(CellPixels(4, 2, BrushColour(symbolBrush)), 0);
         }});
}

TEST_F(MainDialogCommandTest, ConfigureAboutAndHelpOpenOverTheDialogWithTheRulerDisabled) {
  RunOn(1996, 3, 12,
        {[&] { Press(IDC_MAIN_CONFIGURE); }, [&] { Press(IDC_MAIN_ABOUT); },
         [&] { Press(IDC_HELP); }});
  ASSERT_EQ(configureCalls.size(), 1u);
  ASSERT_EQ(aboutCalls.size(), 1u);
  EXPECT_EQ(configureCalls[0].owner, dialog);
  EXPECT_EQ(aboutCalls[0].owner, dialog);
  // A modal dialog disables just its owner, here the main dialog, and the ruler stays usable
  // beside that one, so it must be disabled separately.
  EXPECT_FALSE(configureCalls[0].rulerEnabled);
  EXPECT_FALSE(aboutCalls[0].rulerEnabled);
  ASSERT_EQ(helpCalls.size(), 1u);
  EXPECT_EQ(helpCalls[0].command, static_cast<UINT>(HELP_CONTEXT));
  EXPECT_EQ(helpCalls[0].data, 8u);
}

TEST_F(MainDialogCommandTest, TodayAndHomeGoBackToTodaysMonthAndDay) {
  const WORD today = DayNumberFromDate(1996, 3, 12);
  for (const bool byKey : {false, true}) {
    // Both the day and the month are moved off today first, so that going back has to restore
    // both.
    RunOn(1996, 3, 12,
          {[&] { Key(VK_NEXT); }, [&] { Press(IDC_MAIN_NEXT_MONTH); },
           [&] {
             EXPECT_EQ(MonthCaption(), "April 1996");
             if (byKey) Key(VK_HOME);
             else Press(IDC_MAIN_TODAY);
           },
           [&] {
             EXPECT_EQ(MonthCaption(), "March 1996");
             EXPECT_EQ(displayedDay, today);
             EXPECT_TRUE(todayShown);
           }});
  }
}

TEST_F(MainDialogCommandTest, ExitAsksFirstAndOnOKEndsTheProgramWithItsRemindersSaved) {
  Add(DayNumberFromDate(1996, 4, 2), 600, Once, 0, "kept");
  boxes.clear();  // the start-up's
  boxAnswers = {IDCANCEL, IDOK};
  SetToday(1996, 3, 12);
  // RunSteps sets its timer before the dialog exists; the first step fires from the dialog's own
  // loop once Enter has opened it.
  RunSteps({[&] { Press(IDC_MAIN_EXIT); },
            [&] {
              // Cancel: still open.
              EXPECT_EQ(mainDialogWindow, dialog);
              Press(IDC_MAIN_EXIT);
            }});
  // Opened as the user does, with Enter on the ruler.
  SetFocus(rulerWindow);
  Screen().Type(VK_RETURN, 13);
  zt::headless::PumpUntilIdle();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].owner, dialog);
  EXPECT_EQ(boxes[0].caption, "Zentraver");
  EXPECT_EQ(
      boxes[0].text,
      "This will exit the Zentraver application.\n\nDo you really want to go ahead and exit?");
  EXPECT_EQ(boxes[0].type, static_cast<UINT>(MB_OKCANCEL | MB_ICONQUESTION));
  EXPECT_EQ(boxes[0].beepsBefore, std::vector<UINT>{MB_ICONQUESTION});
  EXPECT_EQ(mainDialogWindow, nullptr);
  EXPECT_FALSE(IsWindow(rulerWindow));
  EXPECT_TRUE(Quit());
  EXPECT_EQ(DatesInFile(), std::vector<WORD>{DayNumberFromDate(1996, 4, 2)});
}

TEST_F(MainDialogCommandTest, CloseAndEscapeEndItWithTwo) {
  // 2 is the value of IDCANCEL, which Escape in a dialog also sends, so both ways end with the
  // same result.
  EXPECT_EQ(RunOn(1996, 3, 12, {[&] { Press(2); }}), 2);
  EXPECT_EQ(RunOn(1996, 3, 12, {[&] { Key(VK_ESCAPE); }}), 2);
  EXPECT_EQ(mainDialogWindow, nullptr);
  EXPECT_TRUE(IsWindowEnabled(rulerWindow));
}

TEST_F(MainDialogCommandTest, HoldingOnTheRulerOpensItAndTheRulerGivesItTheFocusWhileOpen) {
  SetToday(1996, 3, 12);
  // The first step waits 400 ms instead of the default 30, because it takes the dialog's window
  // and the ruler opens the dialog only after the button has been held for a while.
  RunSteps({{[&] {
               EXPECT_EQ(Caption(dialog), "Zentraver");
               // Enter on the ruler while it is open: no second dialog.
               SendMessage(rulerWindow, WM_CHAR, 13, 0);
               EXPECT_TRUE(GetFocus() == dialog || IsChild(dialog, GetFocus()));
             },
             400}});
  RECT ruler = ScreenRect(rulerWindow);
  Screen().MouseDown(ruler.left + 300, ruler.top + 10);
  zt::headless::RunFor(400);
  Screen().MouseUp(ruler.left + 300, ruler.top + 10);
  zt::headless::PumpUntilIdle();
  EXPECT_NE(dialog, nullptr);
  EXPECT_EQ(mainDialogWindow, nullptr);
  EXPECT_TRUE(IsWindow(rulerWindow));
}

}  // namespace
