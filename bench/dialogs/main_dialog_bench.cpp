// The main dialog on the headless backend with the virtual clock and 100
// reminders on a 1280 x 1024 screen:
//   BM_OpenMainDialog  created, shown and fully painted (calendar included)
//   BM_PickDay         a day picked in the calendar: its cell and the old
//                      one drawn again and put on the screen
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "bench_program.h"
#include "data/reminders.h"
#include "dialogs/calendar.h"
#include "dialogs/main_dialog.h"
#include "headless_pump.h"
#include "kernel/clock.h"
#include "resources/resource_ids.h"
#include "ruler/state.h"
#include "winapi.h"

namespace {

class Program : public BenchProgram {
 public:
  static HWND OpenDialog() {
    HWND dialog = CreateDialog(programInstance, "MainDialog", rulerWindow, MainDialogProc);
    ShowWindow(dialog, SW_SHOWNORMAL);
    zt::headless::PumpUntilIdle();
    return dialog;
  }
};

void BM_OpenMainDialog(benchmark::State& state) {
  Program program;
  for (auto _ : state) {
    HWND dialog = Program::OpenDialog();
    state.PauseTiming();
    DestroyWindow(dialog);
    zt::headless::PumpUntilIdle();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_OpenMainDialog)->Unit(benchmark::kMillisecond);

// The click at the centre of a day's cell of March 1996, as the dialog
// receives it.
LPARAM CellPoint(int day) {
  const int slot = calendar.firstWeekday + day - 1;
  const int x = calendar.area.left + (calendar.cellWidth + 1) * (slot % 7) + calendar.cellWidth / 2;
  const int y =
      calendar.area.top + (calendar.cellHeight + 1) * (slot / 7) + calendar.cellHeight / 2;
  return MAKELPARAM(x, y);
}

void BM_PickDay(benchmark::State& state) {
  Program program;
  HWND dialog = Program::OpenDialog();
  const LPARAM days[2] = {CellPoint(14), CellPoint(21)};
  int next = 0;
  for (auto _ : state) {
    SendMessage(dialog, WM_LBUTTONDOWN, MK_LBUTTON, days[next]);
    next ^= 1;
  }
  DestroyWindow(dialog);
}
BENCHMARK(BM_PickDay)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
