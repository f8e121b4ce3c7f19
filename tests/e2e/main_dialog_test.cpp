// The main dialog in the running clock program on a display of its own:
// holding the mouse on the strip opens the calendar, and its Exit,
// confirmed, ends the program with its files saved.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "child_program.h"
#include "data/daynumber.h"
#include "data/reminders.h"
#include "e2e_support.h"
#include "screenshot.h"
#include "temp_dir.h"
#include "xvfb.h"

namespace fs = std::filesystem;
using zt::test::Child;
using zt::test::RunOutput;

namespace {

using namespace zt::e2e;

// "Today on calendar" as the screen shows it by default.
constexpr uint32_t kTodayColour = 0xFFFF80;

struct Window {
  std::string id;
  int x = 0, y = 0, width = 0, height = 0;
};

// The program's windows titled "Zentraver" (the strip, the dialog, its
// question box).
std::vector<Window> ZentraverWindows() {
  std::istringstream ids(
      RunOutput({"sh", "-c", "xdotool search --name '^Zentraver$' 2>/dev/null"}));
  std::vector<Window> found;
  for (std::string id; ids >> id;) {
    std::istringstream shape(RunOutput({"xdotool", "getwindowgeometry", "--shell", id}));
    Window w{id};
    for (std::string line; std::getline(shape, line);) {
      const size_t eq = line.find('=');
      if (eq == std::string::npos) continue;
      const std::string key = line.substr(0, eq);
      const int value = std::atoi(line.c_str() + eq + 1);
      if (key == "X") w.x = value;
      if (key == "Y") w.y = value;
      if (key == "WIDTH") w.width = value;
      if (key == "HEIGHT") w.height = value;
    }
    if (w.width > 0) found.push_back(w);
  }
  return found;
}

// Waits for a window titled "Zentraver" other than the strip and `not`.
Window WaitForDialog(const std::string& notId = "") {
  for (int i = 0; i < 400; ++i) {  // up to 20 s
    for (const Window& w : ZentraverWindows())
      if (w.height > 60 && w.id != notId) return w;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return {};
}

TEST(ClockProgram, HoldingOnTheStripOpensTheCalendarAndExitEndsTheProgramSaved) {
  const ClockStartsAt start("2027-03-10 10:00");
  zt::test::TempDir dir;
  zt::test::XvfbServer server(kScreenWidth, kScreenHeight);
  ASSERT_TRUE(server.running());
  const fs::path program = InstallProgram(fs::path(dir.path()) / "C", kReturningUser);
  // One reminder and a partial record that a save drops: the file comes
  // back one record long only if it was written at the end.
  const fs::path data = program.parent_path() / "ZENTRAVE.DAT";
  ReminderRecord kept{};
  kept.date = DayNumberFromDate(2027, 3, 20);
  kept.time = 9 * 60;
  std::strcpy(kept.text, "Kept");
  std::ofstream(data, std::ios::binary).write(reinterpret_cast<const char*>(&kept), sizeof kept);
  std::ofstream(data, std::ios::binary | std::ios::app) << std::string(100, 'x');

  Child clock({program.string()});
  ASSERT_TRUE(WaitUntilShown("Zentraver"));
  const std::string y = std::to_string(kScreenHeight - 5);
  // Held until the dialog is there, however long a busy machine takes.
  RunOutput({"xdotool", "mousemove", "300", y, "mousedown", "1"});
  const Window dialog = WaitForDialog();
  RunOutput({"xdotool", "mouseup", "1"});
  ASSERT_FALSE(dialog.id.empty()) << "no main dialog";
  // Above the strip, with today's cell in its colour (painted a moment
  // after it is shown).
  EXPECT_LT(dialog.y + dialog.height, kScreenHeight - 5);
  int todayPixels = 0;
  for (int i = 0; i < 200 && todayPixels < 200; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const zt::test::Screenshot shot = zt::test::TakeScreenshot();
    todayPixels = 0;
    for (int py = dialog.y; py < dialog.y + dialog.height; ++py)
      for (int px = dialog.x; px < dialog.x + dialog.width; ++px)
        todayPixels += (shot.At(px, py) & 0xFFFFFF) == kTodayColour;
  }
  EXPECT_GE(todayPixels, 200) << "no today cell on the calendar";
  if (const char* keep = std::getenv("ZT_E2E_SCREENSHOT"))
    RunOutput({zt::test::BinaryDir() + "/zt_screenshot", keep});

  // Exit by its mnemonic, then OK, the question's default button.
  RunOutput({"xdotool", "windowfocus", "--sync", dialog.id});
  RunOutput({"xdotool", "key", "alt+e"});
  const Window question = WaitForDialog(dialog.id);
  ASSERT_FALSE(question.id.empty()) << "Exit did not ask";
  RunOutput({"xdotool", "windowfocus", "--sync", question.id});
  RunOutput({"xdotool", "key", "Return"});
  ASSERT_EQ(clock.Wait(10000), 0) << "the program did not end";
  EXPECT_EQ(fs::file_size(data), sizeof(ReminderRecord));
  auto keys = ProfileKeys(fs::path(dir.path()) / "C" / "WINDOWS" / "ZENTRAVE.INI");
  EXPECT_FALSE(keys["MainWndT"].empty()) << "the settings were not saved";
  unsetenv("ZT_DRIVE_C");
}

}  // namespace
