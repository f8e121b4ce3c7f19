// The clock with and without a window manager: a move and a resize by the
// manager are where the program thinks the strip is, and where it saves it;
// without a manager the strip stays above windows mapped later.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "e2e_support.h"
#include "child_program.h"
#include "temp_dir.h"
#include "xvfb.h"

namespace fs = std::filesystem;
using zt::test::Child;
using zt::test::RunOutput;

namespace {

using namespace zt::e2e;

bool PlacedAt(int x, int y, int width, int height) {
  return Eventually([&] {
    const auto info = WindowInfo("Zentraver");
    return Number(info, "Absolute upper-left X") == x &&
           Number(info, "Absolute upper-left Y") == y && Number(info, "Width") == width &&
           Number(info, "Height") == height;
  });
}

std::string ClockWindow() {
  return RunOutput({"sh", "-c", "xdotool search --name '^Zentraver$' | head -n 1 | tr -d '\\n'"});
}

TEST(ClockUnderAWindowManager, TheManagersMoveAndSizeAreKeptAndSaved) {
  zt::test::TempDir dir;
  zt::test::XvfbServer server(kScreenWidth, kScreenHeight);
  ASSERT_TRUE(server.running());
  Child manager({"openbox", "--sm-disable"});
  ASSERT_TRUE(Eventually([] {
    return RunOutput({"xprop", "-root", "_NET_SUPPORTING_WM_CHECK"}).find("window id") !=
           std::string::npos;
  })) << "openbox did not start";
  const fs::path drive = fs::path(dir.path()) / "C";
  const fs::path program = InstallProgram(drive, "");
  Child clock({program.string()});
  ASSERT_TRUE(WaitUntilShown("Zentraver"));
  ASSERT_TRUE(PlacedAt(5, kScreenHeight - 22, kScreenWidth - 10, 22));
  const std::string id = ClockWindow();
  ASSERT_FALSE(id.empty());

  RunOutput({"xdotool", "windowmove", id, "100", "300"});
  RunOutput({"xdotool", "windowsize", id, "600", "40"});
  ASSERT_TRUE(PlacedAt(100, 300, 600, 40));
  // The keyboard move starts from where the strip is now.
  RunOutput({"xdotool", "windowfocus", "--sync", id});
  RunOutput({"xdotool", "key", "--delay", "100", "ctrl+m", "Right", "Return"});
  EXPECT_TRUE(PlacedAt(108, 300, 600, 40));

  int status = -1;
  EXPECT_EQ(RunOutput({zt::test::BinaryDir() + "/send_installer_message"}, &status), "sent 0\n");
  EXPECT_EQ(clock.Wait(10000), 0);
  auto keys = ProfileKeys(drive / "WINDOWS" / "ZENTRAVE.INI");
  EXPECT_EQ(keys["MainWndL"], "108");
  EXPECT_EQ(keys["MainWndT"], "300");
  EXPECT_EQ(keys["MainWndR"], "708");
  EXPECT_EQ(keys["MainWndB"], "340");
  unsetenv("ZT_DRIVE_C");
}

TEST(ClockWithoutAWindowManager, TheStripStaysAboveAWindowMappedLater) {
  zt::test::TempDir dir;
  zt::test::XvfbServer server(kScreenWidth, kScreenHeight);
  ASSERT_TRUE(server.running());
  // A user who has run it before, with no reminders: nothing but the strip.
  const fs::path program = InstallProgram(fs::path(dir.path()) / "C", kReturningUser);
  std::ofstream(program.parent_path() / "ZENTRAVE.DAT");
  Child clock({program.string()});
  ASSERT_TRUE(WaitUntilShown("Zentraver"));
  Child cover({"xlogo", "-geometry", "800x100+0+" + std::to_string(kScreenHeight - 100)});
  ASSERT_TRUE(WaitUntilShown("xlogo"));
  EXPECT_TRUE(Eventually([] { return StackedTitles().front() == "Zentraver"; }));
  cover.Signal(SIGTERM);
  clock.Signal(SIGTERM);
  clock.Wait(5000);
  unsetenv("ZT_DRIVE_C");
}

}  // namespace
