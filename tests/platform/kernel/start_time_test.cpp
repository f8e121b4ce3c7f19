// ZT_START_TIME: the system clock starting at a chosen local time. The
// variable is read at the process's first reading of the clock, so every
// case runs in a child process of its own (a death test, re-executed).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <thread>

#include "kernel/clock.h"

namespace {

using namespace std::chrono;

int64_t Seconds(const zt::LocalDateTime& t) {
  const sys_days day{year{t.year} / month{static_cast<unsigned>(t.month)} /
                     std::chrono::day{static_cast<unsigned>(t.day)}};
  return day.time_since_epoch().count() * 86400LL + t.hour * 3600LL + t.minute * 60LL + t.second;
}

// The local time now by the C library, which ZT_START_TIME does not move.
int64_t HostSeconds() {
  const std::time_t now = std::time(nullptr);
  std::tm parts{};
  localtime_r(&now, &parts);
  return Seconds({parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday, parts.tm_hour,
                  parts.tm_min, parts.tm_sec, parts.tm_wday});
}

[[noreturn]] void ExitWith(bool ok, const zt::LocalDateTime& read) {
  if (!ok) {
    std::fprintf(stderr, "read %04d-%02d-%02d %02d:%02d:%02d, day of week %d\n", read.year,
                 read.month, read.day, read.hour, read.minute, read.second, read.dayOfWeek);
  }
  std::exit(ok ? 0 : 1);
}

// In the child: the clock reads `start` at once, and a little over a second
// later a time at least one second on (and well under a minute).
[[noreturn]] void ExpectClockStartsAt(const char* value, const zt::LocalDateTime& start) {
  setenv("ZT_START_TIME", value, 1);
  const zt::LocalDateTime first = zt::LocalNow();
  const int64_t lag = Seconds(first) - Seconds(start);
  if (lag < 0 || lag > 5 || first.dayOfWeek != start.dayOfWeek) ExitWith(false, first);
  std::this_thread::sleep_for(milliseconds(1100));
  const zt::LocalDateTime later = zt::LocalNow();
  const int64_t moved = Seconds(later) - Seconds(first);
  ExitWith(moved >= 1 && moved < 60, later);
}

// In the child: the value is ignored and the clock shows the host's time.
[[noreturn]] void ExpectClockIgnores(const char* value) {
  setenv("ZT_START_TIME", value, 1);
  const zt::LocalDateTime now = zt::LocalNow();
  const int64_t apart = Seconds(now) - HostSeconds();
  ExitWith(apart > -60 && apart < 60, now);
}

class StartTimeTest : public ::testing::Test {
 protected:
  void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(StartTimeTest, TheClockStartsAtTheGivenLocalTimeAndRunsOn) {
  struct Case {
    const char* value;
    zt::LocalDateTime start;
  };
  const Case cases[] = {
      {"2027-03-10 10:00", {2027, 3, 10, 10, 0, 0, 3}},
      {"1999-12-31 23:59:58", {1999, 12, 31, 23, 59, 58, 5}},  // runs on into 2000
      {"2028-02-29 06:30:15", {2028, 2, 29, 6, 30, 15, 2}},
  };
  for (const Case& c : cases) {
    EXPECT_EXIT(ExpectClockStartsAt(c.value, c.start), ::testing::ExitedWithCode(0), "") << c.value;
  }
}

TEST_F(StartTimeTest, AValueThatIsNotALocalTimeIsIgnoredWithAMessage) {
  for (const char* value : {"2027-03-10", "10:00", "2027-02-29 10:00", "2027-03-10 24:00",
                            "2027-03-10 10:60", "2027-03-10 10:00 tomorrow", "next Tuesday"}) {
    EXPECT_EXIT(ExpectClockIgnores(value), ::testing::ExitedWithCode(0),
                "ZT_START_TIME=.* is not a local time.*ignored")
        << value;
  }
}

}  // namespace
