/*
 * Checks the conversion between dates and 16-bit day numbers, the day of the week, the reading of
 * today and now from the clock, and the moving of a repeating reminder to its next date. Day 1 is
 * 1 January 1980. The conversions are tested first against a few fixed pairs and then against the
 * standard calendar for the whole range of a WORD. Later tests use DayNumberFromDate() to state
 * the dates they expect, so a fault in it shows up in them too.
 */
#include "data/daynumber.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>

#include "data/reminders.h"
#include "kernel/clock.h"

namespace {

struct Date {
  int year, month, day;
};

struct KnownDay {
  Date date;
  WORD dayNumber;
};

// The pairs sit where errors are likely: both ends of the range, the largest signed 16-bit value,
// and the days around the end of February. In 1980 29 February is day 60 (31 + 29) and 1 March is
// 61.
const KnownDay kKnownDays[] = {
    {{1980, 1, 1}, 1},     {{1979, 12, 31}, 0},   {{1980, 2, 29}, 60},    {{1980, 3, 1}, 61},
    {{2000, 1, 1}, 7306},  {{2000, 2, 29}, 7365}, {{2069, 9, 16}, 32767}, {{2159, 6, 5}, 65535},
    {{1996, 1, 31}, 5875}, {{1996, 2, 29}, 5904}, {{1997, 2, 28}, 6269},
};

TEST(DayNumber, KnownDatesBothWays) {
  for (const KnownDay& known : kKnownDays) {
    const Date& d = known.date;
    EXPECT_EQ(DayNumberFromDate(d.year, d.month, d.day), known.dayNumber)
        << d.year << "-" << d.month << "-" << d.day;
    int year = 0, month = 0, day = 0;
    DateFromDayNumber(known.dayNumber, &year, &month, &day);
    EXPECT_EQ(year, d.year) << known.dayNumber;
    EXPECT_EQ(month, d.month) << known.dayNumber;
    EXPECT_EQ(day, d.day) << known.dayNumber;
  }
}

// Every day number against the standard library's calendar.
TEST(DayNumber, EveryDayNumberMatchesAnIndependentCalendar) {
  using namespace std::chrono;
  // The day with number 0, so that adding n days gives the date of day number n.
  const sys_days dayZero = sys_days{year{1979} / December / 31};
  // The counter is wider than a WORD on purpose: a WORD would wrap from 65535 to 0 and the loop
  // would never end.
  for (unsigned n = 0; n <= 0xFFFF; ++n) {
    const sys_days when = dayZero + days{n};
    const year_month_day expected{when};
    int y = 0, m = 0, d = 0;
    DateFromDayNumber(static_cast<WORD>(n), &y, &m, &d);
    // ASSERT stops at the first wrong day, where EXPECT could print a message for each of 65,536
    // days.
    ASSERT_EQ(y, static_cast<int>(expected.year())) << n;
    ASSERT_EQ(m, static_cast<int>(static_cast<unsigned>(expected.month()))) << n;
    ASSERT_EQ(d, static_cast<int>(static_cast<unsigned>(expected.day()))) << n;
    ASSERT_EQ(DayNumberFromDate(y, m, d), n) << n;
    // Both sides count from Sunday as 0 to Saturday as 6.
    ASSERT_EQ(DayOfWeek(static_cast<WORD>(n)), static_cast<int>(weekday{when}.c_encoding())) << n;
  }
}

TEST(DayNumber, DayOfWeekAtTheEnds) {
  EXPECT_EQ(DayOfWeek(0), 1);      // Monday
  EXPECT_EQ(DayOfWeek(1), 2);      // Tuesday
  EXPECT_EQ(DayOfWeek(6), 0);      // Sunday
  // Day 0 is a Monday, so the weekday is (n + 1) mod 7. For 65535 that is 65536 mod 7 = 2, whereas
  // a sum cut to 16 bits would be 0 and give Sunday.
  EXPECT_EQ(DayOfWeek(65535), 2);  // no 16-bit overflow
}

// The result 0 is also the number of 31 December 1979, so it does not by itself tell a caller that
// the month was wrong.
TEST(DayNumber, MonthOutsideTheYearGivesZero) {
  EXPECT_EQ(DayNumberFromDate(1996, 0, 1), 0);
  EXPECT_EQ(DayNumberFromDate(1996, 13, 1), 0);
}

TEST(DayNumber, TodayAndNowFollowTheClock) {
  zt::LocalDateTime start;
  start.year = 1996;
  start.month = 3;
  start.day = 5;
  start.hour = 23;
  start.minute = 59;
  start.second = 30;
  zt::UseVirtualClock(start);
  EXPECT_EQ(TodayDayNumber(), DayNumberFromDate(1996, 3, 5));
  EXPECT_EQ(NowMinuteOfDay(), 23 * 60 + 59);
  // The step is in milliseconds. One minute after 23:59:30 is 00:00:30, so the date and the minute
  // must both roll over.
  zt::AdvanceVirtualClock(60 * 1000);
  EXPECT_EQ(TodayDayNumber(), DayNumberFromDate(1996, 3, 6));
  EXPECT_EQ(NowMinuteOfDay(), 0);
  // The clock is shared by the whole program, and later tests would otherwise go on with the
  // virtual one.
  zt::UseSystemClock();
}

class AdvanceReminderTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(AllocateReminderTable()); }
  void TearDown() override { FreeReminderTable(); }
};

