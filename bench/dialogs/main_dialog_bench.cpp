// The main dialog on the headless backend with the virtual clock and 100
// reminders on a 1280 x 1024 screen:
//   BM_OpenMainDialog  created, shown and fully painted (calendar included)
//   BM_PickDay         a day picked in the calendar: its cell and the old
//                      one drawn again and put on the screen
//   BM_OpenConfigure   the press of Configure in the main dialog to the
//                      configure dialog made, filled and fully painted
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

// Timers come after paints: by now the configure dialog and all its
// controls are on the screen.
void CALLBACK EndConfigureDialog(HWND, UINT, UINT id, DWORD) {
  KillTimer(nullptr, id);
  if (HWND dialog = FindWindow(nullptr, "Zentraver Configuration")) EndDialog(dialog, IDCANCEL);
}

void BM_OpenConfigure(benchmark::State& state) {
  Program program;
  waveDevicePresent = TRUE;  // the sound list filled too
  HWND dialog = Program::OpenDialog();
  for (auto _ : state) {
    SetTimer(nullptr, 0, 1, EndConfigureDialog);
    SendMessage(dialog, WM_COMMAND, IDC_MAIN_CONFIGURE, 0);
    state.PauseTiming();
    zt::headless::PumpUntilIdle();  // the main dialog and ruler drawn again
    state.ResumeTiming();
  }
  DestroyWindow(dialog);
}
BENCHMARK(BM_OpenConfigure)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
