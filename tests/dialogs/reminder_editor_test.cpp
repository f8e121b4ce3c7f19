// The reminder editor: its arrow buttons' steps, snapping and limits, OK's
// settling of the run-time flags, the texts' limits, Cancel, Delete, Help,
// creating through CreateReminder, and what the scheduler sees meanwhile.
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "data/date_picture.h"
#include "data/datetext.h"
#include "data/daynumber.h"
#include "data/reminders.h"
#include "data/settings.h"
#include "dialogs/reminder_editor.h"
#include "program_dialog_fixture.h"
#include "resources/resource_ids.h"
#include "ruler/entry/wiring.h"
#include "ruler/geometry.h"
#include "ruler/scheduler.h"
#include "ruler/seams.h"
#include "ruler/state.h"

namespace {

constexpr int kLeftOpen = -7;  // the watchdog's result for a dialog left open

// Keeps a failing test from hanging, since the editor's loop ends only with its dialog. editorOpen
// is null when no editor is up, and then nothing is ended.
void CALLBACK Watchdog(HWND, UINT, UINT id, DWORD) {
  KillTimer(nullptr, id);
  if (editorOpen) EndDialog(editorOpen, kLeftOpen);
}

class ReminderEditorTest : public ProgramDialogTest {
 protected:
  void SetUp() override {
    ProgramDialogTest::SetUp();
    StartWith("EarlyWarning=10\nGranularity=5\n");
    WireReminderEditor();
    boxes.clear();  // the start-up's, for the missing reminder file
  }

