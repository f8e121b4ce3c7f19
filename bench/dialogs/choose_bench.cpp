// Opening the choose-reminder dialog with 100 reminders on the headless
// backend with the virtual clock: from the call to the dialog made, its
// list filled and sorted, painted and handed to the screen. A timer that
// can fire only once everything painted ends it.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "bench_reminders.h"
#include "data/daynumber.h"
#include "data/reminders.h"
#include "dialogs/choose_reminder.h"
#include "headless/headless.h"
#include "headless_pump.h"
#include "host_files.h"
#include "kernel/clock.h"
#include "kernel/host.h"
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

// The program started on a fresh drive C: with the 100 reminders.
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

 private:
  zt::test::TempDrive drive_;
};

// Timers come after paints: by now the dialog and its list are on the
// screen.
void CALLBACK EndChooseDialog(HWND, UINT, UINT id, DWORD) {
  KillTimer(nullptr, id);
  HWND dialog = FindWindow(nullptr, "Choose reminder to edit");
  if (dialog) EndDialog(dialog, 2);
}

void BM_OpenChooseList(benchmark::State& state) {
  Program program;
  for (auto _ : state) {
    SetTimer(nullptr, 0, 1, EndChooseDialog);
    if (ChooseRmdrDialog(rulerWindow) != 2) std::abort();
  }
}
BENCHMARK(BM_OpenChooseList)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
