// A new user's first start, with the real help engine and help file: the
// help window opens at "Getting started" beside the welcome message, whose
// ticks appear one by one; OK with "I don't want to see this message again"
// checked is kept once the settings are saved at the end, and the help
// window closes with the clock. The next start shows neither.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <sstream>
#include <thread>

#include "child_program.h"
#include "e2e_support.h"
#include "png_reader.h"
#include "temp_dir.h"
#include "xvfb.h"

namespace fs = std::filesystem;
using zt::test::Child;
using zt::test::RunOutput;

namespace {

using namespace zt::e2e;

constexpr char kWelcome[] = "Welcome to Zentraver!";
constexpr char kHelpTitle[] = "Zentraver Help";
// The first-time dialog: 283 x 181 dialog units inside a frame of 4
// pixels and a caption of 20.
constexpr int kFrame = 4;
constexpr int kCaption = 20;
constexpr double kDialogWidthUnits = 283;
constexpr double kDialogHeightUnits = 181;
// The red pixels of one tick (TICK.bmp).
constexpr int kRedPerTick = 24;

// The engine's topic as the tests' help program reads it: "engine
// <window> context <c> ...", or "engine none".
std::string EngineLine() {
  return RunOutput({zt::test::BinaryDir() + "/help_client", "query"});
}
long EngineContext() {
  std::istringstream in(EngineLine());
  std::string word, window;
  long context = -1;
  in >> word >> window >> word >> context;
  return window == "none" ? -1 : context;
}

struct ScreenPoint {
  int x, y;
};

// Where a point given in the dialog's units is on the screen.
struct DialogPlace {
  int x = 0, y = 0;
  double unitX = 0, unitY = 0;  // pixels per dialog unit
  ScreenPoint At(double ux, double uy) const {
    return {x + kFrame + static_cast<int>(ux * unitX),
            y + kFrame + kCaption + static_cast<int>(uy * unitY)};
  }
};

DialogPlace PlaceOf(const std::string& title) {
  const auto info = WindowInfo(title);
  DialogPlace place;
  place.x = Number(info, "Absolute upper-left X");
  place.y = Number(info, "Absolute upper-left Y");
  place.unitX = (Number(info, "Width") - 2 * kFrame) / kDialogWidthUnits;
  place.unitY = (Number(info, "Height") - 2 * kFrame - kCaption) / kDialogHeightUnits;
  return place;
}

// The red pixels left of the three paragraphs (below the red heading):
// where the ticks are drawn; and those of the first paragraph alone.
struct Ticks {
  int all = -1, first = -1;
};

Ticks TicksOnScreen(const DialogPlace& dialog, const fs::path& shot) {
  int status = -1;
  RunOutput({zt::test::BinaryDir() + "/zt_screenshot", shot.string()}, &status);
  int w = 0, h = 0;
  std::vector<uint32_t> pixels;
  if (status != 0 || !zt::test::ReadPng(shot.string(), w, h, pixels)) return {};
  auto redIn = [&](double top, double bottom) {
    const ScreenPoint from = dialog.At(0, top), to = dialog.At(33, bottom);
    int red = 0;
    for (int y = from.y; y < to.y && y < h; ++y)
      for (int x = from.x; x < to.x && x < w; ++x)
        red += (pixels[static_cast<size_t>(y * w + x)] & 0xFFFFFF) == 0xFF0000u;
    return red;
  };
  return {redIn(33, 134), redIn(33, 70)};
}

void Click(const ScreenPoint& at) {
  RunOutput({"xdotool", "mousemove", std::to_string(at.x), std::to_string(at.y), "click", "1"});
}

TEST(FirstStart, HelpAndWelcomeThenTheChoiceIsKeptAndHelpClosesWithTheClock) {
  const ClockStartsAt start("2027-03-10 10:00");
  zt::test::TempDir dir;
  zt::test::XvfbServer server(kScreenWidth, kScreenHeight);
  ASSERT_TRUE(server.running());
  const fs::path drive = fs::path(dir.path()) / "C";
  const fs::path program = InstallProgram(drive, "");  // no settings: a first start
  const fs::path bin = zt::test::BinaryDir();
  fs::copy_file(bin / "ZENTRAVE.HLP", program.parent_path() / "ZENTRAVE.HLP",
                fs::copy_options::overwrite_existing);
  fs::copy_file(bin / "WINHELP.EXE", drive / "WINDOWS" / "WINHELP.EXE");

  auto clock = std::make_unique<Child>(std::vector<std::string>{program.string()});
  ASSERT_TRUE(WaitUntilShown(kWelcome)) << "no first-time dialog";
  const auto shown = std::chrono::steady_clock::now();
  const DialogPlace dialog = PlaceOf(kWelcome);
  const fs::path shot = fs::path(dir.path()) / "screen.png";
  const Ticks early = TicksOnScreen(dialog, shot);
  // (A machine too busy to look within 2.5 s cannot tell.)
  if (std::chrono::steady_clock::now() - shown < std::chrono::milliseconds(2500)) {
    EXPECT_EQ(early.all, 0) << "no tick in the first three seconds";
  }

  ASSERT_TRUE(WaitUntilShown(kHelpTitle)) << "no help window";
  EXPECT_TRUE(Eventually([] { return EngineContext() == 200; })) << EngineLine();

  // The ticks come one by one, the first paragraph's first.
  Ticks seen;
  bool oneTickFirst = false;
  EXPECT_TRUE(Eventually(
      [&] {
        seen = TicksOnScreen(dialog, shot);
        if (seen.all == kRedPerTick) oneTickFirst = seen.first == kRedPerTick;
        return seen.all == 3 * kRedPerTick;
      },
      12000))
      << "red pixels beside the paragraphs: " << seen.all;
  EXPECT_TRUE(oneTickFirst) << "the first tick alone, beside the first paragraph";

  Click(dialog.At(68 + 30, 144 + 6.5));  // "I don't want to see this message again"
  Click(dialog.At(117 + 25, 163 + 7));   // OK
  EXPECT_TRUE(Eventually([] { return WindowInfo(kWelcome).empty(); })) << "OK closes it";
  EXPECT_EQ(ProfileKeys(drive / "WINDOWS" / "ZENTRAVE.INI")["DisplayFirstTimeMsg"], "")
      << "the choice waits for the settings to be saved";

  int status = -1;
  EXPECT_EQ(RunOutput({(bin / "send_installer_message").string()}, &status), "sent 0\n");
  EXPECT_EQ(clock->Wait(10000), 0);
  EXPECT_EQ(ProfileKeys(drive / "WINDOWS" / "ZENTRAVE.INI")["DisplayFirstTimeMsg"], "0");
  EXPECT_TRUE(Eventually([] { return EngineLine() == "engine none\n"; }))
      << "the help window closes with the clock: " << EngineLine();

  // The next start: neither the welcome nor the help.
  clock = std::make_unique<Child>(std::vector<std::string>{program.string()});
  ASSERT_TRUE(WaitUntilShown("Zentraver"));
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  EXPECT_TRUE(WindowInfo(kWelcome).empty());
  EXPECT_EQ(EngineLine(), "engine none\n");
  RunOutput({(bin / "send_installer_message").string()}, &status);
  EXPECT_EQ(clock->Wait(10000), 0);
  unsetenv("ZT_DRIVE_C");
}

}  // namespace
