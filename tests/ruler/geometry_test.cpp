// The ruler's geometry as tables: positions to times, times to positions,
// positions to reminders. Only the layout values and the table are used.
#include <gtest/gtest.h>

#include "data/reminders.h"
#include "data/settings.h"
#include "ruler/geometry.h"
#include "ruler/state.h"

namespace {

class GeometryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(AllocateReminderTable());
    reminderCount = 0;
    // RW = 840 over 8 to 22: one pixel a minute, the ruler from x = 4.
    Layout(848, 22, 8, 22);
    Granularity = 15;
  }
  void TearDown() override {
    FreeReminderTable();
    StartHour = 8, EndHour = 22, Granularity = 5;
  }
  static void Layout(int w, int h, int start, int end) {
    clientWidth = w, clientHeight = h, leftMargin = 4, rightMargin = 4;
    StartHour = start, EndHour = end;
  }
  static void Add(WORD date, int minute) {
    ReminderRecord& r = reminderTable[reminderCount++];
    r = ReminderRecord{};
    r.date = date;
    r.time = static_cast<WORD>(minute);
  }
};

struct TimeCase {
  int width, start, end, granularity, x;
  int expected;
};

TEST_F(GeometryTest, TimeFromRulerXRoundsToTheGranuleAndStopsBeforeMidnight) {
  const TimeCase cases[] = {
      {848, 8, 22, 15, 4 + 128, 615},                            // 10:08 -> 10:15
      {848, 8, 22, 15, 4 + 142, 615},                            // 10:22 -> 10:15
      {848, 8, 22, 15, 4 + 127, 600},                            // 10:07 -> 10:00
      {848, 8, 22, 15, 4 + 143, 630},                            // 10:23 -> 10:30
      {848, 8, 22, 5, 4, 480},                                   // the left end is StartHour
      {848, 8, 22, 5, 844, 1320},                                // the right end is EndHour
      {968, 8, 24, 15, 964, 1425},                               // EndHour 24: 23:45, not midnight
      {968, 8, 24, 1, 964, 1439},     {8, 8, 22, 15, 300, 480},  // RW 0: StartHour
      {428, 8, 22, 15, 4 + 210, 900},                            // half a pixel a minute: 15:00
  };
  for (const TimeCase& c : cases) {
    Layout(c.width, 22, c.start, c.end);
    Granularity = c.granularity;
    EXPECT_EQ(TimeFromRulerX(c.x), c.expected) << "W " << c.width << " " << c.start << "-" << c.end
                                               << " g " << c.granularity << " x " << c.x;
  }
}

struct SymbolCase {
  int minute;
  int expected;
};

TEST_F(GeometryTest, ReminderSymbolXPlacesTheSpanAndTheHourAfterIt) {
  const SymbolCase cases[] = {
      {7 * 60 + 59, -1},                    // before StartHour: not shown
      {8 * 60, 4},                          // the ruler's left end
      {13 * 60 + 20, 324}, {22 * 60, 844},  // the ruler's right end
      {22 * 60 + 30, 874},                  // EndHour's own hour, past the end
      {23 * 60, -1},
  };
  for (const SymbolCase& c : cases) {
    reminderCount = 0;
    Add(100, c.minute);
    EXPECT_EQ(ReminderSymbolX(0), c.expected) << c.minute;
  }
  EXPECT_EQ(ReminderSymbolX(1), -1);  // beyond the count
  EXPECT_EQ(ReminderSymbolX(-1), -1);
  reminderTable[0].time = 9 * 60;
  Layout(8, 22, 8, 22);  // RW 0: the left margin
  EXPECT_EQ(ReminderSymbolX(0), 4);
}

TEST_F(GeometryTest, HitReminderTakesTheFirstSlotWithinAQuarterOfTheHeight) {
  Add(100, 10 * 60);      // slot 0 at x = 124
  Add(100, 10 * 60);      // same time, later in the table
  Add(101, 11 * 60);      // another day at x = 184
  Add(100, 7 * 60 + 59);  // not shown
  Add(100, 12 * 60);      // slot 4 at x = 244
  struct {
    int x;
    WORD day;
    int expected;
  } cases[] = {
      {124, 100, 0},  {129, 100, 0}, {119, 100, 0}, {130, 100, -1}, {118, 100, -1},
      {184, 100, -1}, {184, 101, 2}, {4, 100, -1},  {244, 100, 4},  {240, 100, 4},
  };
  for (const auto& c : cases) EXPECT_EQ(HitReminder(c.x, c.day), c.expected) << c.x;
  clientHeight = 40;  // a taller window reaches further: 40 div 4 = 10
  EXPECT_EQ(HitReminder(134, 100), 0);
}

TEST_F(GeometryTest, SymbolRegionIsTheTriangleUnderTheTime) {
  HRGN region = SymbolRegion(100);
  RECT box;
  GetRgnBox(region, &box);
  EXPECT_GE(box.left, 95);
  EXPECT_LE(box.right, 106);
  EXPECT_GE(box.top, 22 / 3);
  EXPECT_LE(box.bottom, 22);
  EXPECT_TRUE(PtInRegion(region, 100, 15));
  EXPECT_FALSE(PtInRegion(region, 100, 5));
  EXPECT_FALSE(PtInRegion(region, 96, 10));
  DeleteObject(region);
}

}  // namespace
