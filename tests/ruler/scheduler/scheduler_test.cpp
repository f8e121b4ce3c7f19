// The scheduler's pass: when reminders go off, the missed-reminder rules
// with Skip, early warnings, the editor and popup guards, clock jumps and
// the spring change of the clock, failed saves, the flash timer and the
// sounds.
#include <algorithm>
#include <filesystem>

#include "../../platform/kernel/time_zone.h"
#include "data/daynumber.h"
#include "data/reminder_file.h"
#include "data/settings.h"
#include "reminder_fixture.h"
#include "ruler/scheduler.h"
#include "ruler/state.h"

namespace {

constexpr WORD At(int h, int m) {
  return static_cast<WORD>(h * 60 + m);
}
const PlayedSound kAlarm{"ALARM.WAV", SND_ASYNC};
const PlayedSound kWarning{"EARLY.WAV", SND_ASYNC};

class SchedulerTest : public ReminderTest {
 protected:
  void SetUp() override {
    ReminderTest::SetUp();
    StartWith("");
    lstrcpy(soundFiles[AlarmSound], "ALARM.WAV");
    lstrcpy(soundFiles[EarlyWarningSound], "EARLY.WAV");
  }
  void Clear() {
    reminderCount = 0;
    alerts.clear();
    sounds.clear();
  }
};

struct WindowCase {
  const char* what;
  int dayOffset;  // of the reminder at 10:00
  BYTE frequency;
  int h, m;  // the clock
  int mode;  // of the popup; 0: none
};

TEST_F(SchedulerTest, DueFromItsMinuteForFiveMinutesMissedAfterAndOnEarlierDays) {
  const WindowCase cases[] = {
      {"a minute early", 0, Once, 9, 59, 0},
      {"its minute", 0, Once, 10, 0, PopupDue},
      {"five minutes on", 0, Once, 10, 5, PopupDue},
      {"six minutes on", 0, Once, 10, 6, PopupMissedOnce},
      {"six minutes on, repeating", 0, Weekly, 10, 6, PopupMissedRepeating},
      {"yesterday, before its time", -1, Once, 9, 0, PopupMissedOnce},
      {"yesterday, repeating", -1, Daily, 9, 0, PopupMissedRepeating},
      {"tomorrow", 1, Once, 10, 0, 0},
  };
  EarlyWarning = 0;
  for (const auto& c : cases) {
    Clear();
    Add(static_cast<WORD>(Today() + c.dayOffset), At(10, 0), c.frequency, SoundAlarm);
    SetClock(c.h, c.m);
    SchedulerPass();
    if (c.mode == 0) {
      EXPECT_TRUE(alerts.empty()) << c.what;
      EXPECT_EQ(reminderCount, 1) << c.what;
      continue;
    }
    ASSERT_EQ(alerts.size(), 1u) << c.what;
    EXPECT_EQ(alerts[0].mode, c.mode) << c.what;
    EXPECT_EQ(sounds, std::vector<PlayedSound>{kAlarm}) << c.what;
    // A one-off reminder is gone; a repeating one moved on to a date
    // that is not past (yesterday's daily one to today's, still ahead).
    if (c.frequency == Once) EXPECT_EQ(reminderCount, 0) << c.what;
    else EXPECT_EQ(reminderTable[0].date, c.dayOffset < 0 ? Today() : Today() + 7) << c.what;
  }
}

TEST_F(SchedulerTest, DailyReminderThreeDaysBehindGoesOffOncePerDayUntilSkip) {
  SetClock(11, 0);
  Add(static_cast<WORD>(Today() - 3), At(10, 0), Daily, SoundAlarm);
  SchedulerPass();
  ASSERT_EQ(alerts.size(), 4u);
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(alerts[k].mode, PopupMissedRepeating);
    EXPECT_EQ(alerts[k].date, Today() - 3 + k);
  }
  EXPECT_EQ(sounds.size(), 4u);
  EXPECT_EQ(reminderTable[0].date, Today() + 1);
  EXPECT_EQ(DatesInFile(), std::vector<WORD>{static_cast<WORD>(Today() + 1)});

