// The alert popup raised by the scheduler, and the drag popup.
#include <ostream>
#include <vector>

#include "data/datetext.h"
#include "data/settings.h"
#include "dialogs/alert_popup.h"
#include "program_dialog_fixture.h"
#include "resources/resource_ids.h"
#include "ruler/scheduler.h"
#include "ruler/state.h"

namespace {

// Runs the scheduler with the real alert popup behind its seam, and creates drag popups directly.
// SchedulerPass blocks while an alert is up, so each test queues a callback with Later first,
// which inspects the popup and answers it or ends the program under it. The wrapper RealAlert
// collects the answers in a global list, because the seam is a plain function pointer without
// context. Tests then compare that list, the sounds played, the reminder table and the saved file.
std::vector<int> results;
// Counts the popups answered with Escape within one case; the test sets it back to 0 for the next.
int escapes = 0;

// Records the answer after AlertPopup returns, so the list is in the order in which the popups
// closed.
int RealAlert(HWND owner, LPARAM param) {
  const int result = AlertPopup(owner, param);
  results.push_back(result);
  return result;
}

class AlertPopupTest : public ProgramDialogTest {
 protected:
  void SetUp() override {
    ProgramDialogTest::SetUp();
    // The list is global and outlives a test, so answers left by an earlier one must go.
    results.clear();
    schedulerSeams.alertPopup = RealAlert;
  }
  // The real alert, answered with Escape a moment after it came up.
  static int EscapedAlert(HWND owner, LPARAM param) {
    // The high word of param is the reminder's slot, the low word the kind of popup. LOWORD yields
    // an unsigned value, so the cast to short is needed to compare a negative kind correctly.
    const std::string caption = When(HIWORD(param), static_cast<short>(LOWORD(param)) != PopupDue);
    Later(100, [caption] {
      HWND popup = FindDialog(caption);
      ASSERT_NE(popup, nullptr) << caption;
      // The popup handed the keyboard straight back.
      if (escapes++ == 0) {
        // Checked on the first popup of a case only: the callback itself moves the focus into the
        // popup below, so later popups no longer start from the ruler's focus.
        EXPECT_EQ(GetFocus(), rulerWindow);
      }
      EXPECT_EQ(popupFocusWindow, nullptr);
      // Typed keys go to the window with the focus, which the popup does not hold, so its button
      // gets it before Escape is typed.
      SetFocus(GetDlgItem(popup, 1));
      zt::CurrentHeadless()->Type(VK_ESCAPE);
    });
    return RealAlert(owner, param);
  }
  static std::string When(int slot, bool missed) {
    char text[128];
    FormatReminderWhen(slot, text);
    return std::string(text) + (missed ? " (missed)" : "");
  }
  static std::string Text(HWND dialog, int id) {
    char text[300];
    GetDlgItemText(dialog, id, text, sizeof text);
    return text;
  }
  // The headless backend numbers its surfaces by window handle, which lets a test read properties
  // such as topmost.
  const zt::HeadlessBackend::SurfaceInfo* SurfaceOf(HWND window) const {
    return Screen().Surface(static_cast<zt::SurfaceId>(HandleValue(window)));
  }
};

struct AlertCase {
  const char* what;
  int dayOffset;
  BYTE frequency;
  const char* location;
  WORD duration;
  bool missed, skip;
};

TEST_F(AlertPopupTest, AlertShowsTheReminderAboveTheRulerOnTop) {
  StartWith("");
  // The clock stands at 10:00 and the reminders are set for minute 600, the same time, so offset 0
  // is due now and -1 is a day late. Skip is expected only for the one that is both missed and
  // repeating.
  const AlertCase cases[] = {
      {"due, nothing but text", 0, Once, "", 0, false, false},
      {"missed once, with location", -1, Once, "Room 4", 0, true, false},
      {"missed repeating, both boxes", -1, Weekly, "Room 4", 90, true, true},
  };
  SetClock(10, 0);
  for (const auto& c : cases) {
    // Empties the table, so that the reminder of the previous case cannot raise a second popup.
    reminderCount = 0;
    const int slot = Add(static_cast<WORD>(Today() + c.dayOffset), 600, c.frequency, 0,
                         "Call the office", c.location, c.duration);
    const std::string caption = When(slot, c.missed);
    bool seen = false;
    Later(100, [&] {
      HWND popup = FindDialog(caption);
      ASSERT_NE(popup, nullptr) << c.what;
      seen = true;
      EXPECT_EQ(Text(popup, IDC_POPUP_TEXT), "Call the office") << c.what;
      EXPECT_EQ(Visible(popup, IDC_POPUP_LOCATION), c.location[0] != '\0') << c.what;
      EXPECT_EQ(Visible(popup, IDC_POPUP_DURATION), c.duration != 0) << c.what;
      if (c.location[0]) {
        EXPECT_EQ(Text(popup, IDC_POPUP_LOCATION), c.location) << c.what;
      }
      if (c.duration) {
        char duration[64];
        FormatDuration(c.duration, duration);
        EXPECT_EQ(Text(popup, IDC_POPUP_DURATION), duration) << c.what;
      }
      EXPECT_TRUE(Visible(popup, 1)) << c.what;
      EXPECT_EQ(Visible(popup, 2), c.skip) << c.what;
      EXPECT_TRUE(SurfaceOf(popup)->topmost) << c.what;
      // Centred on the ruler, two pixels above it.
      const RECT p = ScreenRect(popup), r = ScreenRect(rulerWindow);
      EXPECT_EQ(p.bottom, r.top - 2) << c.what;
      // Both halves are whole-number divisions, as the popup's own placement must round the same
      // way for an exact match.
      EXPECT_EQ(p.left, (r.left + r.right) / 2 - (p.right - p.left) / 2) << c.what;
      PostMessage(popup, WM_COMMAND, 1, 0);
    });
    SchedulerPass();
    EXPECT_TRUE(seen) << c.what;
    // One entry means that exactly one popup came up, and 1 that the posted OK ended it.
    EXPECT_EQ(results, std::vector<int>{1}) << c.what;
    results.clear();
  }
}

struct EscapeCase {
  const char* what;
  int dayOffset;  // of the first reminder, at 10:58
  BYTE frequency;
  std::vector<int> results;  // of the popups, each answered with Escape
};

// Escape ends the popup as Skip where Skip is shown, else as OK: the daily
// reminder in the next slot, two days behind, still comes up.
TEST_F(AlertPopupTest, EscapeSkipsOnlyWhereSkipIsShownAndTheKeyboardStaysWhereItWas) {
  StartWith("");
  // At 11:00 the first reminder, set for 10:58, is two minutes past and still counts as due.
  // Without a Skip button Escape gives 1; the late weekly and daily reminders show Skip and give
  // 2.
  const EscapeCase cases[] = {
      {"due once", 0, Once, {1, 2}},
      {"missed once", -1, Once, {1, 2}},
      {"missed weekly", -1, Weekly, {2, 2}},
  };
  schedulerSeams.alertPopup = EscapedAlert;
  SetClock(11, 0);
  for (const auto& c : cases) {
    reminderCount = 0;
    escapes = 0;
    Add(static_cast<WORD>(Today() + c.dayOffset), 658, c.frequency, 0, "First");
    Add(static_cast<WORD>(Today() - 2), 600, Daily, 0, "Daily");
    SetFocus(rulerWindow);
    SchedulerPass();
    EXPECT_EQ(results, c.results) << c.what;
    results.clear();
    // Both answers deal with the reminders themselves alike.
    ASSERT_EQ(reminderCount, c.frequency == Once ? 1 : 2) << c.what;
    // The daily reminder is the last entry in either case. Its 10:00 has passed today, so it moves
    // on to tomorrow, while a one-off is removed once answered.
    EXPECT_EQ(reminderTable[reminderCount - 1].date, Today() + 1) << c.what;
    EXPECT_EQ(DatesInFile().size(), reminderCount) << c.what;
  }
}

enum class Ending { InstallerMessage, Close, SessionEnd };

// Also supplies the test name suffixes, so the strings must hold only characters that GoogleTest
// accepts in names.
const char* NameOf(Ending how) {
  return how == Ending::InstallerMessage ? "InstallerMessage"
         : how == Ending::Close          ? "Close"
                                         : "SessionEnd";
}

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Ending;
// failures then print the name instead of raw bytes.
void PrintTo(Ending how, std::ostream* out) {
  *out << NameOf(how);
}

class EndingUnderAnAlertTest : public AlertPopupTest, public ::testing::WithParamInterface<Ending> {
 protected:
  // Runs from the popup's own message loop, so the ending arrives while AlertPopup is still on the
  // stack.
  static void End(Ending how) {
    if (how == Ending::InstallerMessage) SendMessage(rulerWindow, installerMessage, 0, 0);
    if (how == Ending::Close) SendMessage(rulerWindow, WM_CLOSE, 0, 0);
    if (how == Ending::SessionEnd) zt::CurrentHeadless()->EndSession();
  }
};

// The popup that the program's end closes is no answer: the pass stops,
// and the save at the end writes every reminder as it was.
TEST_P(EndingUnderAnAlertTest, NoAnswerAndEveryReminderKept) {
  StartWith("");
  lstrcpy(soundFiles[AlarmSound], "ALARM.WAV");
  SetClock(11, 0);
  // Three days late, two weeks late, yesterday's, and one due now.
  const std::vector<WORD> dates = {static_cast<WORD>(Today() - 3), static_cast<WORD>(Today() - 14),
                                   static_cast<WORD>(Today() - 1), Today()};
  Add(dates[0], 600, Daily, SoundAlarm);
  Add(dates[1], 600, Weekly, SoundAlarm);
  Add(dates[2], 600, Once, SoundAlarm);
  Add(dates[3], 660, Once, SoundAlarm);
  const Ending how = GetParam();
  Later(1000, [how] { End(how); });
  SchedulerPass();
  // Four reminders are ready to come up, but the pass must stop after the first popup is closed
  // under it.
  EXPECT_EQ(results.size(), 1u);
  EXPECT_EQ(sounds, (std::vector<PlayedSound>{{"ALARM.WAV", SND_ASYNC}}));
  ASSERT_EQ(reminderCount, dates.size());
  for (size_t i = 0; i < dates.size(); ++i) {
    // Unchanged dates and flags show that the late repeating reminders were not moved on and the
    // one-offs not removed.
    EXPECT_EQ(reminderTable[i].date, dates[i]) << i;
    EXPECT_EQ(reminderTable[i].flags, SoundAlarm) << i;
  }
  EXPECT_EQ(DatesInFile(), dates);
  EXPECT_TRUE(Quit());
}

INSTANTIATE_TEST_SUITE_P(InstallerCloseAndSession, EndingUnderAnAlertTest,
                         ::testing::Values(Ending::InstallerMessage, Ending::Close,
                                           Ending::SessionEnd),
                         [](const auto& p) { return NameOf(p.param); });

struct RepeatCase {
  const char* what;
  int repeatAlarm;
  BYTE flags;
  size_t repeats;
};

TEST_F(AlertPopupTest, AlarmRepeatsWhileTheAlertIsUpAndStopsWithIt) {
  // The popup stays up for 25 seconds, so an interval of 10 repeats at 10 and 20 seconds: two
  // repeats. An interval of 0 or a reminder without the alarm flag gives none.
  const RepeatCase cases[] = {
      {"every 10 s", 10, SoundAlarm, 2},
      {"no repeat interval", 0, SoundAlarm, 0},
      {"no alarm sound", 10, 0, 0},
  };
  StartWith("");
  lstrcpy(soundFiles[AlarmSound], "ALARM.WAV");
  SetClock(10, 0);
  for (const auto& c : cases) {
    reminderCount = 0;
    sounds.clear();
    RepeatAlarm = c.repeatAlarm;
    Add(Today(), 600, Once, c.flags);
    Later(25000, [&] {
      HWND popup = FindDialog(When(0, false));
      ASSERT_NE(popup, nullptr) << c.what;
      PostMessage(popup, WM_COMMAND, 1, 0);
    });
    SchedulerPass();
    std::vector<PlayedSound> expected;
    if (c.flags & SoundAlarm) expected.push_back({"ALARM.WAV", SND_ASYNC});
    for (size_t k = 0; k < c.repeats; ++k)
      expected.push_back({"ALARM.WAV", SND_ASYNC | SND_NOSTOP});
    // A stop is expected only where repeats took place; the first sound alone is left to play out.
    if (c.repeats) expected.push_back({"<stop>", SND_ASYNC});
    EXPECT_EQ(sounds, expected) << c.what;
    // Three more intervals of 10 seconds pass, so a timer that survived the popup would add
    // sounds.
    zt::headless::RunFor(30000);
    EXPECT_EQ(sounds.size(), expected.size()) << c.what;
  }
}

struct DragCase {
  const char* what;
  const char* location;
  WORD duration;
  int endsAtTopOf;  // the control just below the window's bottom edge
};

TEST_F(AlertPopupTest, DragPopupEndsAboveItsButtonsOrItsEmptyBoxRow) {
  StartWith("");
  // An empty box row is cut off, so the window ends where that row would begin; with either box
  // filled it ends at the top of button 1.
  const DragCase cases[] = {
      {"no boxes", "", 0, IDC_POPUP_DURATION},
      {"location only", "Room 4", 0, 1},
      {"duration only", "", 30, 1},
      {"both", "Room 4", 30, 1},
  };
  for (const auto& c : cases) {
    reminderCount = 0;
    const int slot = Add(Today(), 720, Once, 0, "Lunch", c.location, c.duration);
    // The low word is the x of the press, the high word the slot.
    HWND popup = CreateDragPopup(rulerWindow, MAKELPARAM(300, slot));
    ASSERT_NE(popup, nullptr) << c.what;
    EXPECT_EQ(Caption(popup), When(slot, false)) << c.what;
    EXPECT_EQ(ScreenRect(popup).bottom, ScreenRect(GetDlgItem(popup, c.endsAtTopOf)).top) << c.what;
    EXPECT_EQ(GetFocus(), nullptr) << c.what;
    EXPECT_TRUE(SurfaceOf(popup)->topmost) << c.what;
    // Set by hand so that the check after DestroyWindow proves that the popup clears the global,
    // not that it was null before.
    dragPopup = popup;
    DestroyWindow(popup);
    EXPECT_EQ(dragPopup, nullptr) << c.what;
  }
}

struct DragPlaceCase {
  const char* what;
  RECT ruler;
  int pressX;
  const char* edge;  // which edge of the popup is checked, and against what
  int expected;
};

TEST_F(AlertPopupTest, DragPopupStandsOverThePressOnTheScreen) {
  StartWith("");
  Add(Today(), 720, Once, 0, "Lunch");
  // The press is relative to the ruler: 500 + 5 = 505 on the screen. Near an edge the popup is
  // pushed back to 0 or 1024. The gap to the ruler is two pixels: 746 - 2 = 744 above, 22 + 2 = 24
  // below.
  const DragPlaceCase cases[] = {
      {"centred over the press", {5, 746, 1019, 768}, 500, "centre", 505},
      {"near the left screen edge", {5, 746, 1019, 768}, 10, "left", 0},
      {"near the right screen edge", {5, 746, 1019, 768}, 1010, "right", 1024},
      {"above the ruler", {5, 746, 1019, 768}, 500, "bottom", 744},
      {"ruler at the top: below it", {0, 0, 1024, 22}, 500, "top", 24},
  };
  for (const auto& c : cases) {
    MoveRuler(c.ruler.left, c.ruler.top, c.ruler.right - c.ruler.left,
              c.ruler.bottom - c.ruler.top);
    HWND popup = CreateDragPopup(rulerWindow, MAKELPARAM(c.pressX, 0));
    ASSERT_NE(popup, nullptr) << c.what;
    const RECT p = ScreenRect(popup);
    const std::string edge = c.edge;
    const int actual = edge == "left"     ? p.left
                       : edge == "right"  ? p.right
                       : edge == "top"    ? p.top
                       : edge == "bottom" ? p.bottom
                                          : p.left + (p.right - p.left) / 2;
    // Halving an odd width loses half a pixel, so the centre may be off by one; edges must match
    // exactly.
    EXPECT_NEAR(actual, c.expected, edge == "centre" ? 1 : 0) << c.what;
    DestroyWindow(popup);
  }
}

TEST_F(AlertPopupTest, DragPopupNeverRepeatsAnAlarm) {
  StartWith("");
  Add(Today(), 720, Once, SoundAlarm, "Lunch");
  // The reminder has the alarm flag and a repeat is armed, so silence here comes from the drag
  // popup itself.
  repeatAlarmArmed = 5;
  HWND popup = CreateDragPopup(rulerWindow, MAKELPARAM(300, 0));
  ASSERT_NE(popup, nullptr);
  zt::headless::RunFor(12000);
  EXPECT_TRUE(sounds.empty());
  DestroyWindow(popup);
}

}  // namespace
