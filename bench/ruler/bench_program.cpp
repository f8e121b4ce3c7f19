/*
 * Brings the whole program up for a benchmark and takes it down again. The constructor puts the
 * help, settings and reminder files on the temporary drive first, then sets up clock, backend and
 * seams, because StartProgram runs on top of them all. It aborts if the drive, the reminder file
 * or the start fails, and returns once the message pump is idle. The destructor ends the program
 * before shutting down the user layer.
 */
#include "bench_program.h"

#include <cstdlib>

#include "bench_reminders.h"
#include "data/daynumber.h"
#include "headless/headless.h"
#include "headless_pump.h"
#include "host_files.h"
#include "kernel/host.h"
#include "ruler/entry/wiring.h"
#include "ruler/seams.h"
#include "ruler/startup.h"
#include "user/host.h"
#include "winapi.h"

namespace {

int ProgramName(HINSTANCE, LPSTR buffer, int size) {
  lstrcpyn(buffer, "C:\\ZT\\ZENTRAVE.EXE", size);
  return lstrlen(buffer);
}

}  // namespace

BenchProgram::BenchProgram() {
  if (drive_.root().empty()) std::abort();
  zt::test::WriteHostFile(drive_.HostPath("ZT/ZENTRAVE.HLP"), "help");
  zt::test::WriteHostFile(drive_.HostPath("WINDOWS/ZENTRAVE.INI"),
                          "[Zentraver]\nLastVersionRun=1\nDisplayFirstTimeMsg=0\n");
  // kBenchStart is minute 10 * 60 + 30 = 630, so today's first reminder falls at 650, which is
  // 10:50.
  const WORD today = DayNumberFromDate(kBenchStart.year, kBenchStart.month, kBenchStart.day);
  if (!WriteBenchReminders(drive_.HostPath("ZT/ZENTRAVE.DAT").string(), today,
                           kBenchStart.hour * 60 + kBenchStart.minute))
    std::abort();
  zt::InitKernel();
  zt::UseVirtualClock(kBenchStart);
  zt::SetBackend(zt::CreateHeadlessBackend(1280, 1024));
  zt::user::InitUser();
  WireProgram();
  rulerSeams.programFileName = ProgramName;
  rulerSeams.programFileIntact = [] { return TRUE; };
  if (!StartProgram(HandleFromValue<HINSTANCE>(1), nullptr)) std::abort();
  zt::headless::PumpUntilIdle();
}

BenchProgram::~BenchProgram() {
  EndProgram();
  zt::user::ShutdownUser();
  zt::UseSystemClock();
}