  // Skip on the first lets the other missed days pass silently.
  Clear();
  Add(static_cast<WORD>(Today() - 3), At(10, 0), Daily, SoundAlarm);
  alertAnswers = {2};
  SchedulerPass();
  EXPECT_EQ(alerts.size(), 1u);
  EXPECT_EQ(sounds.size(), 1u);
  EXPECT_EQ(reminderTable[0].date, Today() + 1);
}

TEST_F(SchedulerTest, SkipCarriesOverToTheRemindersThatFollowInTheSameSlot) {
  SetClock(11, 0);
  // Escape on the first; the second moves into its slot and goes silently.
  Add(static_cast<WORD>(Today() - 1), At(10, 0), Once, SoundAlarm);
  Add(static_cast<WORD>(Today() - 1), At(9, 0), Once, SoundAlarm);
  // Nothing to do here, so the setting takes over again for the last.
  Add(static_cast<WORD>(Today() + 2), At(9, 0), Once, SoundAlarm);
  Add(static_cast<WORD>(Today() - 1), At(8, 0), Once, SoundAlarm);
  alertAnswers = {2};
  SchedulerPass();
  ASSERT_EQ(alerts.size(), 2u);
  EXPECT_EQ(alerts[1].slot, 1);
  EXPECT_EQ(alerts[1].date, Today() - 1);
  EXPECT_EQ(sounds.size(), 2u);
  ASSERT_EQ(reminderCount, 1);
  EXPECT_EQ(reminderTable[0].date, Today() + 2);
}

TEST_F(SchedulerTest, WithoutMissedNotificationMissedRemindersMoveOnSilently) {
  MissedReminderNotify = 0;
  SetClock(11, 0);
  Add(static_cast<WORD>(Today() - 2), At(10, 0), Daily, SoundAlarm);
  Add(static_cast<WORD>(Today() - 1), At(10, 0), Once, SoundAlarm);
  Add(Today(), At(10, 58), Once, SoundAlarm);  // due: still sounds and shows
  SchedulerPass();
  ASSERT_EQ(alerts.size(), 1u);
  EXPECT_EQ(alerts[0].mode, PopupDue);
  EXPECT_EQ(sounds, std::vector<PlayedSound>{kAlarm});
  ASSERT_EQ(reminderCount, 1);
  EXPECT_EQ(reminderTable[0].date, Today() + 1);
  EXPECT_EQ(DatesInFile(), std::vector<WORD>{static_cast<WORD>(Today() + 1)});
  // The calendar hears of the days reminders left and reached.
  auto heard = [](int offset) {
    return std::count(calendarRefreshes.begin(), calendarRefreshes.end(), Today() + offset) > 0;
  };
  EXPECT_TRUE(heard(-2));
  EXPECT_TRUE(heard(-1));
  EXPECT_TRUE(heard(1));
}

struct WarningCase {
  const char* what;
  int earlyWarning;
  int h, m;
  bool warned;
};

TEST_F(SchedulerTest, EarlyWarningSoundsAndFlashesFromItsInterval) {
  const WarningCase cases[] = {
      {"eleven minutes before", 10, 9, 49, false},
      {"ten minutes before", 10, 9, 50, true},
      {"no interval, a minute before", 0, 9, 59, false},
  };
  for (const auto& c : cases) {
    Clear();
    EarlyWarning = c.earlyWarning;
    const int slot = Add(Today(), At(10, 0), Once, SoundEarlyWarning | FlashEarlyWarning);
    SetClock(c.h, c.m);
    SchedulerPass();
    const BYTE flags = reminderTable[slot].flags;
    EXPECT_EQ(sounds.size(), c.warned ? 1u : 0u) << c.what;
    EXPECT_EQ((flags & Flashing) != 0, c.warned) << c.what;
    EXPECT_EQ((flags & EarlyWarningGiven) != 0, c.warned) << c.what;
    EXPECT_EQ(flashTimerRunning, c.warned) << c.what;
    if (flashTimerRunning) KillTimer(rulerWindow, FlashTimer);
    flashTimerRunning = FALSE;
  }
}

