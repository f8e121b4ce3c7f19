// The configure dialog in the running clock program on a display of its
// own: held on the strip, the main dialog opens; its Configure button
// opens the configure dialog above the strip; the start hour stepped down
// with the keyboard and OK: the profile holds the new hour at once.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "child_program.h"
#include "e2e_support.h"
#include "temp_dir.h"
#include "xvfb.h"

namespace fs = std::filesystem;
using zt::test::Child;
using zt::test::RunOutput;

namespace {

using namespace zt::e2e;

constexpr char kCaption[] = "Zentraver Configuration";

// The X window id of the first window titled exactly `title`; "" if none.
std::string WindowId(const std::string& title) {
  std::istringstream ids(
      RunOutput({"sh", "-c", "xdotool search --name '^" + title + "$' 2>/dev/null"}));
  std::string id;
  ids >> id;
  return id;
}

// The id of a window titled "Zentraver" other than the strip: the main
// dialog, taller than the strip.
std::string MainDialogId() {
  std::istringstream ids(
      RunOutput({"sh", "-c", "xdotool search --name '^Zentraver$' 2>/dev/null"}));
  for (std::string id; ids >> id;) {
    std::istringstream shape(RunOutput({"xdotool", "getwindowgeometry", "--shell", id}));
    for (std::string line; std::getline(shape, line);)
      if (line.rfind("HEIGHT=", 0) == 0 && std::stoi(line.substr(7)) > 60) return id;
  }
  return "";
}

TEST(ClockProgram, ConfigureFromTheMainDialogSavesAChangedStartHourOnOk) {
  const ClockStartsAt start("2027-03-10 10:00");
  zt::test::TempDir dir;
  zt::test::XvfbServer server(kScreenWidth, kScreenHeight);
  ASSERT_TRUE(server.running());
  const fs::path drive = fs::path(dir.path()) / "C";
  const fs::path program = InstallProgram(drive, std::string(kReturningUser) + "StartHour=8\n");
  const fs::path profile = drive / "WINDOWS" / "ZENTRAVE.INI";
  std::ofstream(program.parent_path() / "ZENTRAVE.DAT", std::ios::binary).flush();  // none yet

  Child clock({program.string()});
  ASSERT_TRUE(WaitUntilShown("Zentraver"));
  const std::string y = std::to_string(kScreenHeight - 5);
  RunOutput({"xdotool", "mousemove", "300", y, "mousedown", "1"});
  std::string mainDialog;
  Eventually([&] { return !(mainDialog = MainDialogId()).empty(); }, 20000);
  RunOutput({"xdotool", "mouseup", "1"});
  ASSERT_FALSE(mainDialog.empty()) << "no main dialog";

  RunOutput({"xdotool", "windowfocus", "--sync", mainDialog});
  RunOutput({"xdotool", "key", "alt+f"});
  ASSERT_TRUE(WaitUntilShown(kCaption)) << "Configure opened nothing";
  const auto info = WindowInfo(kCaption);
  EXPECT_LT(Number(info, "Absolute upper-left Y") + Number(info, "Height"), kScreenHeight - 5)
      << "the dialog stands above the strip";

  // The focus starts on the start hour's down arrow: three presses give
  // 5:00; back over Help and Cancel to OK.
  RunOutput({"xdotool", "windowfocus", "--sync", WindowId(kCaption)});
  RunOutput({"xdotool", "key", "--delay", "60", "space", "space", "space"});
  RunOutput({"xdotool", "key", "--delay", "60", "shift+Tab", "shift+Tab", "shift+Tab", "space"});

  EXPECT_TRUE(Eventually([&] { return ProfileKeys(profile)["StartHour"] == "5"; }, 20000))
      << "StartHour in the profile: " << ProfileKeys(profile)["StartHour"];
  EXPECT_TRUE(Eventually([&] { return WindowInfo(kCaption).empty(); }, 5000))
      << "the configure dialog is still open";
  EXPECT_EQ(ProfileKeys(profile)["LastVersionRun"], "1");

  clock.Signal(SIGTERM);
  clock.Wait(5000);
  unsetenv("ZT_DRIVE_C");
}

}  // namespace
