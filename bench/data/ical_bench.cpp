// Export and import of a table of 100 reminders (every repetition kind,
// alarms and warnings, texts and locations), in the host's named zone so
// the export carries a VTIMEZONE.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

#include "data/daynumber.h"
#include "data/icalendar.h"
#include "data/reminders.h"
#include "kernel/host.h"

namespace {

// Day number of the reference date; the table's dates count up from it, and the import receives it
// as well.
const WORD kToday = DayNumberFromDate(2027, 3, 10);

// Refills the table from its start on each call; the static initialiser runs InitKernel and then
// the allocation once, however many benchmarks call this.
void FillTable() {
  static const bool allocated = (zt::InitKernel(), AllocateReminderTable() != FALSE);
  if (!allocated) std::abort();
  reminderCount = 0;
  for (int i = 0; i < 100; ++i) {
    ReminderRecord& r = reminderTable[reminderCount++];
    r = ReminderRecord{};
    // Four reminders share a starting day: i = 0 to 3 get kToday, 96 to 99 get kToday + 24.
    r.date = static_cast<WORD>(kToday + i / 4);
    r.time = static_cast<WORD>((i * 37) % 1440);
    r.duration = static_cast<WORD>(i % 3 * 30);
    // Cycles through kinds 0 to LastFrequency; a MonFri record whose day of week is 0 or 6 then
    // moves to the next day that is neither.
    r.frequency = static_cast<BYTE>(i % (LastFrequency + 1));
    while (r.frequency == MonFri && DayOfWeek(r.date) % 6 == 0) ++r.date;
    r.flags = static_cast<BYTE>(i & 0x07);
    std::snprintf(r.text, sizeof r.text, "Reminder %d: call the office about the report", i);
    if (i % 2) std::snprintf(r.location, sizeof r.location, "Room %d", i);
  }
}

void UseZone() {
  setenv("TZ", "Europe/Berlin", 1);
  tzset();
}

void BM_Export100(benchmark::State& state) {
  UseZone();
  FillTable();
  for (auto _ : state) benchmark::DoNotOptimize(RemindersToCalendar(15));
}
BENCHMARK(BM_Export100)->Unit(benchmark::kMillisecond);

void BM_Import100(benchmark::State& state) {
  UseZone();
  FillTable();
  // Exported ahead of the loop, so only the import is timed and the loop may empty the table.
  const std::string text = RemindersToCalendar(15);
  for (auto _ : state) {
    reminderCount = 0;
    const ImportReport report = CalendarToReminders(text, kToday, 0);
    if (report.added != 100) state.SkipWithError(report.error.c_str());
  }
}
BENCHMARK(BM_Import100)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
