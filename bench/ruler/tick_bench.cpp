// One main tick of the clock program on the headless backend with the
// virtual clock: 100 reminders, 10 of them today, the default strip at the
// bottom of a 1280 x 1024 screen. A tick is what the program's loop does
// when timer 1 falls due: the clock read, the scheduler's pass, the
// repaint of the 10-pixel strip and its transfer to the screen. Beside it,
// the same tick with a reminder symbol inside the strip, a whole repaint
// with all 100 reminders today, and one step of 10 flashing symbols.
//   ruler_bench [benchmark flags]   Google Benchmark of them
//   ruler_bench --ticks N           N ticks and nothing else, for callgrind
//                                   (--toggle-collect=RunTicks); likewise
//   --symbol-ticks N, --repaints N, --flashes N
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "bench_program.h"
#include "headless_pump.h"
#include "kernel/clock.h"
#include "data/daynumber.h"
#include "data/reminders.h"
#include "ruler/scheduler.h"
#include "ruler/state.h"
#include "winapi.h"

namespace {

class Program : public BenchProgram {
 public:
  // One tick: the loop runs until timer 1 has fallen due and everything
  // it made ready is done. The wall clock stays inside one minute, so no
  // tick counts as a clock jump and none repaints more than the strip.
  void Tick() {
    zt::headless::RunFor(MainTickMs);
    if (zt::LocalNow().second >= 55) zt::SetVirtualWallClock(kBenchStart);
  }
};

// Today's reminders moved to later today, none due in the run: the first
// `count` at `from`, `from` + 7, ... minutes, with their early warnings
// given; `flashing` of them flash. The ruler is painted again once.
void TodayFrom(int from, int count, int flashing) {
  const WORD today = DayNumberFromDate(kBenchStart.year, kBenchStart.month, kBenchStart.day);
  for (int i = 0; i < reminderCount && i < count; ++i) {
    ReminderRecord& r = reminderTable[i];
    r.date = today;
    r.time = static_cast<WORD>(std::min(from + 7 * i, MinutesPerDay - 1));
    r.flags =
        static_cast<BYTE>((r.flags & 0x0F) | EarlyWarningGiven | (i < flashing ? Flashing : 0));
  }
  InvalidateRect(rulerWindow, nullptr, TRUE);
  UpdateWindow(rulerWindow);
}

constexpr int kStartMinute = kBenchStart.hour * 60 + kBenchStart.minute;

void BM_MainTick(benchmark::State& state) {
  Program program;
  for (auto _ : state) program.Tick();
}
BENCHMARK(BM_MainTick);

// The next minute's reminder stands in the strip the tick repaints.
void BM_MainTickSymbolInStrip(benchmark::State& state) {
  Program program;
  TodayFrom(kStartMinute + 1, 1, 0);
  for (auto _ : state) program.Tick();
}
BENCHMARK(BM_MainTickSymbolInStrip);

void Repaint() {
  InvalidateRect(rulerWindow, nullptr, TRUE);
  UpdateWindow(rulerWindow);
}

void BM_WholeRepaint100Symbols(benchmark::State& state) {
  Program program;
  TodayFrom(kStartMinute + 1, MaxReminders, 0);
  for (auto _ : state) Repaint();
}
BENCHMARK(BM_WholeRepaint100Symbols);

// One step of the flash timer with 10 flashing symbols and its repaint.
void Flash() {
  FlashTick(rulerWindow);
  UpdateWindow(rulerWindow);
}

void BM_Flash10Symbols(benchmark::State& state) {
  Program program;
  TodayFrom(kStartMinute + 1, 10, 10);
  for (auto _ : state) Flash();
}
BENCHMARK(BM_Flash10Symbols);

}  // namespace

// Kept out of line under this name for callgrind's --toggle-collect.
extern "C" __attribute__((noinline)) void RunTicks(Program* program, long ticks,
                                                   void (*step)(Program*)) {
  for (long i = 0; i < ticks; ++i) step(program);
}

int main(int argc, char** argv) {
  struct Mode {
    const char* flag;
    int today, flashing;
    void (*step)(Program*);
  };
  const Mode modes[] = {
      {"--ticks", 0, 0, [](Program* p) { p->Tick(); }},
      {"--symbol-ticks", 1, 0, [](Program* p) { p->Tick(); }},
      {"--repaints", MaxReminders, 0, [](Program*) { Repaint(); }},
      {"--flashes", 10, 10, [](Program*) { Flash(); }},
  };
  for (const Mode& mode : modes) {
    if (argc != 3 || std::strcmp(argv[1], mode.flag) != 0) continue;
    Program program;
    if (mode.today) TodayFrom(kStartMinute + 1, mode.today, mode.flashing);
    RunTicks(&program, std::atol(argv[2]), mode.step);
    return 0;
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