TEST_F(SchedulerTest, WarningComesOnceAtTheFirstTickInsideTheInterval) {
  EarlyWarning = 10;
  SetClock(9, 55);
  Tick();
  // Created inside the interval: warned at the next tick, and only then.
  Add(Today(), At(10, 0), Once, SoundEarlyWarning);
  SetClock(9, 55, 5);
  Tick();
  SetClock(9, 55, 10);
  Tick();
  EXPECT_EQ(sounds, std::vector<PlayedSound>{kWarning});
  EXPECT_TRUE(alerts.empty());
}

TEST_F(SchedulerTest, WithoutAnIntervalTheAlarmIsTheOnlySound) {
  EarlyWarning = 0;
  Add(Today(), At(10, 0), Once, SoundAlarm | SoundEarlyWarning);
  SetClock(9, 59, 55);
  Tick();
  SetClock(10, 0);
  Tick();
  EXPECT_EQ(sounds, std::vector<PlayedSound>{kAlarm});
  EXPECT_EQ(alerts.size(), 1u);
}

TEST_F(SchedulerTest, NothingGoesOffWhileTheEditorIsOpen) {
  SetClock(10, 1);
  const int edited = Add(Today(), At(10, 0), Once, SoundAlarm);
  Add(Today(), At(10, 0), Daily, SoundAlarm);
  editingIndex = edited;
  editorOpen = rulerWindow;  // any window: the editor's stand-in
  for (int s = 0; s < 3; ++s) {
    SetClock(10, 1, s * 5);
    Tick();
  }
  // The other reminder sounds at every tick, but waits for its popup.
  EXPECT_EQ(sounds, std::vector<PlayedSound>(3, kAlarm));
  EXPECT_TRUE(alerts.empty());
  EXPECT_EQ(reminderCount, 2);
  EXPECT_EQ(reminderTable[1].flags & AlarmGiven, 0);

  editingIndex = -1;
  editorOpen = nullptr;
  sounds.clear();
  SetClock(10, 1, 15);
  Tick();
  ASSERT_EQ(alerts.size(), 2u);
  EXPECT_EQ(alerts[0].mode, PopupDue);
  EXPECT_EQ(alerts[1].mode, PopupDue);
  ASSERT_EQ(reminderCount, 1);
  EXPECT_EQ(reminderTable[0].date, Today() + 1);
}

TEST_F(SchedulerTest, UnderAnOpenPopupASecondReminderGetsOnlyItsEarlyWarning) {
  EarlyWarning = 10;
  SetClock(10, 0);
  Add(Today(), At(10, 0), Once, SoundAlarm);
  Add(Today(), At(10, 2), Once, SoundAlarm | SoundEarlyWarning);
  int nested = 0;
  duringAlert = [&] {
    if (nested++) return;
    // Ticks go on inside the popup's loop.
    for (int s = 5; s <= 180; s += 5) {
      SetClock(10, s / 60, s % 60);
      Tick();
    }
    EXPECT_EQ(alerts.size(), 1u);
    EXPECT_TRUE(alertPopupOpen);
  };
  Tick();
  EXPECT_EQ(alerts.size(), 1u);
  // Its popup comes at the first tick after the first popup closed.
  SetClock(10, 3, 5);
  Tick();
  ASSERT_EQ(alerts.size(), 2u);
  EXPECT_EQ(alerts[0].slot, 0);
  // The first was deleted, so the second now stands in slot 0.
  EXPECT_EQ(alerts[1].slot, 0);
  EXPECT_EQ(alerts[1].mode, PopupDue);
  EXPECT_EQ(sounds, (std::vector<PlayedSound>{kAlarm, kWarning, kAlarm}));
  EXPECT_EQ(reminderCount, 0);
  EXPECT_FALSE(alertPopupOpen);
}

struct JumpCase {
  const char* what;
  int h, m, s;
  bool warnedAgain;
};

