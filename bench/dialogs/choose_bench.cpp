// Opening the choose-reminder dialog with 100 reminders on the headless
// backend with the virtual clock: from the call to the dialog made, its
// list filled and sorted, painted and handed to the screen. A timer that
// can fire only once everything painted ends it.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "bench_program.h"
#include "data/reminders.h"
#include "dialogs/choose_reminder.h"
#include "headless_pump.h"
#include "kernel/clock.h"
#include "ruler/state.h"
#include "winapi.h"

namespace {

// Timers come after paints: by now the dialog and its list are on the
// screen.
void CALLBACK EndChooseDialog(HWND, UINT, UINT id, DWORD) {
  KillTimer(nullptr, id);
  HWND dialog = FindWindow(nullptr, "Choose reminder to edit");
  if (dialog) EndDialog(dialog, 2);
}

void BM_OpenChooseList(benchmark::State& state) {
  BenchProgram program;
  for (auto _ : state) {
    SetTimer(nullptr, 0, 1, EndChooseDialog);
    if (ChooseRmdrDialog(rulerWindow) != 2) std::abort();
  }
}
BENCHMARK(BM_OpenChooseList)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