struct AdvanceCase {
  BYTE frequency;
  Date from;
  Date to;
};

// The weekly case crosses a leap day: 26 February 1996 and seven days is 4 March. Monthly and
// yearly steps keep the day of the month and cut it to the length of the new month, counting
// February as 28 days. Once and unknown frequencies leave the date alone.
const AdvanceCase kAdvanceCases[] = {
    {Once, {1996, 3, 5}, {1996, 3, 5}},
    {Daily, {1996, 2, 28}, {1996, 2, 29}},
    {Daily, {1996, 12, 31}, {1997, 1, 1}},
    {MonFri, {1996, 3, 8}, {1996, 3, 11}},   // Friday -> Monday
    {MonFri, {1996, 3, 9}, {1996, 3, 11}},   // Saturday -> Monday
    {MonFri, {1996, 3, 10}, {1996, 3, 11}},  // Sunday -> Monday
    {MonFri, {1996, 3, 5}, {1996, 3, 6}},    // Tuesday -> Wednesday
    {Weekly, {1996, 2, 26}, {1996, 3, 4}},
    {Monthly, {1996, 1, 31}, {1996, 2, 28}},  // February is 28 even in a leap year
    {Monthly, {1996, 2, 28}, {1996, 3, 28}},
    {Monthly, {1996, 3, 31}, {1996, 4, 30}},
    {Monthly, {1995, 12, 15}, {1996, 1, 15}},
    {Monthly, {1995, 12, 31}, {1996, 1, 31}},
    {Yearly, {1996, 2, 29}, {1997, 2, 28}},
    {Yearly, {1997, 2, 28}, {1998, 2, 28}},
    {Yearly, {1999, 12, 31}, {2000, 12, 31}},
    {6, {1996, 3, 5}, {1996, 3, 5}},  // no meaning: unchanged
    {255, {1996, 3, 5}, {1996, 3, 5}},
};

TEST_F(AdvanceReminderTest, MovesByFrequencyAndClearsRunTimeBits) {
  for (const AdvanceCase& c : kAdvanceCases) {
    ReminderRecord& record = reminderTable[3];
    std::memset(&record, 0, sizeof record);
    record.date = DayNumberFromDate(c.from.year, c.from.month, c.from.day);
    record.time = 600;
    record.frequency = c.frequency;
    // All bits are set so that the result shows which ones survive: the low four are kept and the
    // high four, the run-time bits, are cleared.
    record.flags = 0xFF;
    AdvanceReminder(3);
    EXPECT_EQ(record.date, DayNumberFromDate(c.to.year, c.to.month, c.to.day))
        << "frequency " << int(c.frequency) << " from " << c.from.year << "-" << c.from.month << "-"
        << c.from.day;
    EXPECT_EQ(record.flags, 0x0F);
    EXPECT_EQ(record.time, 600);
    EXPECT_EQ(record.frequency, c.frequency);
  }
}

// The record holds only its current date, so the original 31 is forgotten once February has cut it
// to 28. The next step gives 28 March and not 31 March.
TEST_F(AdvanceReminderTest, MonthlyStaysOnTheClampedDay) {
  ReminderRecord& record = reminderTable[0];
  record.date = 5875;  // 31 January 1996
  record.frequency = Monthly;
  AdvanceReminder(0);
  EXPECT_EQ(record.date, 5903);  // 28 February 1996
  AdvanceReminder(0);
  EXPECT_EQ(record.date, DayNumberFromDate(1996, 3, 28));
}

}  // namespace