TEST_F(SchedulerTest, ClockJumpsRearmWarningsButNotAlarms) {
  const JumpCase cases[] = {
      {"55 seconds between ticks", 10, 10, 55, false},
      {"65 seconds between ticks", 10, 11, 5, true},
      {"clock set back to 9:50", 9, 50, 0, true},
  };
  EarlyWarning = 30;
  for (const auto& c : cases) {
    Clear();
    Add(Today(), At(10, 20), Once, SoundEarlyWarning | FlashEarlyWarning);
    Add(Today(), At(10, 10), Once, SoundAlarm);
    int nested = 0;
    duringAlert = [&] {
      if (nested++) return;
      zt::headless::PumpUntilIdle();  // the popup's loop paints the ruler
      sounds.clear();
      SetClock(c.h, c.m, c.s);
      Tick();
      EXPECT_EQ(sounds.size(), c.warnedAgain ? 1u : 0u) << c.what;
      // The alarm that has gone off stays given: no second popup.
      EXPECT_NE(reminderTable[1].flags & AlarmGiven, 0) << c.what;
    };
    SetClock(10, 10);
    Tick();
    EXPECT_EQ(alerts.size(), 1u) << c.what;
    duringAlert = nullptr;
  }
}

TEST_F(SchedulerTest, NoPassWhileAReminderIsHeld) {
  SetClock(10, 0);
  Add(Today(), At(10, 0), Once, SoundAlarm);
  dragPopup = rulerWindow;  // the drag popup's stand-in
  SchedulerPass();
  dragPopup = nullptr;
  EXPECT_TRUE(alerts.empty());
  EXPECT_TRUE(sounds.empty());
  SchedulerPass();
  EXPECT_EQ(alerts.size(), 1u);
}

TEST_F(SchedulerTest, AlertPopupTakesTheFocusWindowNoted) {
  SetClock(10, 0);
  SetFocus(rulerWindow);
  Add(Today(), At(10, 0), Once, 0);
  SchedulerPass();
  ASSERT_EQ(alerts.size(), 1u);
  EXPECT_EQ(alerts[0].focusNoted, rulerWindow);
  EXPECT_TRUE(sounds.empty());  // no SoundAlarm: no sound, and no repeat armed
  EXPECT_EQ(repeatAlarmArmed, 0);
}

TEST_F(SchedulerTest, FlashTimerBlinksWhileASymbolFlashesAndStopsAfter) {
  RouteFlashTimer();
  EarlyWarning = 10;
  SetClock(9, 55);
  const int slot = Add(Today(), At(10, 0), Weekly, FlashEarlyWarning);
  SchedulerPass();
  ASSERT_TRUE(flashTimerRunning);
  zt::headless::RunFor(1000);
  EXPECT_EQ(flashTicks, 2);
  EXPECT_TRUE(blinkPhaseOn);  // off, then on again

  // Not today's ruler: the phase stands still.
  todayShown = FALSE;
  zt::headless::RunFor(500);
  EXPECT_TRUE(blinkPhaseOn);
  todayShown = TRUE;

  // The reminder goes off and moves on, its run-time bits cleared.
  reminderTable[slot].flags &= static_cast<BYTE>(~Flashing);
  zt::headless::RunFor(500);
  EXPECT_FALSE(flashTimerRunning);
  EXPECT_TRUE(blinkPhaseOn);
  const int ticks = flashTicks;
  zt::headless::RunFor(2000);
  EXPECT_EQ(flashTicks, ticks);
}

TEST_F(SchedulerTest, SlotSoundsPlayTheFileOrBeep) {
  const int bells = Screen().Bells();
  EXPECT_EQ(PlaySlotSound("ALARM.WAV", SND_ASYNC | SND_NOSTOP), TRUE);
  EXPECT_EQ(sounds, (std::vector<PlayedSound>{{"ALARM.WAV", SND_ASYNC | SND_NOSTOP}}));
  EXPECT_EQ(PlaySlotSound("", SND_ASYNC), 1);
  waveDevicePresent = FALSE;
  EXPECT_EQ(PlaySlotSound("ALARM.WAV", SND_ASYNC), 1);
  EXPECT_EQ(sounds.size(), 1u);
  EXPECT_EQ(Screen().Bells(), bells + 2);
}

