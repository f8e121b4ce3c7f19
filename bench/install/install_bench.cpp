// Installing files: VerInstallFile of a 2 MB program beside cp of the same
// file into the same directory, in one run; and CopyFiles of the whole
// distribution disk, from the status window's creation to its end. The
// files lie under the build tree (a real disk, not a memory file system),
// or under $ZT_BENCH_DIR.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "headless/headless.h"
#include "headless_pump.h"
#include "host_files.h"
#include "install/copy_files.h"
#include "install/inf_file.h"
#include "install/install_log.h"
#include "install/install_state.h"
#include "kernel/host.h"
#include "temp_drive.h"
#include "user/host.h"
#include "winapi.h"
#include "winobj/window.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

fs::path WorkRoot() {
  const char* given = std::getenv("ZT_BENCH_DIR");
  return given && *given ? fs::path(given) : fs::path(ZT_BENCH_WORK_DIR);
}

// Drive C: (the target) and A: (the source) in the work directory.
struct Drives {
  fs::path c = WorkRoot() / "C";
  fs::path a = WorkRoot() / "A";
  zt::test::DriveMapping mapC{'C', c};
  zt::test::DriveMapping mapA{'A', a};
  Drives() {
    fs::create_directories(c / "DEST");
    zt::InitKernel();
  }
  ~Drives() {
    fs::remove_all(c);
    fs::remove_all(a);
  }
};

void WriteTwoMegabytes(const fs::path& path) {
  std::string bytes(2 * 1024 * 1024, '\0');
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>((i * 2654435761u) >> 24);
  zt::test::WriteHostFile(path, bytes);
  fs::permissions(path, fs::perms::owner_all | fs::perms::group_read | fs::perms::others_read);
}

void BM_VerInstallFile2MB(benchmark::State& state) {
  Drives drives;
  WriteTwoMegabytes(drives.a / "BIG.EXE");
  for (auto _ : state) {
    char temp[256] = "";
    UINT length = sizeof temp;
    if (VerInstallFile(VIFF_FORCEINSTALL, "BIG.EXE", "BIG.EXE", "A:", "C:\\DEST\\", "C:\\DEST\\",
                       temp, &length) != 0)
      std::abort();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 2 * 1024 * 1024);
}
BENCHMARK(BM_VerInstallFile2MB)->Unit(benchmark::kMillisecond);

void BM_Cp2MB(benchmark::State& state) {
  Drives drives;
  WriteTwoMegabytes(drives.a / "BIG.EXE");
  const std::string from = (drives.a / "BIG.EXE").string();
  const std::string to = (drives.c / "DEST" / "BIG.EXE").string();
  for (auto _ : state) {
    pid_t child = 0;
    char* argv[] = {const_cast<char*>("cp"), const_cast<char*>(from.c_str()),
                    const_cast<char*>(to.c_str()), nullptr};
    int status = 0;
    if (posix_spawnp(&child, "cp", nullptr, nullptr, argv, environ) != 0 ||
        waitpid(child, &status, 0) != child || status != 0)
      std::abort();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 2 * 1024 * 1024);
}
BENCHMARK(BM_Cp2MB)->Unit(benchmark::kMillisecond);

int Answer(HWND, LPCSTR, LPCSTR, UINT) {
  std::abort();  // no box may come up: every file installs
}

class TitleStandIn : public winobj::Window {
 public:
  TitleStandIn() : Window(nullptr, "Install") { style = WS_POPUP | WS_VISIBLE; }
};

// The disk's files onto an empty drive C:, as after the target was chosen.
void BM_CopyFilesOfTheDisk(benchmark::State& state) {
  Drives drives;
  fs::remove_all(drives.a);
  fs::copy(ZT_DISK_DIR, drives.a, fs::copy_options::recursive);
  zt::SetBackend(zt::CreateHeadlessBackend(1024, 768));
  zt::user::InitUser();
  TitleStandIn title;
  if (!title.Create()) std::abort();
  zt::headless::PumpUntilIdle();
  copyFilesMessageBox = Answer;
  installState = InstallState{};
  installState.sourceDir = "A:";
  OpenInstallLog();
  if (!ReadControlFile(installState)) std::abort();
  installState.targetDir = "C:\\ZENTRAVE\\";
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove_all(drives.c / "ZENTRAVE");
    fs::remove_all(drives.c / "WINDOWS" / "SYSTEM");
    fs::create_directories(drives.c / "ZENTRAVE");
    fs::create_directories(drives.c / "WINDOWS" / "SYSTEM");
    state.ResumeTiming();
    if (!CopyFiles(title)) std::abort();
  }
  CloseInstallLog();
  title.Destroy();
  zt::user::ShutdownUser();
}
BENCHMARK(BM_CopyFilesOfTheDisk)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
