// The choose-reminder dialog: its sorted owner-drawn list, the columns
// measured from the longest texts, the rows' marks, the answers, and the
// ruler's ways into it.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/date_picture.h"
#include "data/datetext.h"
#include "data/daynumber.h"
#include "dialogs/choose_reminder.h"
#include "program_dialog_fixture.h"
#include "resources/resource_ids.h"
#include "ruler/seams.h"
#include "ruler/entry/wiring.h"
#include "ruler/state.h"

namespace {

// The steps find the open dialog by this title, because ChooseRmdrDialog gives back an answer
// rather than a window handle and returns only when the dialog has ended.
constexpr char kCaption[] = "Choose reminder to edit";
constexpr int kList = IDC_CHOOSE_LIST;

// One reminder for Fill. Its index in the vector becomes its slot number, the number that Order
// and selectedReminder report, so the expected values of the tests are positions in these lists.
// The defaults let a case give just the day and the time.
struct Slot {
  int dayOffset;  // from the fixture's day
  int hour, minute;
  BYTE frequency = Once;
  const char* text = "";
};

class ChooseReminderTest : public ProgramDialogTest {
 protected:
  void SetUp() override {
    ProgramDialogTest::SetUp();
    StartWith("");
  }

  // Setting the count to 0 drops the reminders of the case before, so a loop can call this again
  // and the slot numbers start from 0 each time.
  static void Fill(const std::vector<Slot>& slots) {
    reminderCount = 0;
    // The time is stored as minutes since midnight: 23:59 becomes 23 * 60 + 59 = 1439.
    // MeasuredSeparators splits it again with / 60 and % 60.
    for (const Slot& s : slots)
      Add(static_cast<WORD>(Today() + s.dayOffset), static_cast<WORD>(s.hour * 60 + s.minute),
          s.frequency, 0, s.text);
  }

  // Opens the dialog and runs the steps in it one after the other, each
  // once what the one before caused has been dispatched; the last one
  // ends the dialog. A dialog left open is cancelled, so no test hangs.
  static int Open(std::vector<std::function<void(HWND)>> steps) {
    // The queue is shared because a callback may still be waiting when Open has returned; its copy
    // of the pointer keeps the steps alive, which a local vector would not.
    auto queue = std::make_shared<std::vector<std::function<void(HWND)>>>(std::move(steps));
    // The first step has to be scheduled before the call below, which stays in the dialog's own
    // message loop until the dialog ends. The raised count becomes the number of this opening.
    RunSteps(queue, 0, ++openCount);
    return ChooseRmdrDialog(rulerWindow);
  }
  // Schedules a single step, and the callback schedules the next one. After the last step one more
  // callback follows: with one step, next goes from 0 to 1, which equals the size, and a dialog
  // found then is reported and ended.
  static void RunSteps(std::shared_ptr<std::vector<std::function<void(HWND)>>> queue, size_t next,
                       int which) {
    Later(100, [queue, next, which] {
      // Looked up anew for each step, since the step before may have closed the window.
      HWND dialog = FindDialog(kCaption);
      // The caption alone is not enough: a late callback of opening 1 would find the dialog of
      // opening 2 under the same title and act on it. The differing numbers stop it.
      if (!dialog || which != openCount) return;  // that dialog has ended
      if (next >= queue->size()) {
        ADD_FAILURE() << "the dialog was still open after its steps";
        EndDialog(dialog, 0);
        return;
      }
      (*queue)[next](dialog);
      // Scheduled after the step has returned, so messages it posted and repaints it caused get
      // dispatched in between. If the step ended the dialog, the next callback finds none and the
      // chain stops.
      RunSteps(queue, next + 1, which);
    });
  }

  static inline int openCount = 0;  // dialogs opened so far

  static HWND List(HWND dialog) { return GetDlgItem(dialog, kList); }

  // Reads the item data of the rows from top to bottom, taking it as the slot number. An empty
  // list gives an empty vector.
  static std::vector<int> Order(HWND dialog) {
    std::vector<int> slots;
    const LRESULT n = SendMessage(List(dialog), LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < n; ++i)
      slots.push_back(
          static_cast<int>(SendMessage(List(dialog), LB_GETITEMDATA, static_cast<WPARAM>(i), 0)));
    return slots;
  }

