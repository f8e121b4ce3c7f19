// Mouse and keyboard on the ruler window, through the headless backend's
// input: edges, press-and-hold, double-click, the right button and keys.
#include "data/daynumber.h"
#include "data/reminders.h"
#include "data/settings.h"
#include "ruler/geometry.h"
#include "ruler/state.h"
#include "ruler_fixture.h"

namespace {

using zt::CursorShape;

// Starts the program with an empty reminder file and a 15-minute granularity, then feeds it
// screen-level mouse and key input. Turning the date text off leaves 4-pixel margins, so the
// 1014-pixel window holds a 1006-pixel ruler, and the positions in the tests rest on that width.
class InputTest : public RulerTest {
 protected:
  void SetUp() override {
    RulerTest::SetUp();
    CreateHelpFile();
    WriteHostFile("ZT/ZENTRAVE.DAT", "");
    WriteSettings("LastVersionRun=1\nDisplayFirstTimeMsg=0\nDateDisplay=0\nGranularity=15\n");
    ASSERT_TRUE(Start());
    ASSERT_EQ(RulerWidth(), 1006);
  }

  // Screen position of a client point of the ruler window.
  static int ScreenX(int x) { return 5 + x; }
  // The window starts 22 pixels above the screen's bottom, so client y 10 is screen y 768 - 22 +
  // 10 = 756. This and ScreenX hold only while the window has its starting position.
  static int ScreenY(int y) { return kScreenHeight - 22 + y; }