TEST_F(SchedulerTest, AFailedSaveShowsOneBoxHoldsThePassAndIsTriedAgain) {
  SetClock(11, 0);
  Add(static_cast<WORD>(Today() - 3), At(10, 0), Daily, SoundAlarm);
  ASSERT_EQ(SaveReminders(FALSE), 0);
  const std::filesystem::path file = root_ / "ZT" / "ZENTRAVE.DAT";
  using std::filesystem::perms;
  std::filesystem::permissions(file, perms::owner_read);
  boxes.clear();  // the start's message for the missing file
  size_t boxesInside = 0, alertsInside = 0;
  int nested = 0;
  duringBox = [&] {
    if (nested++) return;
    // The main tick goes on inside the box's loop.
    for (int s = 5; s <= 30; s += 5) {
      SetClock(11, 0, s);
      Tick();
    }
    boxesInside = boxes.size();
    alertsInside = alerts.size();
  };
  SchedulerPass();
  EXPECT_EQ(boxesInside, 1u);
  EXPECT_EQ(alertsInside, 1u);
  EXPECT_EQ(reminderTable[0].date, Today() + 1);
  EXPECT_EQ(DatesInFile(), std::vector<WORD>{static_cast<WORD>(Today() - 3)});
  EXPECT_TRUE(remindersUnsaved);

  // Still read-only: the ticks try again without another box.
  const size_t shown = boxes.size();
  SetClock(11, 1);
  Tick();
  EXPECT_EQ(boxes.size(), shown);
  // Writable again: the next tick writes the table.
  std::filesystem::permissions(file, perms::owner_read | perms::owner_write);
  SetClock(11, 1, 5);
  Tick();
  EXPECT_EQ(DatesInFile(), std::vector<WORD>{static_cast<WORD>(Today() + 1)});
  EXPECT_FALSE(remindersUnsaved);
  EXPECT_EQ(boxes.size(), shown);
}

struct SpringCase {
  const char* what;
  const char* zone;
  int month, day;  // in 2027
  WORD reminder;
  int beforeH, beforeM, beforeS;  // a tick before the jump; -1: none
  int h, m;                       // the tick looked at
  int mode;
};

// The clock set to this local time of 2027, as the time zone shows it.
void Set2027Clock(int month, int day, int h, int m, int s = 0) {
  const WORD date = DayNumberFromDate(2027, month, day);
  zt::SetVirtualWallClock({2027, month, day, h, m, s, DayOfWeek(date)});
}

TEST_F(SchedulerTest, ATimeTheSpringChangeSkipsIsDueAtTheJump) {
  const SpringCase cases[] = {
      {"London 1:15, running across", kLondonTime, 3, 28, At(1, 15), 0, 59, 55, 2, 0, PopupDue},
      {"London 1:30, running across", kLondonTime, 3, 28, At(1, 30), 0, 59, 55, 2, 0, PopupDue},
      {"New York 2:30, running across", kNewYorkTime, 3, 14, At(2, 30), 1, 59, 55, 3, 0, PopupDue},
      {"London 1:15, started at 2:05", kLondonTime, 3, 28, At(1, 15), -1, 0, 0, 2, 5, PopupDue},
      {"New York 2:30, started at 3:10", kNewYorkTime, 3, 14, At(2, 30), -1, 0, 0, 3, 10,
       PopupMissedOnce},
      {"London 0:30, before the jump", kLondonTime, 3, 28, At(0, 30), -1, 0, 0, 2, 0,
       PopupMissedOnce},
      {"London autumn 1:30, at 1:30", kLondonTime, 10, 31, At(1, 30), 1, 29, 55, 1, 30, PopupDue},
  };
  for (const auto& c : cases) {
    ScopedTimeZone zone(c.zone);
    Clear();
    Add(DayNumberFromDate(2027, c.month, c.day), c.reminder, Once, SoundAlarm);
    if (c.beforeH >= 0) {
      Set2027Clock(c.month, c.day, c.beforeH, c.beforeM, c.beforeS);
      Tick();
      EXPECT_TRUE(alerts.empty()) << c.what;
    }
    Set2027Clock(c.month, c.day, c.h, c.m);
    Tick();
    ASSERT_EQ(alerts.size(), 1u) << c.what;
    EXPECT_EQ(alerts[0].mode, c.mode) << c.what;
  }
}

}  // namespace
