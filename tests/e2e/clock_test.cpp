// The clock program on a display of its own: started from a clean drive it
// shows its strip along the bottom of the screen, and another program's
// installer message makes it save and end.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>

#include "settings_keys.h"
#include "e2e_support.h"
#include "child_program.h"
#include "png_reader.h"
#include "temp_dir.h"
#include "xvfb.h"

namespace fs = std::filesystem;
using zt::test::Child;
using zt::test::RunOutput;

namespace {

using namespace zt::e2e;

TEST(ClockProgram, StripAtTheBottomThenTheInstallerMessageSavesAndEnds) {
  const ClockStartsAt start("2027-03-10 10:00");
  zt::test::TempDir dir;
  zt::test::XvfbServer server(kScreenWidth, kScreenHeight);
  ASSERT_TRUE(server.running());
  const fs::path drive = fs::path(dir.path()) / "C";
  const fs::path program = InstallProgram(drive, "");
  const fs::path programDir = program.parent_path();

  Child clock({program.string()});
  ASSERT_TRUE(WaitUntilShown("Zentraver")) << "no ruler window";
  // Give it time to draw, then take the screen.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  const auto info = WindowInfo("Zentraver");
  EXPECT_EQ(Number(info, "Absolute upper-left X"), 5);
  EXPECT_EQ(Number(info, "Absolute upper-left Y"), kScreenHeight - 22);
  EXPECT_EQ(Number(info, "Width"), kScreenWidth - 10);
  EXPECT_EQ(Number(info, "Height"), 22);

  const std::string shot = (fs::path(dir.path()) / "screen.png").string();
  int status = -1;
  RunOutput({zt::test::BinaryDir() + "/zt_screenshot", shot}, &status);
  ASSERT_EQ(status, 0);
  int w = 0, h = 0;
  std::vector<uint32_t> pixels;
  ASSERT_TRUE(zt::test::ReadPng(shot, w, h, pixels));
  ASSERT_EQ(w, kScreenWidth);
  auto at = [&](int x, int y) { return pixels[static_cast<size_t>(y * w + x)] & 0xFFFFFF; };
  // Near the top: the first-time dialog stands above the strip.
  const uint32_t desktop = at(400, 20);
  // Inside the strip: the ruler's grey or its yellow elapsed part, and the
  // blue date text at the right end; around it the desktop.
  const uint32_t ruler = at(400, kScreenHeight - 11);
  EXPECT_TRUE(ruler == 0xC0C0C0u || ruler == 0xFFFF00u) << std::hex << ruler;
  EXPECT_EQ(at(400, kScreenHeight - 23), desktop);
  EXPECT_EQ(at(2, kScreenHeight - 11), desktop);
  EXPECT_EQ(at(kScreenWidth - 3, kScreenHeight - 11), desktop);
  int blue = 0;
  for (int y = kScreenHeight - 22; y < kScreenHeight; ++y)
    for (int x = kScreenWidth - 100; x < kScreenWidth - 5; ++x) blue += at(x, y) == 0x0000FFu;
  EXPECT_GT(blue, 20);

  const std::string sent = RunOutput({zt::test::BinaryDir() + "/send_installer_message"}, &status);
  EXPECT_EQ(sent, "sent 0\n");
  EXPECT_EQ(clock.Wait(10000), 0);

  auto keys = ProfileKeys(drive / "WINDOWS" / "ZENTRAVE.INI");
  EXPECT_EQ(keys["LastVersionRun"], "1");
  for (const char* key : zt::test::kEverySettingsKey) EXPECT_TRUE(keys.count(key)) << key;
  EXPECT_EQ(keys["MainWndL"], "5");
  EXPECT_EQ(keys["MainWndB"], std::to_string(kScreenHeight));
  EXPECT_TRUE(fs::exists(programDir / "ZENTRAVE.DAT"));
  unsetenv("ZT_DRIVE_C");
}

// A second copy brings the first to the top and ends without a window.
TEST(ClockProgram, SecondCopyRaisesTheFirstAndEnds) {
  zt::test::TempDir dir;
  zt::test::XvfbServer server(kScreenWidth, kScreenHeight);
  ASSERT_TRUE(server.running());
  const fs::path program =
      InstallProgram(fs::path(dir.path()) / "C",
                     "[Zentraver]\nLastVersionRun=1\nDisplayFirstTimeMsg=0\nStayOnTop=0\n");
  // A user who has run it before, with no reminders: nothing but the strip.
  std::ofstream(program.parent_path() / "ZENTRAVE.DAT");
  Child first({program.string()});
  ASSERT_TRUE(WaitUntilShown("Zentraver"));
  // Another program's window over the strip, with the keyboard focus.
  Child cover({"xmessage", "-geometry", "800x100+0+500", "cover"});
  ASSERT_TRUE(WaitUntilShown("xmessage"));
  RunOutput({"sh", "-c", "xdotool windowfocus --sync $(xdotool search --name '^xmessage$')"});
  ASSERT_EQ(StackedTitles().front(), "xmessage");

  int status = -1;
  RunOutput({program.string()}, &status);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  bool raised = false;
  for (int i = 0; i < 100 && !raised; ++i) {
    raised = StackedTitles().front() == "Zentraver";
    if (!raised) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_TRUE(raised);
  const auto titles = StackedTitles();
  EXPECT_EQ(std::count(titles.begin(), titles.end(), "Zentraver"), 1);
  cover.Signal(SIGTERM);
  first.Signal(SIGTERM);
  first.Wait(5000);
  unsetenv("ZT_DRIVE_C");
}

}  // namespace
