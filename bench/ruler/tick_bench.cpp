// One main tick of the clock program on the headless backend with the
// virtual clock: 100 reminders, 10 of them today, the default strip at the
// bottom of a 1280 x 1024 screen. A tick is what the program's loop does
// when timer 1 falls due: the clock read, the scheduler's pass, the
// repaint of the 10-pixel strip and its transfer to the screen.
//   ruler_bench [benchmark flags]   Google Benchmark of the tick
//   ruler_bench --ticks N           N ticks and nothing else, for callgrind
//                                   (--toggle-collect=RunTicks)
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>

#include "bench_program.h"
#include "headless_pump.h"
#include "kernel/clock.h"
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

void BM_MainTick(benchmark::State& state) {
  Program program;
  for (auto _ : state) program.Tick();
}
BENCHMARK(BM_MainTick);

}  // namespace

// Kept out of line under this name for callgrind's --toggle-collect.
extern "C" __attribute__((noinline)) void RunTicks(Program* program, long ticks) {
  for (long i = 0; i < ticks; ++i) program->Tick();
}

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--ticks") == 0) {
    Program program;
    RunTicks(&program, std::atol(argv[2]));
    return 0;
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