  // The real editor on a slot; `inside` runs once it is up, with its
  // window, and ends it (directly or through later actions). A dialog
  // left open ends after a minute with kLeftOpen.
  static int Open(int slot, WORD mode, std::function<void(HWND)> inside) {
    // Both timers must be set before ReminderDialog, which blocks in its own loop until the dialog
    // ends. The flag turns an editor that never came up, or closed too early, into a failure
    // instead of a silent pass.
    bool ran = false;
    Later(20, [&ran, inside] {
      ran = true;
      ASSERT_NE(editorOpen, nullptr);
      inside(editorOpen);
    });
    const UINT watchdog = SetTimer(nullptr, 0, 60000, Watchdog);
    const int result = ReminderDialog(rulerWindow, MAKELPARAM(slot, mode));
    // Without this the timer could outlive the editor and close a later one with kLeftOpen.
    KillTimer(nullptr, watchdog);
    EXPECT_TRUE(ran);
    return result;
  }
  static int Edit(int slot, std::function<void(HWND)> inside) {
    return Open(slot, EditorEditMode, std::move(inside));
  }
  // BM_CLICK is sent, so the button's handling is finished when Click returns and the dialog's
  // texts can be read straight away.
  static void Click(HWND dialog, int id, int times = 1) {
    for (int i = 0; i < times; ++i) SendDlgItemMessage(dialog, id, BM_CLICK, 0, 0);
  }
  static std::string Text(HWND dialog, int id) {
    char text[512];
    GetDlgItemText(dialog, id, text, sizeof text);
    return text;
  }
  // Keys go to whatever window has the focus, and they are handled only when the dialog's loop
  // runs again, so a caller reads the result from a Later action. Letters need their upper-case
  // code as virtual key, while the character itself keeps its case.
  static void TypeText(const std::string& text) {
    for (char c : text) {
      const unsigned key = c == ' '    ? VK_SPACE
                           : c == '\r' ? VK_RETURN
                                       : static_cast<unsigned>(toupper(c));
      zt::CurrentHeadless()->Type(key, static_cast<unsigned char>(c));
    }
  }
  // Uses the program's own formatter, so the tests follow its format instead of spelling it out;
  // 725 is passed as 12 and 5.
  static std::string TimeText(WORD t) {
    char text[64] = "";
    AppendTimeText(text, t / 60, t % 60);
    return text;
  }
  static std::string DateText(WORD d) {
    char text[128] = "";
    AppendDateText(text, d);
    return text;
  }
  static std::string DurationText(WORD u) {
    char text[64];
    FormatDuration(u, text);
    return text;
  }
};

// The order is the index into the value pointers and the text controls of the step test.
enum Field { Time, Date, Duration };

struct StepCase {
  const char* what;
  int granularity;
  Field field;
  WORD start;
  // As the cases show, 1040 to 1043 are the time's -60, -G, +G and +60, 1044 to 1047 the date's
  // -7, -1, +1 and +7, and 1048 to 1051 the duration's -60, -G, +G and +60.
  int button;  // 0: no arrow used
  int clicks;
  WORD expected;
};

// Each value shown as it steps and stored on OK.
TEST_F(ReminderEditorTest, ArrowButtonsStepSnapAndStopAtTheLimits) {
  // Day 1 is 1 January 1980. The 170 years to the end of 2149 hold 170 * 365 = 62050 days and 42
  // leap days, as 2100 has none, which gives 62092.
  const WORD lastDay = DayNumberFromDate(2149, 12, 31);
  ASSERT_EQ(lastDay, 62092);
  // Times are capped at 1439, then rounded down to a multiple of G: 23:30 plus 60 is 1470, capped
  // to 1439, and with G 5 gives 1435, 23:55. With G 15, 9:07 is 547; plus 15 is 562, down to 555,
  // and minus 15 is 532, down to 525. Durations stop at 0 and 65535 without rounding; 65500 plus
  // 60 would overflow 16 bits.
  const StepCase cases[] = {
      {"+60 from 23:30 stops at 1439 rounded down", 5, Time, 23 * 60 + 30, 1043, 1, 23 * 60 + 55},
      {"-60 from 0:30", 5, Time, 30, 1040, 1, 0},
      {"+60 from 23:30 with G 1", 1, Time, 23 * 60 + 30, 1043, 1, 23 * 60 + 59},
      {"a stored 9:07 stays until an arrow is used", 15, Time, 9 * 60 + 7, 0, 0, 9 * 60 + 7},
      {"+G snaps 9:07 to 9:15", 15, Time, 9 * 60 + 7, 1042, 1, 9 * 60 + 15},
      {"-G snaps 9:07 to 8:45", 15, Time, 9 * 60 + 7, 1041, 1, 8 * 60 + 45},
      {"the time never wraps past midnight", 5, Time, 23 * 60 + 50, 1042, 4, 23 * 60 + 55},
      {"-1 on 1 January 1980 stays", 5, Date, 1, 1045, 1, 1},
      {"+7 on 29 December 2149 gives 31 December", 5, Date, DayNumberFromDate(2149, 12, 29), 1047,
       1, lastDay},
      {"-7 and +1 in between", 5, Date, 5000, 1044, 2, 4986},
      {"+1 day", 5, Date, 5000, 1046, 1, 5001},
      {"-G on 3 minutes gives none", 5, Duration, 3, 1049, 1, 0},
      {"+60 on 65500 gives 65535", 5, Duration, 65500, 1051, 1, 65535},
      {"the duration is not snapped to G", 5, Duration, 7, 1050, 1, 12},
      {"-60 on 90 minutes", 5, Duration, 90, 1048, 1, 30},
  };
  const int textOf[] = {IDC_EDIT_TIME_TEXT, IDC_EDIT_DATE_TEXT, IDC_EDIT_DURATION_TEXT};
  for (const StepCase& c : cases) {
    Granularity = c.granularity;
    reminderCount = 0;
    const int slot = Add(Today(), 600, Once, 0);
    ReminderRecord& r = reminderTable[slot];
    // Indexed by Field. The start value is written straight into the record, so odd minutes such
    // as 9:07 reach the editor unsnapped.
    WORD* value[] = {&r.time, &r.date, &r.duration};
    *value[c.field] = c.start;
    std::string shown;
    const int result = Edit(slot, [&](HWND dialog) {
      if (c.button) Click(dialog, c.button, c.clicks);
      shown = Text(dialog, textOf[c.field]);
      Click(dialog, IDOK);
    });
    EXPECT_EQ(result, IDOK) << c.what;
    EXPECT_EQ(*value[c.field], c.expected) << c.what;
    const std::string expected = c.field == Time   ? TimeText(c.expected)
                                 : c.field == Date ? DateText(c.expected)
                                                   : DurationText(c.expected);
    EXPECT_EQ(shown, expected) << c.what;
  }
  EXPECT_EQ(DurationText(0), "none");
}

struct FlagCase {
  const char* what;
  int dayOffset;
  WORD time;
  BYTE flags;
  std::vector<int> clicks;  // arrow buttons and check boxes, in order
  BYTE expected;
};

// The clock stands at 10:30 on the fixture's day; EarlyWarning is 10.
TEST_F(ReminderEditorTest, OkSettlesTheRunTimeFlagsAgainstTheClock) {
  constexpr BYTE Given = AlarmGiven | EarlyWarningGiven;
  constexpr BYTE Blinking = FlashEarlyWarning | Flashing | EarlyWarningGiven;
  // 10:30 is minute 630, and the warning comes 10 minutes before the alarm. 600 moved on by 60 is
  // 660, with its warning at 650: both are ahead, so both given flags go. At 635 the warning, 625,
  // is past and its flags stay. For 0:05 the warning minute is 5 - 10, which wraps to 65531 in 16
  // bits and so looks ahead: its given and blinking flags go, while the alarm itself stays given.
  const FlagCase cases[] = {
      {"alarm given, moved to later today: alerts again",
       0,
       600,
       SoundAlarm | Given,
       {1043},
       SoundAlarm},
      {"alarm given, moved to a time still past: kept",
       0,
       540,
       SoundAlarm | Given,
       {1043},
       SoundAlarm | Given},
      {"a time of now counts as ahead",
       0,
       630,
       AlarmGiven | EarlyWarningGiven,
       {},
       EarlyWarningGiven},
      {"alarm ahead, warning past: the warning stays given",
       0,
       635,
       AlarmGiven | Blinking,
       {},
       Blinking},
      {"0:05 on its own day: the warning's minute wraps",
       0,
       5,
       AlarmGiven | Blinking,
       {},
       AlarmGiven | FlashEarlyWarning},
      {"moved to tomorrow: alarm and warning ahead",
       0,
       600,
       AlarmGiven | Blinking,
       {1046},
       FlashEarlyWarning},
      {"moved to yesterday: all kept",
       0,
       660,
       AlarmGiven | Blinking,
       {1045},
       AlarmGiven | Blinking},
      {"unchecking flash stops the blinking",
       0,
       635,
       Blinking,
       {IDC_EDIT_FLASH_EARLY},
       EarlyWarningGiven},
      {"bits 0x08 and 0x20 go", 1, 600, 0x08 | 0x20 | SoundEarlyWarning, {}, SoundEarlyWarning},
      {"the check boxes set the options",
       1,
       600,
       0,
       {IDC_EDIT_SOUND_ALARM, IDC_EDIT_SOUND_EARLY, IDC_EDIT_FLASH_EARLY},
       SoundAlarm | SoundEarlyWarning | FlashEarlyWarning},
      {"and clear them",
       1,
       600,
       SoundAlarm | SoundEarlyWarning,
       {IDC_EDIT_SOUND_ALARM, IDC_EDIT_SOUND_EARLY},
       0},
  };
  for (const FlagCase& c : cases) {
    SetClock(10, 30);
    reminderCount = 0;
    const int slot = Add(static_cast<WORD>(Today() + c.dayOffset), c.time, Daily, c.flags);
    const int result = Edit(slot, [&](HWND dialog) {
      for (int id : c.clicks) Click(dialog, id);
      Click(dialog, IDOK);
    });
    EXPECT_EQ(result, IDOK) << c.what;
    EXPECT_EQ(reminderTable[slot].flags, c.expected) << c.what;
    EXPECT_EQ(editingIndex, -1) << c.what;
    EXPECT_EQ(editorOpen, nullptr) << c.what;
  }
}

TEST_F(ReminderEditorTest, OkStoresTheFieldsAndCancelOrCloseLeavesTheRecordAsItWas) {
  const int slot = Add(Today(), 600, Monthly, SoundAlarm, "Call the office", "Room 4", 30);
  // A copy of the whole record, compared byte by byte afterwards, so a change to any field shows.
  const ReminderRecord before = reminderTable[slot];
  const std::vector<WORD> fileBefore = DatesInFile();
  // Everything changed, then thrown away: Cancel, Escape, the system menu.
  const struct {
    const char* what;
    std::function<void(HWND)> end;
  } ways[] = {
      {"Cancel", [](HWND dialog) { Click(dialog, IDCANCEL); }},
      {"Escape", [](HWND) { zt::CurrentHeadless()->Type(VK_ESCAPE); }},
      {"close", [](HWND dialog) { SendMessage(dialog, WM_SYSCOMMAND, SC_CLOSE, 0); }},
  };
  // The three ways reach the dialog as a button press, a key through its message loop and a system
  // command, and each has to end with IDCANCEL.
  for (const auto& way : ways) {
    const int result = Edit(slot, [&](HWND dialog) {
      Click(dialog, 1043);
      Click(dialog, 1046);
      Click(dialog, 1051);
      Click(dialog, IDC_EDIT_SOUND_ALARM);
      Click(dialog, IDC_EDIT_YEARLY);
      SetDlgItemText(dialog, IDC_EDIT_TEXT, "Something else");
      SetDlgItemText(dialog, IDC_EDIT_LOCATION, "Elsewhere");
      way.end(dialog);
    });
    EXPECT_EQ(result, IDCANCEL) << way.what;
    EXPECT_EQ(std::memcmp(&reminderTable[slot], &before, sizeof before), 0) << way.what;
    EXPECT_EQ(editingIndex, -1) << way.what;
    EXPECT_EQ(editorOpen, nullptr) << way.what;
  }
  // OK stores them; the caption, place and fields were the record's.
  std::string caption, text, location;
  bool monthly = false, weekly = false, soundAlarm = false;
  bool focusInText = false, placed = false;
  const int result = Edit(slot, [&](HWND dialog) {
    caption = Caption(dialog);
    text = Text(dialog, IDC_EDIT_TEXT);
    location = Text(dialog, IDC_EDIT_LOCATION);
    soundAlarm = IsDlgButtonChecked(dialog, IDC_EDIT_SOUND_ALARM) == BST_CHECKED;
    focusInText = GetFocus() == GetDlgItem(dialog, IDC_EDIT_TEXT);
    const RECT d = ScreenRect(dialog), r = ScreenRect(rulerWindow);
    placed = d.bottom == r.top - 2;
    EXPECT_EQ(editingIndex, slot);
    monthly = IsDlgButtonChecked(dialog, IDC_EDIT_MONTHLY) == BST_CHECKED;
    // Choosing Weekly has to clear Monthly, so Monthly is read once before and once after the
    // click.
    Click(dialog, IDC_EDIT_WEEKLY);
    weekly = IsDlgButtonChecked(dialog, IDC_EDIT_MONTHLY) == BST_UNCHECKED;
    // One day on, and with Granularity 5 the duration goes from 30 to 35.
    Click(dialog, 1046);
    Click(dialog, 1050);
    SetDlgItemText(dialog, IDC_EDIT_TEXT, "Call the garage");
    SetDlgItemText(dialog, IDC_EDIT_LOCATION, "Hall");
    Click(dialog, IDOK);
  });
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(caption, "Edit reminder");
  EXPECT_EQ(text, "Call the office");
  EXPECT_EQ(location, "Room 4");
  EXPECT_TRUE(soundAlarm);
  EXPECT_TRUE(focusInText);
  EXPECT_TRUE(placed);
  EXPECT_TRUE(monthly);
  EXPECT_TRUE(weekly);
  const ReminderRecord& r = reminderTable[slot];
  EXPECT_EQ(r.frequency, Weekly);
  EXPECT_EQ(r.date, Today() + 1);
  EXPECT_EQ(r.duration, 35);
  EXPECT_STREQ(r.text, "Call the garage");
  EXPECT_STREQ(r.location, "Hall");
  // An edit reaches the file only with the next save.
  EXPECT_EQ(DatesInFile(), fileBefore);
}

TEST_F(ReminderEditorTest, TextsAreCutToTheirFieldsAndEnterMakesANewLine) {
  const int slot = Add(Today(), 600, Once, 0);
  std::string typedText;
  const int result = Edit(slot, [&](HWND) {
    // Focus starts in the reminder text.
    TypeText("ab\rc" + std::string(300, 'x'));
    // The typed keys are handled by the editor's loop after this action returns, so the text is
    // read in a later one; the same goes for the location below.
    Later(10, [&] {
      HWND dialog = editorOpen;
      ASSERT_NE(dialog, nullptr) << "Enter in the text ended the editor";
      typedText = Text(dialog, IDC_EDIT_TEXT);
      SetFocus(GetDlgItem(dialog, IDC_EDIT_LOCATION));
      TypeText(std::string(100, 'y'));
      Later(10, [] { Click(editorOpen, IDOK); });
    });
  });
  EXPECT_EQ(result, IDOK);
  // The Enter becomes two characters, so ab, the line break and c take 5 of the 255 the text
  // holds, and 250 of the 300 x's fit.
  EXPECT_EQ(typedText.size(), 255u);
  EXPECT_EQ(typedText.substr(0, 6), "ab\r\ncx");
  EXPECT_EQ(std::string(reminderTable[slot].text), typedText);
  // The location takes all 100 characters and keeps the first 77.
  EXPECT_EQ(std::string(reminderTable[slot].location), std::string(77, 'y'));
}

TEST_F(ReminderEditorTest, DeleteRemovesWithoutAskingAndSaves) {
  const int first = Add(static_cast<WORD>(Today() + 2), 600, Once, 0, "first");
  Add(static_cast<WORD>(Today() + 3), 600, Once, 0, "second");
  const int result = Edit(first, [](HWND dialog) {
    Click(dialog, 1046);  // the working date changes, the record's does not
    Click(dialog, IDC_EDIT_DELETE);
  });
  // Delete reports IDCANCEL, so the result alone does not tell a removed reminder from an edit
  // thrown away; the count and the file do.
  EXPECT_EQ(result, IDCANCEL);
  EXPECT_TRUE(boxes.empty());
  ASSERT_EQ(reminderCount, 1);
  EXPECT_STREQ(reminderTable[0].text, "second");
  EXPECT_EQ(DatesInFile(), std::vector<WORD>{static_cast<WORD>(Today() + 3)});
  // Only the record's own day, today + 2, is redrawn; the working date had gone to today + 3 and
  // was dropped.
  EXPECT_EQ(calendarRefreshes, std::vector<WORD>{static_cast<WORD>(Today() + 2)});
  EXPECT_EQ(editingIndex, -1);
}

TEST_F(ReminderEditorTest, HelpShowsItsContextAndTheEditorStays) {
  const int slot = Add(Today(), 600, Once, 0);
  bool stayed = false;
  const int result = Edit(slot, [&](HWND dialog) {
    Click(dialog, IDC_HELP);
    stayed = editorOpen == dialog && IsWindowVisible(dialog);
    Click(dialog, IDCANCEL);
  });
  EXPECT_EQ(result, IDCANCEL);
  EXPECT_TRUE(stayed);
  ASSERT_EQ(helpCalls.size(), 1u);
  EXPECT_EQ(helpCalls[0].command, static_cast<UINT>(HELP_CONTEXT));
  EXPECT_EQ(helpCalls[0].data, 300u);
}

// CreateReminder opens the editor on the next free slot; OK counts it in
// and saves, Cancel and Delete drop it.
TEST_F(ReminderEditorTest, CreatingThroughCreateReminder) {
  // Takes slot 0, so the new reminder is prepared in slot 1.
  Add(static_cast<WORD>(Today() + 5), 600, Once, 0, "old");
  struct Seen {
    std::string caption, time, date;
    // -2 is neither a slot nor the -1 of a closed editor, so it shows when the action never ran.
    int editing = -2;
  } seen;
  // CreateReminder blocks until the editor ends, so the action is queued first, and the final OK
  // waits one step more for the typed Lunch to arrive.
  Later(20, [&] {
    HWND dialog = editorOpen;
    ASSERT_NE(dialog, nullptr);
    seen = {Caption(dialog), Text(dialog, IDC_EDIT_TIME_TEXT), Text(dialog, IDC_EDIT_DATE_TEXT),
            editingIndex};
    EXPECT_EQ(reminderCount, 1) << "the new record is not counted while the editor is open";
    Click(dialog, 1042);
    TypeText("Lunch");
    Later(10, [] { Click(editorOpen, IDOK); });
  });
  EXPECT_EQ(CreateReminder(rulerWindow, Today(), 720), 1);
  EXPECT_EQ(seen.caption, "Create new reminder");
  EXPECT_EQ(seen.time, TimeText(720));
  EXPECT_EQ(seen.date, DateText(Today()));
  EXPECT_EQ(seen.editing, 1);
  ASSERT_EQ(reminderCount, 2);
  EXPECT_EQ(reminderTable[1].time, 725);
  EXPECT_STREQ(reminderTable[1].text, "Lunch");
  // The file keeps the table's order, not the dates' order: today's reminder comes after the one
  // five days on.
  EXPECT_EQ(DatesInFile(), (std::vector<WORD>{static_cast<WORD>(Today() + 5), Today()}));

  // Both ways return 0 and leave the count at 2, so the prepared slot stays free for the next
  // creation.
  for (int end : {IDCANCEL, IDC_EDIT_DELETE}) {
    Later(20, [end] {
      if (editorOpen) Click(editorOpen, end);
    });
    EXPECT_EQ(CreateReminder(rulerWindow, Today(), 900), 0) << end;
    EXPECT_EQ(reminderCount, 2) << end;
  }
}

// While the editor is open the scheduler leaves the reminder alone and
// raises no popup; a second editor is not opened.
TEST_F(ReminderEditorTest, TheSchedulerWaitsForTheEditor) {
  SetClock(10, 30);
  // Both reminders are due at this very minute, 630, so a pass without an open editor would raise
  // them at once.
  const int slot = Add(Today(), 630, Once, 0, "being edited");
  const int other = Add(Today(), 630, Once, 0, "due too");
  int second = 0;
  const int result = Edit(slot, [&](HWND dialog) {
    SchedulerPass();
    // The second call has to return IDCANCEL at once; had it opened a dialog, this action would
    // block here.
    second = ReminderDialog(rulerWindow, MAKELPARAM(slot, EditorEditMode));
    EXPECT_EQ(editorOpen, dialog);
    Click(dialog, IDCANCEL);
  });
  EXPECT_EQ(result, IDCANCEL);
  EXPECT_EQ(second, IDCANCEL);
  EXPECT_TRUE(alerts.empty());
  EXPECT_EQ(reminderTable[slot].flags & AlarmGiven, 0);
  EXPECT_EQ(reminderTable[other].flags & AlarmGiven, 0);
  ASSERT_EQ(reminderCount, 2);
  // The alerts are put off, not lost: with the editor closed and the minute still due, one pass
  // raises both.
  SchedulerPass();
  EXPECT_EQ(alerts.size(), 2u);
}

// The ruler's way in: a double-click on a symbol edits that reminder, and
// the calendar redraws the old and the new day of a date that changed.
TEST_F(ReminderEditorTest, DoubleClickOnASymbolEditsItsReminder) {
  const int slot = Add(Today(), 15 * 60, Once, 0, "on the ruler");
  // Redraws the ruler so that the new symbol is shown before its position is clicked.
  InvalidateRect(rulerWindow, nullptr, TRUE);
  zt::headless::PumpUntilIdle();
  std::string caption;
  Later(20, [&] {
    ASSERT_NE(editorOpen, nullptr);
    caption = Caption(editorOpen);
    Click(editorOpen, 1046);
    Click(editorOpen, IDOK);
  });
  const RECT ruler = ScreenRect(rulerWindow);
  const int x = ruler.left + ReminderSymbolX(slot), y = ruler.bottom - 3;
  Screen().Click(x, y);
  Screen().Click(x, y);
  zt::headless::PumpUntilIdle();
  EXPECT_EQ(caption, "Edit reminder");
  EXPECT_EQ(reminderTable[slot].date, Today() + 1);
  // The old day comes first and the new one second; both are redrawn so the symbol leaves one cell
  // and appears in the other.
  EXPECT_EQ(calendarRefreshes, (std::vector<WORD>{Today(), static_cast<WORD>(Today() + 1)}));
}

}  // namespace
