// The main tick: what it has repainted, the clock jump rule, and the
// session's end.
#include "data/daynumber.h"
#include "data/reminders.h"
#include "data/settings.h"
#include "ruler/state.h"
#include "ruler_fixture.h"

namespace {

class TickTest : public RulerTest {
 protected:
  void SetUp() override {
    RulerTest::SetUp();
    CreateHelpFile();
    WriteHostFile("ZT/ZENTRAVE.DAT", "");
  }

  void StartWith(const std::string& settings) {
    WriteSettings("LastVersionRun=1\nDisplayFirstTimeMsg=0\n" + settings);
    ASSERT_TRUE(Start());
  }

  // Sets the wall clock and runs one main tick; returns what it left to
  // repaint.
  RECT Tick(int hour, int minute, int second) {
    zt::SetVirtualWallClock({1996, 3, 12, hour, minute, second, 2});
    SendMessage(rulerWindow, WM_TIMER, MainTickTimer, 0);
    RECT update{};
    GetUpdateRect(rulerWindow, &update, FALSE);
    return update;
  }
};

TEST_F(TickTest, ATickRepaintsTheStripAtTheEndOfTheFillOnly) {
  StartWith("DateDisplay=0\n");
  const int end = leftMargin + elapsedWidth;
  RECT update = Tick(10, 30, 5);
  EXPECT_EQ(update.left, end);
  EXPECT_EQ(update.right, end + 10);
  EXPECT_EQ(update.top, 0);
  EXPECT_EQ(update.bottom, clientHeight);
  zt::headless::PumpUntilIdle();
  // While the main dialog shows another day, the fill does not grow.
  mainDialogWindow = rulerWindow;
  displayedDay = static_cast<WORD>(DayNumberFromDate(1996, 3, 12) + 2);
  update = Tick(10, 30, 10);
  EXPECT_TRUE(IsRectEmpty(&update));
  mainDialogWindow = nullptr;
}

TEST_F(TickTest, TheTimeTextIsRepaintedWhenTheMinuteChanges) {
  StartWith("TimeDisplay=1\nDateDisplay=0\n");
  const RECT text = textRect;
  ASSERT_GT(text.right - text.left, 10);
  RECT update = Tick(10, 30, 10);
  EXPECT_LT(update.right, text.left);  // the same minute: the strip only
  zt::headless::PumpUntilIdle();
  update = Tick(10, 31, 0);
  EXPECT_EQ(update.right, text.right);
  zt::headless::PumpUntilIdle();
  EXPECT_EQ(shownMinute, 31);
}

TEST_F(TickTest, AClockJumpClearsTheWarningsButNotTheAlarmsAndRepaintsAll) {
  StartWith("");
  ReminderRecord& r = reminderTable[reminderCount++];
  r = ReminderRecord{};
  r.date = DayNumberFromDate(1996, 3, 12);
  r.time = 11 * 60;
  const struct {
    int hour, minute, second;
    bool jump;
  } cases[] = {
      {10, 30, 30, false}, {10, 31, 31, true},  // a pause of more than a minute
      {10, 32, 20, false}, {9, 59, 0, true},    // set back by half an hour
      {11, 0, 0, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.hour << ":" << c.minute << ":" << c.second);
    r.flags = FlashEarlyWarning | Flashing | 0x20 | EarlyWarningGiven | AlarmGiven;
    RECT update = Tick(c.hour, c.minute, c.second);
    EXPECT_EQ(update.right - update.left == clientWidth, c.jump);
    EXPECT_EQ(r.flags,
              c.jump ? (FlashEarlyWarning | AlarmGiven)
                     : (FlashEarlyWarning | Flashing | 0x20 | EarlyWarningGiven | AlarmGiven));
    zt::headless::PumpUntilIdle();
  }
}

TEST_F(TickTest, TheSessionsEndSavesAndEndsTheLoop) {
  StartWith("Granularity=10\n");
  Screen().EndSession();
  zt::headless::PumpUntilIdle();
  EXPECT_TRUE(Quit());
  EXPECT_EQ(SettingText("Granularity"), "10");
  EXPECT_EQ(SettingText("LastVersionRun"), "1");
}

}  // namespace
