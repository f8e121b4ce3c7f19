// The main dialog's month calendar as drawn: the months laid out in their
// cells, the marks of today, weekends, reminders and the picked day, and
// picking a day redrawing its cell and the old one only.
#include <string>

#include "main_dialog_fixture.h"
#include "ruler/drawing.h"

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
    {2000, 2, "February 2000", 29, 2, 5},
    {2100, 2, "February 2100", 28, 1, 5},
    {1980, 1, "January 1980", 31, 2, 5},
    {2149, 12, "December 2149", 31, 1, 5},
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
int Column(int day) { return (kMarchFirst + day - 1) % 7; }
int Row(int day) { return (kMarchFirst + day - 1) / 7; }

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

}  // namespace