  // A row of the list in screen coordinates.
  static RECT Row(HWND dialog, int index) {
    RECT r;
    SendMessage(List(dialog), LB_GETITEMRECT, static_cast<WPARAM>(index),
                reinterpret_cast<LPARAM>(&r));
    // A count of 2 makes the call treat the rectangle as its two corner points, and the null
    // target means the screen. The composed picture and the simulated clicks both use screen
    // coordinates.
    MapWindowPoints(List(dialog), nullptr, reinterpret_cast<POINT*>(&r), 2);
    return r;
  }

  // The screen as composed now, read pixel by pixel.
  struct Picture {
    // The rows of the screen lie one after the other, kScreenWidth pixels each; at() throws for an
    // index beyond the end.
    std::vector<uint32_t> pixels;
    uint32_t At(int x, int y) const { return pixels.at(static_cast<size_t>(y * kScreenWidth + x)); }
  };
  // A snapshot: what is painted afterwards does not show in it, so a step that caused a repaint
  // leaves the reading to the step after it.
  Picture Take() const { return {Screen().ComposeScreen()}; }

  // The columns of a row that are black from its top to its bottom: the
  // separators, in the list's client coordinates.
  std::vector<int> Separators(HWND dialog, int index) const {
    const RECT r = Row(dialog, index);
    POINT origin{0, 0};
    // Maps the list's client corner to the screen, so that subtracting origin.x turns a screen
    // column into a client one: with the corner at 100, a black column at 158 is reported as 58.
    ClientToScreen(List(dialog), &origin);
    const Picture screen = Take();
    std::vector<int> found;
    for (int x = r.left; x < r.right; ++x) {
      bool full = true;
      // One pixel that is not black rules the column out and ends the inner loop, so a letter's
      // stroke that does not span the whole row is not taken for a separator.
      for (int y = r.top; y < r.bottom && full; ++y) full = screen.At(x, y) == 0;
      if (full) found.push_back(x - origin.x);
    }
    return found;
  }

  // Where the separators belong: behind the widest time text and the
  // widest date text, as the dialog's own device context measures them.
  static std::vector<int> MeasuredSeparators(HWND dialog) {
    HDC dc = GetDC(dialog);
    int maxTime = 0, maxDate = 0;
    for (int i = 0; i < reminderCount; ++i) {
      char text[80] = "";
      // Both text functions append, so the buffer has to be empty before each call. Without the
      // reset further down, the date's width would include the time's.
      AppendTimeText(text, reminderTable[i].time / 60, reminderTable[i].time % 60);
      SIZE size{};
      GetTextExtentPoint(dc, text, lstrlen(text), &size);
      maxTime = std::max(maxTime, static_cast<int>(size.cx));
      text[0] = '\0';
      AppendDateText(text, reminderTable[i].date);
      GetTextExtentPoint(dc, text, lstrlen(text), &size);
      maxDate = std::max(maxDate, static_cast<int>(size.cx));
    }
    ReleaseDC(dialog, dc);
    // The first separator stands 8 behind the widest time; the date starts 10 further on and the
    // second separator follows its widest text. Widths of 50 and 90 give 58 and 158.
    return {maxTime + 8, maxTime + 8 + 10 + maxDate};
  }

  // Pixels of the row's left column, above its bottom line, that are not
  // the row's background: the dots of a focus rectangle.
  int FocusDots(HWND dialog, int index, uint32_t background) const {
    const RECT r = Row(dialog, index);
    const Picture screen = Take();
    int dots = 0;
    // The comparison adds 1 for each differing pixel. The number of dots depends on the row's
    // height, which is why the test asks for more than 2 or exactly 0.
    for (int y = r.top; y < r.bottom - 1; ++y) dots += screen.At(r.left, y) != background;
    return dots;
  }

