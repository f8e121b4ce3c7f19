// The main dialog on the headless backend with the virtual clock and 100
// reminders on a 1280 x 1024 screen:
//   BM_OpenMainDialog  created, shown and fully painted (calendar included)
//   BM_PickDay         a day picked in the calendar: its cell and the old
//                      one drawn again and put on the screen
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "bench_reminders.h"
#include "data/daynumber.h"
#include "data/reminders.h"
#include "dialogs/calendar.h"
#include "dialogs/main_dialog.h"
#include "headless/headless.h"
#include "headless_pump.h"
#include "host_files.h"
#include "kernel/clock.h"
#include "kernel/host.h"
#include "resources/resource_ids.h"
#include "ruler/entry/wiring.h"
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
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  static HWND OpenDialog() {
    HWND dialog = CreateDialog(programInstance, "MainDialog", rulerWindow, MainDialogProc);
    ShowWindow(dialog, SW_SHOWNORMAL);
    zt::headless::PumpUntilIdle();
    return dialog;
  }

 private:
  zt::test::TempDrive drive_;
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
  const int y = calendar.area.top + (calendar.cellHeight + 1) * (slot / 7) + calendar.cellHeight / 2;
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
