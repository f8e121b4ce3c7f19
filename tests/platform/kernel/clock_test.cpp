// The virtual clock, the tick count, the DOS date and time, and the local
// times a clock change skips.
#include <gtest/gtest.h>

#include <cstring>

#include "kernel/clock.h"
#include "time_zone.h"
#include "winapi.h"

namespace {

// Puts the system clock back after each test. SystemClockMovesForward depends on this, as it
// expects no virtual clock to be left over.
class ClockTest : public ::testing::Test {
 protected:
  void TearDown() override { zt::UseSystemClock(); }
};

TEST_F(ClockTest, VirtualClockStandsStillUntilAdvanced) {
  zt::UseVirtualClock({1996, 2, 28, 23, 59, 58, 0});
  EXPECT_TRUE(zt::VirtualClockInUse());
  const DWORD ticks = GetTickCount();
  EXPECT_EQ(GetTickCount(), ticks);
  EXPECT_EQ(zt::LocalNow().second, 58);

  // 23:59:58 plus 2.5 s is half a second past midnight on the next day, so second reads 0. The
  // later 500 ms complete that second. The weekday was passed in as 0, so the 4 expected below has
  // to be worked out from the date.
  zt::AdvanceVirtualClock(2500);
  EXPECT_EQ(GetTickCount(), ticks + 2500);
  EXPECT_EQ(GetCurrentTime(), ticks + 2500);
  const zt::LocalDateTime leap = zt::LocalNow();
  EXPECT_EQ(leap.month, 2);
  EXPECT_EQ(leap.day, 29) << "1996 is a leap year";
  EXPECT_EQ(leap.hour, 0);
  EXPECT_EQ(leap.second, 0);
  EXPECT_EQ(leap.dayOfWeek, 4) << "29 February 1996 was a Thursday";
  zt::AdvanceVirtualClock(500);
  EXPECT_EQ(zt::LocalNow().second, 1) << "fractions of a second add up";
}

TEST_F(ClockTest, SettingTheWallClockLeavesTheTickCount) {
  zt::UseVirtualClock({2026, 12, 31, 23, 59, 0, 4});
  const uint64_t before = zt::MonotonicMs();
  // Only the calendar time jumps, here back by decades. Elapsed time must not follow, or running
  // timeouts would break; advancing the clock afterwards moves both by a day.
  zt::SetVirtualWallClock({1980, 1, 1, 8, 0, 0, 2});
  EXPECT_EQ(zt::MonotonicMs(), before);
  const zt::LocalDateTime now = zt::LocalNow();
  EXPECT_EQ(now.year, 1980);
  EXPECT_EQ(now.hour, 8);
  EXPECT_EQ(now.dayOfWeek, 2) << "1 January 1980 was a Tuesday";
  zt::AdvanceVirtualClock(86400 * 1000ull);
  EXPECT_EQ(zt::LocalNow().day, 2);
  EXPECT_EQ(zt::MonotonicMs(), before + 86400 * 1000ull);
}

TEST_F(ClockTest, DosDateTimeFollowsTheVirtualClockAcrossTheCentury) {
  struct Case {
    uint64_t advanceMs;  // from the previous case
    DOSDATETIME expected;
  };
  // The steps add up, so the order matters. From 1 January 2000, 60 days cover 31 in January and
  // 29 in February and end on 1 March. That step is 5,184,000,000 ms, more than 32 bits hold,
  // which is why the product is carried out in 64 bits.
  const Case cases[] = {
      {0, {1999, 12, 31, 5, 23, 59, 59}},
      {1000, {2000, 1, 1, 6, 0, 0, 0}},
      {60 * 86400 * 1000ull, {2000, 3, 1, 3, 0, 0, 0}},  // 2000 has a 29 February
  };
  zt::UseVirtualClock({1999, 12, 31, 23, 59, 59, 5});
  for (const Case& c : cases) {
    zt::AdvanceVirtualClock(c.advanceMs);
    DOSDATETIME now{};
    DosGetDateTime(&now);
    // The int{} makes month and day print as numbers; a byte-sized field would be streamed as a
    // character.
    SCOPED_TRACE(testing::Message()
                 << c.expected.year << "-" << int{c.expected.month} << "-" << int{c.expected.day});
    EXPECT_EQ(now.year, c.expected.year);
    EXPECT_EQ(now.month, c.expected.month);
    EXPECT_EQ(now.day, c.expected.day);
    EXPECT_EQ(now.dayofweek, c.expected.dayofweek);
    EXPECT_EQ(now.hour, c.expected.hour);
    EXPECT_EQ(now.minute, c.expected.minute);
    EXPECT_EQ(now.second, c.expected.second);
  }
}

TEST_F(ClockTest, SystemClockMovesForward) {
  EXPECT_FALSE(zt::VirtualClockInUse());
  const zt::LocalDateTime now = zt::LocalNow();
  EXPECT_GE(now.year, 2024);
  const uint64_t first = zt::MonotonicMs();
  // Two readings may fall within the same millisecond, so equal values are accepted.
  EXPECT_GE(zt::MonotonicMs(), first);
}

// One local time in 2027 and the number of minutes from it to the first time that exists again; 0
// when the time itself occurs.
struct SkipCase {
  const char* zone;
  UINT month, day, hour, minute;
  UINT skipped;
};

TEST_F(ClockTest, SkippedMinutesRunToTheFirstTimeAfterTheSpringChange) {
  const SkipCase cases[] = {
      {kLondonTime, 3, 28, 0, 59, 0},  // the minute before the jump
      {kLondonTime, 3, 28, 1, 0, 60},  // 1:00 to 1:59 never show
      {kLondonTime, 3, 28, 1, 15, 45},
      {kLondonTime, 3, 28, 1, 59, 1},
      {kLondonTime, 3, 28, 2, 0, 0},
      {kLondonTime, 3, 21, 1, 15, 0},   // a week earlier
      {kLondonTime, 10, 31, 1, 30, 0},  // shown twice in autumn, but shown
      {kNewYorkTime, 3, 14, 2, 30, 30},
      {kNewYorkTime, 3, 28, 1, 15, 0},  // London's day: nothing in New York
      {"UTC0", 3, 28, 1, 15, 0},
  };
  for (const auto& c : cases) {
    ScopedTimeZone zone(c.zone);
    // The time goes in as minutes since midnight. London 1:15 is 75, and as clocks jump from 1:00
    // to 2:00 that day, 45 minutes are left. New York jumps from 2:00 to 3:00, so 2:30 leaves 30.
    EXPECT_EQ(GetSkippedLocalMinutes(2027, c.month, c.day, c.hour * 60 + c.minute), c.skipped)
        << c.zone << " " << c.month << "/" << c.day << " " << c.hour << ":" << c.minute;
  }
}

// A leading colon and the zone database directory are stripped from the setting. What remains has
// to be an existing zone and must not climb out with "..", otherwise the length is 0.
TEST(HostTimeZoneName, IsTheZoneDatabaseNameOrNothing) {
  const struct {
    const char* tz;
    const char* name;  // "" for none
  } cases[] = {
      {"Europe/Berlin", "Europe/Berlin"},
      {":America/New_York", "America/New_York"},
      {"/usr/share/zoneinfo/Asia/Tokyo", "Asia/Tokyo"},
      {"", "UTC"},
      {kLondonTime, ""},  // POSIX rules name no zone
      {"Europe/Nowhere", ""},
      {"../../etc/passwd", ""},
      {"Europe/../../../etc/passwd", ""},
  };
  for (const auto& c : cases) {
    ScopedTimeZone zone(c.tz);
    char name[80] = "unchanged";
    const UINT length = GetHostTimeZoneName(name, sizeof name);
    EXPECT_EQ(length, std::strlen(c.name)) << c.tz;
    // With length 0 the buffer's content is left unchecked, as no name was reported.
    if (length > 0) {
      EXPECT_STREQ(name, c.name) << c.tz;
    }
  }
  ScopedTimeZone zone("Europe/Berlin");
  char small[6];
  // "Europe/Berlin" needs 13 characters and a terminator. Six bytes get no cut-off name, since
  // that would name a different zone or none.
  EXPECT_EQ(GetHostTimeZoneName(small, sizeof small), 0u) << "a name that does not fit";
}

}  // namespace
