// The main dialog's month calendar as drawn: the months laid out in their
// cells, the marks of today, weekends, reminders and the picked day, and
// picking a day redrawing its cell and the old one only.
#include <string>
#include <vector>

#include "main_dialog_fixture.h"
#include "ruler/drawing.h"
#include "ruler/geometry.h"

namespace {

struct MonthLayout {
  int year, month;
  const char* caption;
  int days;
  int firstColumn;  // weekday of the 1st, 0 = Sunday
  int rows;
};

const MonthLayout kMonths[] = {
    {2000, 1, "January 2000", 31, 6, 6},  // 31 days from a Saturday: six rows
    {2000, 2, "February 2000", 29, 2, 5}, {2100, 2, "February 2100", 28, 1, 5},
    {1980, 1, "January 1980", 31, 2, 5},  {2149, 12, "December 2149", 31, 1, 5},
};

class CalendarTest : public MainDialogTest {};

TEST_F(CalendarTest, EachMonthFillsItsCellsFromItsFirstWeekday) {
  for (const MonthLayout& m : kMonths) {
    SCOPED_TRACE(m.caption);
    RunOn(m.year, m.month, 15, {[&] {
            EXPECT_EQ(MonthCaption(), m.caption);
            int drawn = 0, first = -1, lastRow = -1;
            for (int row = 0; row < 6; ++row)
              for (int col = 0; col < 7; ++col) {
                if (!CellDrawn(col, row)) continue;
                if (first < 0) first = col + 7 * row;
                ++drawn;
                lastRow = row;
              }
            EXPECT_EQ(first, m.firstColumn);
            EXPECT_EQ(drawn, m.days);
            EXPECT_EQ(lastRow, m.rows - 1);
          }});
  }
}

// Tuesday 12 March 1996: March starts on a Friday (column 5).
constexpr int kMarchFirst = 5;
int Column(int day) {
  return (kMarchFirst + day - 1) % 7;
}
int Row(int day) {
  return (kMarchFirst + day - 1) / 7;
}

TEST_F(CalendarTest, TodayWeekendsRemindersAndThePickedDayAreMarked) {
  // Sunday 17 March is today; a repeating reminder stored on the 20th,
  // a one-off on the 17th.
  Add(DayNumberFromDate(1996, 3, 20), 600, Weekly, 0, "repeats");
  Add(DayNumberFromDate(1996, 3, 17), 600, Once, 0, "today");
  RunOn(1996, 3, 17, {[&] {
          const uint32_t today = BrushColour(todayBrush), weekend = BrushColour(weekendBrush);
          const uint32_t symbol = BrushColour(symbolBrush);
          // Today's colour wins over the weekend's.
          EXPECT_GT(CellPixels(Column(17), Row(17), today), 0);
          EXPECT_EQ(CellPixels(Column(17), Row(17), weekend), 0);
          EXPECT_GT(CellPixels(Column(16), Row(16), weekend), 0);
          EXPECT_EQ(CellPixels(Column(15), Row(15), weekend), 0);
          // Marked on the stored date only, not on the later weeks.
          EXPECT_GT(CellPixels(Column(20), Row(20), symbol), 0);
          EXPECT_EQ(CellPixels(Column(27), Row(27), symbol), 0);
          EXPECT_GT(CellPixels(Column(17), Row(17), symbol), 0);
        }});
}

// Which days of March 1996 have their cell drawn since the calendar was
// painted over with a colour no cell has.
constexpr uint32_t kPaintedOver = 0xFF00FF;

TEST_F(CalendarTest, PickingADayRedrawsItsCellAndTheOldOneOnlyAndTheRulerShowsIt) {
  const WORD twelfth = DayNumberFromDate(1996, 3, 12), twentieth = DayNumberFromDate(1996, 3, 20);
  auto paintOver = [&] {
    HDC dc = GetDC(calendarControl);
    HBRUSH brush = CreateSolidBrush(RGB(255, 0, 255));
    RECT r;
    GetClientRect(calendarControl, &r);
    InflateRect(&r, -1, -1);
    FillRect(dc, &r, brush);
    DeleteObject(brush);
    ReleaseDC(calendarControl, dc);
  };
  auto redrawnDays = [&] {
    std::vector<int> days;
    for (int d = 1; d <= 31; ++d) {
      const POINT p = CellCorner(Column(d), Row(d));
      if (ControlPixel(p.x, p.y) != kPaintedOver) days.push_back(d);
    }
    return days;
  };
  RunOn(1996, 3, 12,
        {[&] {
           EXPECT_EQ(displayedDay, twelfth);
           paintOver();
           ClickCell(Column(20), Row(20));
         },
         [&] {
           EXPECT_EQ(displayedDay, twentieth);
           EXPECT_EQ(redrawnDays(), (std::vector<int>{12, 20}));
           // The picked cell is sunken: a double shadow inside its top-left.
           const POINT p = CellCorner(Column(20), Row(20));
           EXPECT_EQ(ControlPixel(p.x + 2, p.y + 2), ScreenColour(ShadowColour));
           EXPECT_EQ(DrawnDay(), twentieth);
           EXPECT_FALSE(todayShown);
           EXPECT_TRUE(IsWindowEnabled(rulerWindow));
           // Cells without a day: before the 1st, after the 31st.
           paintOver();
           ClickCell(0, 0);
           ClickCell(6, 5);
         },
         [&] {
           EXPECT_EQ(displayedDay, twentieth);
           EXPECT_TRUE(redrawnDays().empty());
         }});
  // Closed with another day picked: the ruler shows today again.
  zt::headless::PumpUntilIdle();
  EXPECT_EQ(mainDialogWindow, nullptr);
  EXPECT_TRUE(todayShown);
  EXPECT_EQ(DrawnDay(), twelfth);
}

struct KeyCase {
  const char* name;
  int year, month, day;  // today, picked when the dialog opens
  UINT key;
  int pickedYear, pickedMonth, pickedDay;
  const char* caption;
};

const KeyCase kKeys[] = {
    {"page down", 1996, 3, 12, VK_NEXT, 1996, 3, 13, "March 1996"},
    {"page up on the 1st", 1996, 3, 1, VK_PRIOR, 1996, 2, 29, "February 1996"},
    {"page down on the last", 1996, 1, 31, VK_NEXT, 1996, 2, 1, "February 1996"},
    {"page up on 1 January 1980", 1980, 1, 1, VK_PRIOR, 1980, 1, 1, "January 1980"},
    {"page down on 31 December 2149", 2149, 12, 31, VK_NEXT, 2149, 12, 31, "December 2149"},
};

TEST_F(CalendarTest, PageUpAndPageDownMoveThePickedDayAcrossMonthsWithinTheLimits) {
  for (const KeyCase& k : kKeys) {
    SCOPED_TRACE(k.name);
    RunOn(k.year, k.month, k.day,
          {[&] { Key(k.key); },
           [&] {
             EXPECT_EQ(displayedDay, DayNumberFromDate(k.pickedYear, k.pickedMonth, k.pickedDay));
             EXPECT_EQ(MonthCaption(), k.caption);
           }});
  }
}

TEST_F(CalendarTest, PageUpOnTheFirstShowsThePreviousMonthWithItsLastDayPicked) {
  // February 1996 starts on a Thursday (column 4); the 29th is in row 4.
  RunOn(1996, 3, 1,
        {[&] { Key(VK_PRIOR); },
         [&] {
           const POINT p = CellCorner(4, 4);
           EXPECT_EQ(ControlPixel(p.x + 2, p.y + 2), ScreenColour(ShadowColour));
           EXPECT_FALSE(CellDrawn(5, 4));
         }});
}

struct ArrowCase {
  int year, month;
  int button;
  const char* caption;
};

const ArrowCase kArrows[] = {
    {1980, 1, IDC_MAIN_PREV_MONTH, "January 1980"},
    {2149, 12, IDC_MAIN_NEXT_MONTH, "December 2149"},
    {1996, 1, IDC_MAIN_PREV_MONTH, "December 1995"},
    {1996, 12, IDC_MAIN_NEXT_MONTH, "January 1997"},
};

TEST_F(CalendarTest, TheMonthArrowsStepTheShownMonthWithinTheLimits) {
  for (const ArrowCase& a : kArrows) {
    SCOPED_TRACE(a.caption);
    const WORD today = DayNumberFromDate(a.year, a.month, 15);
    RunOn(a.year, a.month, 15,
          {[&] { Press(a.button); },
           [&] {
             EXPECT_EQ(MonthCaption(), a.caption);
             EXPECT_EQ(displayedDay, today);
           }});
  }
}

TEST_F(CalendarTest, HoldingAnArrowRepeatsAndTheMonthIsDrawnAnew) {
  // The press, 500 ms later, then every 50 ms: 12 steps in a second.
  RunOn(1996, 3, 12,
        {[&] {
           const POINT p = Centre(GetDlgItem(dialog, IDC_MAIN_PREV_MONTH));
           Screen().MouseDown(p.x, p.y);
         },
         {[&] {
            const POINT p = Centre(GetDlgItem(dialog, IDC_MAIN_PREV_MONTH));
            Screen().MouseUp(p.x, p.y);
          },
          1020},
         [&] {
           EXPECT_EQ(MonthCaption(), "March 1995");
           // March 1995 starts on a Wednesday; the picked day is not in it.
           EXPECT_FALSE(CellDrawn(2, 0));
           EXPECT_TRUE(CellDrawn(3, 0));
           EXPECT_EQ(displayedDay, DayNumberFromDate(1996, 3, 12));
         }});
}

}  // namespace