  // Sent rather than posted, so the dialog has handled the command by the time this returns.
  static void Command(HWND dialog, int id) {
    SendMessage(dialog, WM_COMMAND, static_cast<WPARAM>(id), 0);
  }
};

// Converts a system colour to the form the composed screen's pixels have, so the two can be
// compared directly.
uint32_t Sys(int index) {
  return ScreenColour(GetSysColor(index));
}

TEST_F(ChooseReminderTest, ListRunsFromTheEarliestReminderToTheLatestWithTheFirstSelected) {
  struct Case {
    const char* what;
    std::vector<Slot> slots;
    std::vector<int> order;
  };
  // As a signed 16-bit number this day would be negative and sort first. Compared unsigned, slot 0
  // comes last and the order is 1, 0.
  const WORD year2100 = DayNumberFromDate(2100, 1, 1);  // above 32767
  // In the second case slots 0 to 3 hold 14:00, 9:00, 23:59 and 0:00, so by time they run 3, 1, 0,
  // 2.
  const Case cases[] = {
      {"days out of order", {{3, 9, 0}, {1, 9, 0}, {2, 9, 0}}, {1, 2, 0}},
      {"one day, times out of order",
       {{1, 14, 0}, {1, 9, 0}, {1, 23, 59}, {1, 0, 0}},
       {3, 1, 0, 2}},
      {"the date decides before the time", {{2, 8, 0}, {1, 20, 0}}, {1, 0}},
      {"dates compared unsigned", {{year2100 - Today(), 9, 0}, {1, 9, 0}}, {1, 0}},
      {"one reminder", {{1, 12, 0}}, {0}},
  };
  for (const Case& c : cases) {
    Fill(c.slots);
    selectedReminder = -1;
    std::vector<int> order;
    // LB_GETCURSEL answers -1 for no selection, so -2 shows that the step did not run.
    LRESULT selection = -2;
    bool listFocused = false;
    RECT placed{}, ruler{};
    // Everything about the windows is read inside the step, as the list no longer exists once Open
    // returns.
    const int result = Open({[&](HWND dialog) {
      order = Order(dialog);
      selection = SendMessage(List(dialog), LB_GETCURSEL, 0, 0);
      listFocused = GetFocus() == List(dialog);
      placed = ScreenRect(dialog);
      ruler = ScreenRect(rulerWindow);
      Command(dialog, IDOK);
    }});
    EXPECT_EQ(order, c.order) << c.what;
    EXPECT_EQ(selection, 0) << c.what;
    EXPECT_TRUE(listFocused) << c.what;
    EXPECT_EQ(placed.bottom, ruler.top - 2) << c.what << ": placed above the ruler";
    EXPECT_EQ(result, 1) << c.what;
    // OK hands over the slot number of the selected row, not its position: in the first case row 0
    // is slot 1.
    EXPECT_EQ(selectedReminder, c.order.front()) << c.what;
  }
}

TEST_F(ChooseReminderTest, TextColumnShowsAtMost55CharactersAndThenDots) {
  struct Case {
    size_t length;
    std::string shown;
  };
  const std::string a55(55, 'a');
  const Case cases[] = {
      {0, ""}, {54, std::string(54, 'a')}, {55, a55}, {56, a55 + "..."}, {255, a55 + "..."},
  };
  for (const Case& c : cases) {
    const std::string text(c.length, 'a');
    // The longest result is 55 characters and three dots, 58 in all, which fits with its
    // terminator.
    char shown[64];
    ShortenListText(text.c_str(), shown, sizeof shown);
    EXPECT_EQ(shown, c.shown) << c.length << " characters";
  }
  // Ten bytes hold nine characters and the terminator, so the cut falls before the dots.
  char small[10];
  ShortenListText(std::string(60, 'b').c_str(), small, sizeof small);
  EXPECT_EQ(std::string(small), std::string(9, 'b')) << "cut to the buffer";
}

TEST_F(ChooseReminderTest, SeparatorsStandBehindTheLongestTimeAndDateTexts) {
  struct Case {
    const char* what;
    const char* winIni;
    std::vector<Slot> slots;
  };
  const Case cases[] = {
      {"defaults", "", {{1, 9, 5}, {2, 23, 59}, {30, 0, 0}}},
      {"long dates, 24-hour clock",
       "[intl]\nsLongDate=dddd', 'MMMM' 'dd', 'yyyy\niTime=1\niTLZero=1\ns2359=\n",
       {{1, 9, 5}, {6, 13, 0}}},
  };
  for (const Case& c : cases) {
    WriteHostFile("WINDOWS/WIN.INI", c.winIni);
    // The new formats have to be in force before the dialog opens, since both its columns and
    // MeasuredSeparators depend on the texts they produce.
    IntlSettingsChanged(nullptr);
    Fill(c.slots);
    std::vector<int> drawn, measured;
    Open({[&](HWND dialog) {
      // Row 1 is not selected, while row 0 opens selected and is painted in the highlight colours.
      drawn = Separators(dialog, 1);
      measured = MeasuredSeparators(dialog);
      Command(dialog, IDCANCEL);
    }});
    EXPECT_EQ(drawn, measured) << c.what;
  }
}

TEST_F(ChooseReminderTest, ChangedInternationalSettingsMoveTheSeparators) {
  Fill({{1, 9, 5}, {2, 10, 0}});
  std::vector<int> before, afterOtherSection, after, measured;
  Open({
      [&](HWND dialog) {
        before = Separators(dialog, 1);
        WriteHostFile("WINDOWS/WIN.INI", "[intl]\nsLongDate=dddd', 'MMMM' 'dd', 'yyyy\n");
        // The file already holds the longer date format, but the message names another section, so
        // the columns have to stay where they are.
        SendMessage(dialog, WM_WININICHANGE, 0, reinterpret_cast<LPARAM>("windows"));
      },
      [&](HWND dialog) {
        afterOtherSection = Separators(dialog, 1);
        // Upper case here, lower case in the file: the section name has to be recognised either
        // way.
        SendMessage(dialog, WM_WININICHANGE, 0, reinterpret_cast<LPARAM>("INTL"));
      },
      [&](HWND dialog) {
        after = Separators(dialog, 1);
        measured = MeasuredSeparators(dialog);
        Command(dialog, IDCANCEL);
      },
  });
  // The sizes are asserted before the elements are compared, since indexing a shorter vector would
  // read outside it.
  ASSERT_EQ(before.size(), 2u);
  EXPECT_EQ(afterOtherSection, before);
  EXPECT_EQ(after, measured);
  ASSERT_EQ(after.size(), 2u);
  EXPECT_EQ(after[0], before[0]) << "the times did not change";
  EXPECT_GT(after[1], before[1]) << "the dates got longer";
}

TEST_F(ChooseReminderTest, RepeatingRowsAreMarkedAndOnlyTheFocusedRowHasAFocusRectangle) {
  Fill({{1, 9, 0, Daily}, {2, 9, 0, Once}, {3, 9, 0, Weekly}});
  uint32_t marks[3] = {};
  int focusedDots = -1, unfocusedDots = -1, otherRowDots = -1, refocusedDots = -1;
  Open({
      [&](HWND dialog) {
        const Picture screen = Take();
        for (int i = 0; i < 3; ++i) {
          const RECT r = Row(dialog, i);
          marks[i] = screen.At(r.left + 4, r.top + 5);  // the mark's centre
        }
        focusedDots = FocusDots(dialog, 0, Sys(COLOR_HIGHLIGHT));
        otherRowDots = FocusDots(dialog, 1, Sys(COLOR_WINDOW));
        // The focus rectangle's removal is checked in the next step, once the repaint has been
        // dispatched. The row stays selected, so its background is still the highlight colour.
        SetFocus(GetDlgItem(dialog, IDCANCEL));
      },
      [&](HWND dialog) {
        unfocusedDots = FocusDots(dialog, 0, Sys(COLOR_HIGHLIGHT));
        SetFocus(List(dialog));
      },
      [&](HWND dialog) {
        refocusedDots = FocusDots(dialog, 0, Sys(COLOR_HIGHLIGHT));
        Command(dialog, IDCANCEL);
      },
  });
  EXPECT_EQ(marks[0], Sys(COLOR_HIGHLIGHTTEXT)) << "daily, selected";
  EXPECT_EQ(marks[1], Sys(COLOR_WINDOW)) << "once: no mark";
  EXPECT_EQ(marks[2], Sys(COLOR_WINDOWTEXT)) << "weekly";
  EXPECT_GT(focusedDots, 2);
  EXPECT_EQ(otherRowDots, 0);
  EXPECT_EQ(unfocusedDots, 0) << "the focus went to Cancel";
  EXPECT_GT(refocusedDots, 2);
}

TEST_F(ChooseReminderTest, AnswersOfTheButtonsKeysAndDoubleClick) {
  struct Case {
    const char* what;
    bool empty;
    std::function<void(HWND)> act;
    int result;
    int selected;  // slot, -1 for none
  };
  // Slot 1 comes first in the list, slot 0 second.
  const Case cases[] = {
      {"OK", false, [this](HWND d) { ClickCentre(GetDlgItem(d, IDOK)); }, 1, 1},
      {"Down, Enter", false,
       [this](HWND) {
         // Down moves from row 0, slot 1, to row 1, slot 0, and Enter accepts that row.
         Screen().Type(VK_DOWN);
         Screen().Type(VK_RETURN, '\r');
       },
       1, 0},
      {"double-click on the second row", false,
       [this](HWND d) {
         const RECT r = Row(d, 1);
         Screen().Click(r.left + 20, (r.top + r.bottom) / 2);
         Screen().Click(r.left + 20, (r.top + r.bottom) / 2);
       },
       1, 0},
      {"Cancel", false, [this](HWND d) { ClickCentre(GetDlgItem(d, IDCANCEL)); }, 2, -2},
      {"Escape", false, [this](HWND) { Screen().Type(VK_ESCAPE); }, 2, -2},
      {"OK on an empty list", true, [this](HWND d) { ClickCentre(GetDlgItem(d, IDOK)); }, 2, -1},
  };
  for (const Case& c : cases) {
    if (c.empty) Fill({});
    else Fill({{2, 9, 0}, {1, 9, 0}});
    // Three outcomes stay distinguishable: a slot number for a choice, -1 for OK on an empty list,
    // and -2 when Cancel or Escape left the variable alone. The last two both answer 2.
    selectedReminder = -2;  // untouched unless a choice was taken
    const int result = Open({[&](HWND dialog) { c.act(dialog); }});
    EXPECT_EQ(result, c.result) << c.what;
    EXPECT_EQ(selectedReminder, c.selected) << c.what;
  }
}

TEST_F(ChooseReminderTest, HelpShowsItsContextAndTheDialogStays) {
  Fill({{1, 9, 0}});
  bool stillOpen = false;
  Open({
      [&](HWND dialog) { ClickCentre(GetDlgItem(dialog, IDC_HELP)); },
      [&](HWND dialog) {
        // Had Help closed the dialog, RunSteps would not have reached this step and stillOpen
        // would have stayed false.
        stillOpen = IsWindowVisible(dialog) != FALSE;
        Command(dialog, IDCANCEL);
      },
  });
  ASSERT_EQ(helpCalls.size(), 1u);
  EXPECT_EQ(helpCalls[0].command, static_cast<UINT>(HELP_CONTEXT));
  EXPECT_EQ(helpCalls[0].data, ChooseReminderHelpContext);
  EXPECT_TRUE(stillOpen);
}

// The ruler's right button and Shift+Enter open the real dialog; the
// chosen reminder goes to the editor in edit mode.
TEST_F(ChooseReminderTest, RulerOpensItAndEditsTheChosenReminder) {
  WireChooseReminder();
  Fill({{2, 9, 0}, {1, 9, 0}});
  const RECT ruler = ScreenRect(rulerWindow);
  // Set up before the click, because the dialog holds the test in its own loop until this callback
  // answers it.
  Later(100, [] {
    HWND dialog = FindDialog(kCaption);
    // A failed assertion leaves just this callback; the test goes on behind the click.
    ASSERT_NE(dialog, nullptr);
    Command(dialog, IDOK);
  });
  Screen().Click(ruler.left + 300, ruler.top + 5, zt::ButtonRight);
  zt::headless::PumpUntilIdle();
  ASSERT_EQ(editorCalls.size(), 1u);
  // The low word is slot 1, the earlier of the two reminders and so the first row. The row's
  // position would have been 0.
  EXPECT_EQ(editorCalls[0], MAKELPARAM(1, 2));

  bool opened = false;
  // The flag is needed because an editor count that stays at 1 would look the same if no dialog
  // had opened.
  Later(100, [&opened] {
    HWND dialog = FindDialog(kCaption);
    ASSERT_NE(dialog, nullptr);
    opened = true;
    Command(dialog, IDCANCEL);
  });
  // Keys go to the window with the focus, so the ruler has to have it before Shift and Enter are
  // typed.
  SetFocus(rulerWindow);
  Screen().KeyDown(VK_SHIFT);
  Screen().Type(VK_RETURN, 13);
  Screen().KeyUp(VK_SHIFT);
  zt::headless::PumpUntilIdle();
  EXPECT_TRUE(opened) << "Shift+Enter";
  EXPECT_EQ(editorCalls.size(), 1u) << "cancelled: nothing edited";
  EXPECT_EQ(FindDialog(kCaption), nullptr);
}

}  // namespace
