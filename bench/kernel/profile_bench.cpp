// What a save of all the settings costs: some forty WritePrivateProfileString
// calls on one profile, each a full crash-safe rewrite, and the matching
// load. Runs in a temporary drive C:.
#include <cstdlib>
#include <string>

#include <benchmark/benchmark.h>

#include "kernel/host.h"
#include "temp_drive.h"
#include "winapi.h"

namespace {

constexpr int kKeys = 40;

// A temporary drive C: with the kernel started on it.
struct TempDriveC {
  TempDriveC() {
    if (drive.root().empty()) std::abort();
    zt::InitKernel();
  }
  zt::test::TempDrive drive;
};

void SaveSettings(int round) {
  for (int k = 0; k < kKeys; ++k) {
    const std::string key = "Setting" + std::to_string(k);
    const std::string value = std::to_string(round * 7 + k);  // a change every time
    WritePrivateProfileString("Zentraver", key.c_str(), value.c_str(), "ZENTRAVE.INI");
  }
}

void BM_SaveFortySettings(benchmark::State& state) {
  TempDriveC drive;
  int round = 0;
  for (auto _ : state) {
    SaveSettings(++round);
  }
}
BENCHMARK(BM_SaveFortySettings)->Unit(benchmark::kMillisecond);

void BM_LoadFortySettings(benchmark::State& state) {
  TempDriveC drive;
  SaveSettings(1);
  for (auto _ : state) {
    UINT sum = 0;
    for (int k = 0; k < kKeys; ++k) {
      const std::string key = "Setting" + std::to_string(k);
      sum += GetPrivateProfileInt("Zentraver", key.c_str(), 0, "ZENTRAVE.INI");
    }
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_LoadFortySettings)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
