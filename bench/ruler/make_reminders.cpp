// zt_bench_reminders FILE: writes the measurements' reminder file for the
// local date and time now (100 reminders, 10 of them today, the first
// today 20 minutes from now). Fails within 30 minutes of midnight, where
// today's ten would not fit; measure_clock.sh sets the clock to a morning
// with ZT_START_TIME.
#include <cstdio>

#include "bench_reminders.h"
#include "data/daynumber.h"
#include "data/reminders.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: zt_bench_reminders FILE\n");
    return 2;
  }
  const int now = NowMinuteOfDay();
  if (now + 30 >= MinutesPerDay) {
    std::fprintf(stderr, "Too close to midnight for ten reminders today; run later.\n");
    return 1;
  }
  return WriteBenchReminders(argv[1], TodayDayNumber(), now) ? 0 : 1;
}
