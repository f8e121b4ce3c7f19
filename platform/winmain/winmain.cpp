// The process entry of every program of ours. It sets the platform up on
// the chosen backend and hands over to the program's WinMain with the
// interface's arguments.
#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "backend/end_signals.h"
#include "backend/station.h"
#include "dlgmgr/host.h"
#include "kernel/dos_path.h"
#include "kernel/idle.h"
#include "mmsystem/host.h"
#include "user/host.h"
#include "winapi.h"
#include "winmain/backend_choice.h"

int WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show);

namespace {

// The command line as one text, arguments separated by single spaces.
std::string JoinArguments(int argc, char** argv) {
  std::string line;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) line += ' ';
    line += argv[i];
  }
  return line;
}

// The show command a starting program passes down (WinExec sets it);
// SW_SHOWNORMAL otherwise.
int ShowCommand() {
  const char* show = std::getenv("ZT_CMD_SHOW");
  if (!show || !*show) return SW_SHOWNORMAL;
  char* end = nullptr;
  long value = std::strtol(show, &end, 10);
  return (*end == 0 && value >= 0 && value <= 10) ? static_cast<int>(value) : SW_SHOWNORMAL;
}

// The program's module name, e.g. "ZENTRAVE.EXE", from its DOS path.
std::string ModuleName() {
  char path[256] = "";
  GetModuleFileName(nullptr, path, sizeof path);
  const char* name = std::strrchr(path, '\\');
  return name ? name + 1 : path;
}

// A non-null previous instance when another copy of this program runs on
// the same display; the claim of this copy lasts until it exits.
HINSTANCE PreviousInstance() {
  zt::Station* station = zt::CurrentStation();
  if (!station || station->ClaimInstance(ModuleName())) return nullptr;
  return HandleFromValue<HINSTANCE>(2);
}

// FALSE, after telling the user, when the program's own file has no DOS
// path: the program could find none of the files beside it (its data would
// read as missing at every start and never be saved). The box needs a
// display a user looks at; the message also goes to the terminal.
BOOL ProgramFileReachable(const char* argv0) {
  const std::string problem = zt::kernel::ProgramPathProblem();
  if (problem.empty()) return TRUE;
  std::fprintf(stderr, "%s: %s\n", argv0, problem.c_str());
  const char* slash = std::strrchr(argv0, '/');
  if (zt::CurrentStation())
    MessageBox(nullptr, problem.c_str(), slash ? slash + 1 : argv0, MB_OK | MB_ICONSTOP);
  return FALSE;
}

void ConnectSound() {
  zt::mm::SetDefaultBeep([] { zt::CurrentBackend().Bell(); });
  zt::user::SetMessageBeepHandler(&zt::mm::PlayMessageBeep);
}

// Start-up leaves free heap behind (the profile and reminder files read,
// the resources parsed); it goes back to the system once the program first
// waits for input.
void ReturnFreeHeap() {
  malloc_trim(0);
}

}  // namespace

int main(int argc, char** argv) {
  zt::CatchEndSignals();
  std::string error;
  auto backend = zt::ChooseBackend(error);
  if (!backend) {
    std::fprintf(stderr, "%s: %s\n", argc > 0 ? argv[0] : "program", error.c_str());
    return 1;
  }
  zt::SetBackend(std::move(backend));
  zt::user::InitUser();
  // The standard control classes exist from the start, as on the
  // interface's own systems, so a program may create a control with
  // CreateWindow before it makes any dialog.
  zt::dlg::RegisterControlClasses();
  ConnectSound();
  zt::RunWhenIdle(ReturnFreeHeap);
  if (!ProgramFileReachable(argc > 0 ? argv[0] : "program")) {
    zt::user::ShutdownUser();
    return 1;
  }

  std::string commandLine = JoinArguments(argc, argv);
  HINSTANCE instance = HandleFromValue<HINSTANCE>(1);
  int result = WinMain(instance, PreviousInstance(), commandLine.data(), ShowCommand());

  zt::user::SetMessageBeepHandler(nullptr);
  zt::mm::SetDefaultBeep({});
  zt::user::ShutdownUser();
  zt::DieOfEndSignal();
  return result;
}
