// The installer's group step against Program Manager's own server in the
// same program, headless, without the dialogs: the question answered Yes,
// the GROUP dialog choosing the product. Each run sends the group-list
// request and the four commands, and Program Manager rewrites its group
// file and the desktop entry, icon included.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include "execute.h"
#include "group_step_setup.h"
#include "groups.h"
#include "headless/headless.h"
#include "install/install_log.h"
#include "install/install_state.h"
#include "install/pm_group.h"
#include "install/title_window.h"
#include "kernel/clock.h"
#include "kernel/host.h"
#include "server.h"
#include "temp_dir.h"
#include "temp_drive.h"
#include "user/host.h"

namespace fs = std::filesystem;

namespace {

LRESULT CALLBACK ServerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (HandleProgManServer(hwnd, message, wParam, lParam)) return 0;
  return DefWindowProc(hwnd, message, wParam, lParam);
}

void BM_SetUpPMGroup(benchmark::State& state) {
  zt::test::TempDrive driveC{'C'};
  zt::test::TempDir home;
  setenv("XDG_DATA_HOME", (home.path() / "data").c_str(), 1);
  setenv("XDG_CONFIG_HOME", (home.path() / "config").c_str(), 1);
  zt::UseVirtualClock(zt::LocalDateTime{1996, 3, 5, 9, 0, 0, 2});
  zt::SetBackend(zt::CreateHeadlessBackend(640, 480));
  zt::user::InitUser();
  zt::InitKernel();
  fs::create_directories(driveC.HostPath("ZENTRAVE"));
  fs::copy_file(ZT_PROGRAM_WITH_ICON, driveC.HostPath("ZENTRAVE/ZENTRAVE.EXE"));
  {
    WNDCLASS wc{};
    wc.lpfnWndProc = ServerProc;
    wc.lpszClassName = "BenchProgMan";
    RegisterClass(&wc);
    CreateWindow("BenchProgMan", "Program Manager", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                 nullptr, nullptr);
    TitleWindow title{[](TitleWindow&) {}};
    title.Create();
    installLogFailed = [](int) { std::abort(); };
    zt::test::ReadyForGroupStep(zt::test::SayYes, zt::test::ChooseTheProduct);
    pmGroupSeams.startProgMan = nullptr;
    for (auto _ : state) {
      OpenInstallLog();
      if (!SetUpPMGroup(title)) std::abort();
      CloseInstallLog();
      // Program Manager's answer to the terminate, as the installer's
      // own loop would take it before a next conversation.
      MSG msg;
      while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
    }
  }
  zt::user::ShutdownUser();
  zt::SetBackend(nullptr);
  zt::UseSystemClock();
}
BENCHMARK(BM_SetUpPMGroup)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
