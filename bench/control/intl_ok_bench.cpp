// From the International applet's OK to the clock's repainted date text:
// WIN.INI written (every key, each write a whole-file replace), the
// WM_WININICHANGE "intl" broadcast, the ruler's formats read again and its
// date text laid out and painted. The clock program runs on the headless
// backend (bench_program.h); the applet's window is made in the same
// process, untimed, before each OK.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "bench_program.h"
#include "control_state.h"
#include "data/datetext.h"
#include "dlgmgr/host.h"
#include "headless_pump.h"
#include "data/reminders.h"
#include "intl_applet.h"
#include "winapi.h"

namespace {

void BM_InternationalOkToRepaintedDate(benchmark::State& state) {
  BenchProgram program;
  zt::headless::PumpUntilIdle();
  zt::dlg::RegisterControlClasses();  // as every program's start does
  control.instance = HandleFromValue<HINSTANCE>(1);
  RegisterAppletClasses(control.instance);
  // The process is the clock's: the applet's closing must not end its
  // loop, as it ends CONTROL.EXE's when its last window goes.
  control.panel = rulerWindow;
  const char* const pictures[2] = {"dd.MM.yyyy", "dddd, MMMM dd, yyyy"};
  const char* const texts[2] = {"12.03.1996", "Tuesday, March 12, 1996"};
  int turn = 0;
  for (auto _ : state) {
    state.PauseTiming();
    HWND window = OpenInternational();
    SetDlgItemText(window, kLongDateEdit, pictures[turn]);
    zt::headless::PumpUntilIdle();
    state.ResumeTiming();
    ApplyInternational(window);
    zt::headless::PumpUntilIdle();  // the ruler's WM_PAINT
    state.PauseTiming();
    if (std::strcmp(dateCacheText, texts[turn]) != 0) {
      std::fprintf(stderr, "date text: %s\n", dateCacheText);
      state.SkipWithError("the clock did not show the new date text");
      break;
    }
    turn = 1 - turn;
    state.ResumeTiming();
  }
}
BENCHMARK(BM_InternationalOkToRepaintedDate)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
