// ChooseFont from the call to the dialog painted and handed to the screen
// (a timer, which fires only after the paints, ends it): the families
// listed through fontconfig, the three lists filled, the sample drawn.
// BM_ChooseFontInstalled uses the machine's fonts; BM_ChooseFont500Families
// a generated configuration whose font directory holds 500 families (links
// to one installed face, each renamed by a scan rule).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <fstream>

#include "gdi/fontconfig_library.h"
#include "gdi/font_match.h"
#include "headless/headless.h"
#include "kernel/clock.h"
#include "temp_dir.h"
#include "user/host.h"
#include "winapi.h"
#include "winapi/commdlg.h"

namespace {

int familiesSeen = 0;

void CALLBACK EndFontDialog(HWND, UINT, UINT id, DWORD) {
  KillTimer(nullptr, id);
  HWND dialog = GetActiveWindow();
  familiesSeen = static_cast<int>(SendDlgItemMessage(dialog, cmb1, CB_GETCOUNT, 0, 0));
  EndDialog(dialog, IDCANCEL);
}

struct Screen {
  Screen() {
    zt::UseVirtualClock(zt::LocalDateTime{1996, 3, 5, 9, 0, 0, 2});
    zt::SetBackend(zt::CreateHeadlessBackend(1024, 768));
    zt::user::InitUser();
  }
  ~Screen() {
    zt::user::ShutdownUser();
    zt::SetBackend(nullptr);
    zt::UseSystemClock();
  }
};

void OpenFontDialog(benchmark::State& state) {
  Screen screen;
  LOGFONT lf{};
  lf.lfHeight = -16;
  std::strcpy(lf.lfFaceName, "Liberation Sans");
  CHOOSEFONT cf{};
  cf.lStructSize = sizeof cf;
  cf.lpLogFont = &lf;
  cf.Flags = CF_SCREENFONTS | CF_INITTOLOGFONTSTRUCT | CF_EFFECTS;
  for (auto _ : state) {
    SetTimer(nullptr, 0, 1, EndFontDialog);
    if (ChooseFont(&cf) || CommDlgExtendedError() != 0) std::abort();
  }
  state.counters["families"] = familiesSeen;
}

void BM_ChooseFontInstalled(benchmark::State& state) {
  OpenFontDialog(state);
}
BENCHMARK(BM_ChooseFontInstalled)->Unit(benchmark::kMillisecond);

// A configuration with `count` families in a directory of its own.
void WriteGeneratedFonts(const std::filesystem::path& root, int count) {
  LOGFONT base{};
  std::strcpy(base.lfFaceName, "Liberation Sans");
  std::string face = zt::gdi::MatchFace(base).file;
  std::filesystem::create_directories(root / "fonts");
  std::ofstream conf(root / "fonts.conf");
  conf << "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n<fontconfig>\n"
       << "<dir>" << (root / "fonts").string() << "</dir>\n<cachedir>" << (root / "cache").string()
       << "</cachedir>\n";
  for (int i = 0; i < count; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "f%03d.ttf", i);
    std::filesystem::path link = root / "fonts" / name;
    std::filesystem::create_symlink(face, link);
    conf << "<match target=\"scan\"><test name=\"file\"><string>" << link.string()
         << "</string></test><edit name=\"family\" mode=\"assign\" binding=\"same\"><string>"
         << "Generated Family " << i << "</string></edit></match>\n";
  }
  conf << "</fontconfig>\n";
}

void BM_ChooseFont500Families(benchmark::State& state) {
  zt::test::TempDir dir;
  WriteGeneratedFonts(dir.path(), 500);
  // fontconfig reads its configuration when it is opened next.
  zt::gdi::ReleaseFontconfig();
  setenv("FONTCONFIG_FILE", (dir.path() / "fonts.conf").c_str(), 1);
  zt::gdi::ListFaces();  // fontconfig scans the directory and writes its cache
  OpenFontDialog(state);
  zt::gdi::ReleaseFontconfig();
  unsetenv("FONTCONFIG_FILE");
}
BENCHMARK(BM_ChooseFont500Families)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
