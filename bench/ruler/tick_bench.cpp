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
#include <string>

#include "bench_reminders.h"
#include "kernel/host.h"
#include "ruler/entry/wiring.h"
#include "data/daynumber.h"
#include "data/seams.h"
#include "headless/headless.h"
#include "headless_pump.h"
#include "host_files.h"
#include "kernel/clock.h"
#include "ruler/seams.h"
#include "ruler/startup.h"
#include "ruler/state.h"
#include "temp_drive.h"
#include "user/host.h"
#include "winapi.h"

namespace {

constexpr zt::LocalDateTime kStart{1996, 3, 12, 10, 30, 0, 2};

int ProgramName(HINSTANCE, LPSTR buffer, int size) {
  lstrcpyn(buffer, "C:\\ZT\\ZENTRAVE.EXE", size);
  return lstrlen(buffer);
}

// The program started on a fresh drive C: in a temporary directory.
class Program {
 public:
  Program() {
    if (drive_.root().empty()) std::abort();
    zt::test::WriteHostFile(drive_.HostPath("ZT/ZENTRAVE.HLP"), "help");
    zt::test::WriteHostFile(drive_.HostPath("WINDOWS/ZENTRAVE.INI"),
                            "[Zentraver]\nLastVersionRun=1\nDisplayFirstTimeMsg=0\n");
    const WORD today = DayNumberFromDate(kStart.year, kStart.month, kStart.day);
    if (!WriteBenchReminders(drive_.HostPath("ZT/ZENTRAVE.DAT").string(), today,
                             kStart.hour * 60 + kStart.minute))
      std::abort();
    zt::InitKernel();
    zt::UseVirtualClock(kStart);
    zt::SetBackend(zt::CreateHeadlessBackend(1280, 1024));
    zt::user::InitUser();
    WireProgram();
    rulerSeams.programFileName = ProgramName;
    rulerSeams.programFileIntact = [] { return TRUE; };
    if (!StartProgram(HandleFromValue<HINSTANCE>(1), nullptr)) std::abort();
    zt::headless::PumpUntilIdle();
  }
  ~Program() {
    EndProgram();
    zt::user::ShutdownUser();
    zt::UseSystemClock();
  }

  // One tick: the loop runs until timer 1 has fallen due and everything
  // it made ready is done. The wall clock stays inside one minute, so no
  // tick counts as a clock jump and none repaints more than the strip.
  void Tick() {
    zt::headless::RunFor(MainTickMs);
    if (zt::LocalNow().second >= 55) zt::SetVirtualWallClock(kStart);
  }

 private:
  zt::test::TempDrive drive_;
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