  void Move(int x, int y) {
    Screen().MouseMove(ScreenX(x), ScreenY(y));
    zt::headless::PumpUntilIdle();
  }
  // Both clicks are queued before anything is pumped, so no time is run between them. Row 10 keeps
  // clear of the sizing and moving zones at the top and bottom edges.
  void DoubleClick(int x) {
    Screen().Click(ScreenX(x), ScreenY(10));
    Screen().Click(ScreenX(x), ScreenY(10));
    zt::headless::PumpUntilIdle();
  }
  static WORD Today() { return DayNumberFromDate(1996, 3, 12); }
  static void Add(WORD date, int minute) {
    // Fills the table directly, without the editor or the reminder file. The slot is cleared
    // first, so its flags start at zero.
    ReminderRecord& r = reminderTable[reminderCount++];
    r = ReminderRecord{};
    r.date = date;
    r.time = static_cast<WORD>(minute);
  }
};

// The commands are system command values: SC_SIZE is 0xF000 and its low digit names the edge or
// corner, such as 0xF002 for the right edge. The top edge moves the window instead (0xF012), while
// its corners still size it. The point (4, 4) lies just inside the corner zone of (2, 2) and must
// give no command.
TEST_F(InputTest, EdgesSetThePendingCommandAndTheCursor) {
  const int w = 1014;
  const struct {
    int x, y;
    UINT command;
    CursorShape cursor;
  } cases[] = {
      {500, 10, 0, CursorShape::Arrow},
      {500, 18, 0xF006, CursorShape::SizeNS},
      {500, 21, 0xF006, CursorShape::SizeNS},
      {w - 4, 10, 0xF002, CursorShape::SizeWE},
      {w - 1, 20, 0xF008, CursorShape::SizeNWSE},
      {500, 3, 0xF012, CursorShape::SizeAll},
      {w - 2, 0, 0xF005, CursorShape::SizeNESW},
      {3, 10, 0xF001, CursorShape::SizeWE},
      {0, 19, 0xF007, CursorShape::SizeNESW},
      {2, 2, 0xF004, CursorShape::SizeNWSE},
      {4, 4, 0, CursorShape::Arrow},
  };
  for (const auto& c : cases) {
    Move(c.x, c.y);
    EXPECT_EQ(pendingCommand, c.command) << c.x << "," << c.y;
    EXPECT_EQ(RulerSurface().cursor, c.cursor) << c.x << "," << c.y;
  }
}

TEST_F(InputTest, DraggingTheRightEdgeSizesTheWindowAndTheRulerFollows) {
  Move(1013, 10);
  Screen().MouseDown(ScreenX(1013), ScreenY(10));
  Screen().MouseMove(ScreenX(813), ScreenY(10));
  Screen().MouseUp(ScreenX(813), ScreenY(10));
  zt::headless::PumpUntilIdle();
  EXPECT_TRUE(sizingEnabled);
  // The edge went 200 pixels to the left, so 1014 becomes 814, and the two 4-pixel margins leave
  // 806 for the ruler.
  EXPECT_EQ(RulerSurface().rect.right - RulerSurface().rect.left, 814);
  EXPECT_EQ(clientWidth, 814);
  EXPECT_EQ(RulerWidth(), 806);
}

TEST_F(InputTest, SizeIsIgnoredUntilSizingIsEnabled) {
  // With sizing still disabled the window itself is resized, but the stored client width must keep
  // its old value.
  SetWindowPos(rulerWindow, nullptr, 0, 0, 600, 30, SWP_NOMOVE | SWP_NOZORDER);
  EXPECT_EQ(clientWidth, 1014);
  sizingEnabled = TRUE;
  SetWindowPos(rulerWindow, nullptr, 0, 0, 700, 40, SWP_NOMOVE | SWP_NOZORDER);
  EXPECT_EQ(clientWidth, 700);
  EXPECT_EQ(clientHeight, 40);
  EXPECT_EQ(textRect.right, 700);
  MINMAXINFO info{};
  SendMessage(rulerWindow, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
  EXPECT_EQ(info.ptMinTrackSize.x, leftMargin + rightMargin);
  EXPECT_EQ(info.ptMinTrackSize.y, 10);
}

TEST_F(InputTest, HoldingOnAnEmptySpotOpensTheMainDialogAndItsExitCloses) {
  Screen().MouseDown(ScreenX(300), ScreenY(10));
  // 300 ms is short of the hold time. The further second after the release shows that letting go
  // really stopped the timer instead of leaving it to fire late.
  zt::headless::RunFor(300);
  Screen().MouseUp(ScreenX(300), ScreenY(10));
  zt::headless::RunFor(1000);
  EXPECT_EQ(mainDialogCalls, 0);  // released in time: nothing
  EXPECT_FALSE(holdTimerRunning);

  // This answer makes the program close itself once the main dialog returns.
  mainDialogAnswer = 1124;
  Screen().MouseDown(ScreenX(300), ScreenY(10));
  // The two runs bracket the hold time: nothing at 349 ms, the dialog at 351 ms.
  zt::headless::RunFor(349);
  EXPECT_EQ(mainDialogCalls, 0);
  zt::headless::RunFor(2);
  EXPECT_EQ(mainDialogCalls, 1);
  EXPECT_FALSE(IsWindow(rulerWindow));  // Exit closed the program
  EXPECT_TRUE(Quit());
}

TEST_F(InputTest, HoldingOnASymbolIsShorterAndDoesNotOpenTheMainDialog) {
  Add(Today(), 13 * 60 + 20);
  const int x = ReminderSymbolX(0);
  Screen().MouseDown(ScreenX(x + 2), ScreenY(15));
  // A symbol's hold is over within 151 ms, well before the 350 ms an empty spot needs. The timer
  // must have stopped by then without the main dialog having been opened.
  zt::headless::RunFor(151);
  EXPECT_FALSE(holdTimerRunning);
  EXPECT_EQ(mainDialogCalls, 0);
  Screen().MouseUp(ScreenX(x + 2), ScreenY(15));
  zt::headless::PumpUntilIdle();
}

TEST_F(InputTest, DoubleClickOnAnEmptySpotCreatesAReminderAtThatTime) {
  editorAnswers = {IDOK};
  // 10:08 is 128 minutes after 8:00, and MulDiv(128, 1006, 840) is 153, so the click lands at x =
  // 157. The time then goes to the nearest quarter: 10:08 is just past the midpoint between 10:00
  // and 10:15, hence 10:15.
  DoubleClick(4 + MulDiv(10 * 60 + 8 - 480, 1006, 840));  // 10:08 on the ruler
  ASSERT_EQ(editorCalls.size(), 1u);
  EXPECT_EQ(editorCalls[0], MAKELPARAM(0, 1));  // slot 0, create mode
  ASSERT_EQ(reminderCount, 1);
  EXPECT_EQ(reminderTable[0].time, 10 * 60 + 15);
  EXPECT_EQ(reminderTable[0].date, Today());
  EXPECT_EQ(mainDialogCalls, 0);
  // Beyond the ruler's right end: the latest time the ruler shows.
  editorAnswers = {IDOK};
  // The ruler ends at 4 + 1006 = 1010, so this x is just past it and the time stops at 22:00.
  DoubleClick(1011);
  ASSERT_EQ(reminderCount, 2);
  EXPECT_EQ(reminderTable[1].time, 22 * 60);
}

TEST_F(InputTest, DoubleClickOnASymbolEditsTheFirstOfTheSameTime) {
  Add(Today(), 13 * 60 + 20);
  Add(Today(), 13 * 60 + 20);
  // Moves the record a week ahead while the editor is open. No answer is queued, so the editor
  // returns IDCANCEL, and the calendar is still expected to refresh the old day and then the new
  // one.
  editorAction = [](LPARAM param) { reminderTable[LOWORD(param)].date += 7; };
  // The click is on slot 1, but both reminders share one time and so one position; the lower slot
  // is the one to be edited.
  DoubleClick(ReminderSymbolX(1) + 3);
  ASSERT_EQ(editorCalls.size(), 1u);
  EXPECT_EQ(editorCalls[0], MAKELPARAM(0, 2));  // slot 0, edit mode
  EXPECT_EQ(calendarRefreshes, (std::vector<WORD>{Today(), static_cast<WORD>(Today() + 7)}));
  EXPECT_EQ(reminderCount, 2);
}

TEST_F(InputTest, RightButtonAndShiftEnterEditTheChosenReminder) {
  Add(Today(), 9 * 60);
  Add(Today() + 3, 9 * 60);
  chooseDialogAnswer = 1;
  selectedReminder = 1;
  Screen().Click(ScreenX(500), ScreenY(10), zt::ButtonRight);
  zt::headless::PumpUntilIdle();
  EXPECT_EQ(chooseDialogCalls, 1);
  ASSERT_EQ(editorCalls.size(), 1u);
  EXPECT_EQ(editorCalls[0], MAKELPARAM(1, 2));
  EXPECT_TRUE(calendarRefreshes.empty());  // the date stayed

  SetFocus(rulerWindow);
  Screen().KeyDown(VK_SHIFT);
  Screen().Type(VK_RETURN, 13);
  Screen().KeyUp(VK_SHIFT);
  zt::headless::PumpUntilIdle();
  // Shift+Enter takes the same way as the right button, and the Shift key keeps Enter from opening
  // the main dialog.
  EXPECT_EQ(chooseDialogCalls, 2);
  EXPECT_EQ(mainDialogCalls, 0);
  chooseDialogAnswer = 0;  // cancelled: nothing is edited
  Screen().Click(ScreenX(500), ScreenY(10), zt::ButtonRight);
  zt::headless::PumpUntilIdle();
  // The count stays at two, one edit from the first right click and one from Shift+Enter.
  EXPECT_EQ(editorCalls.size(), 2u);
}

TEST_F(InputTest, EnterOpensTheMainDialogOrFocusesTheOpenOne) {
  SetFocus(rulerWindow);
  Screen().Type(VK_RETURN, 13);
  zt::headless::PumpUntilIdle();
  EXPECT_EQ(mainDialogCalls, 1);
  mainDialogWindow = rulerWindow;  // stands for an open main dialog
  SendMessage(rulerWindow, WM_CHAR, 13, 0);
  EXPECT_EQ(mainDialogCalls, 1);
  // Cleared before TearDown, so that the program does not end with its own ruler window recorded
  // as the main dialog.
  mainDialogWindow = nullptr;
}

TEST_F(InputTest, CtrlMMovesWithTheKeyboardAndEnablesSizing) {
  SetFocus(rulerWindow);
  Screen().KeyDown(VK_CONTROL);
  // 0x4D is the virtual key code of M. It starts a keyboard move, in which the arrow key shifts
  // the window by 8 pixels and Enter finishes.
  Screen().Type(0x4D);
  Screen().KeyUp(VK_CONTROL);
  Screen().Type(VK_UP);
  Screen().Type(VK_RETURN, 13);
  zt::headless::PumpUntilIdle();
  EXPECT_TRUE(sizingEnabled);
  EXPECT_EQ(RulerSurface().rect.top, kScreenHeight - 22 - 8);
  // The Enter that ended the move must not also count as the Enter that opens the main dialog.
  EXPECT_EQ(mainDialogCalls, 0);
}

}  // namespace
