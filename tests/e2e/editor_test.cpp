// The reminder editor in the running clock program on a display of its
// own: a double-click on an empty spot of the strip opens it above the
// strip; the time set with its arrow buttons, a text and a location typed,
// Enter: the reminder is in ZENTRAVE.DAT and its symbol on the strip.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <csignal>
#include <filesystem>
#include <fstream>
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

constexpr char kCaption[] = "Create new reminder";

void Keys(const std::string& key, int times) {
  std::vector<std::string> command = {"xdotool", "key", "--delay", "30"};
  for (int i = 0; i < times; ++i) command.push_back(key);
  RunOutput(command);
}

void Type(const std::string& text) {
  RunOutput({"xdotool", "type", "--delay", "30", text});
}

std::vector<ReminderRecord> Records(const fs::path& file) {
  std::vector<ReminderRecord> records;
  std::ifstream in(file, std::ios::binary);
  ReminderRecord r;
  while (in.read(reinterpret_cast<char*>(&r), sizeof r)) records.push_back(r);
  return records;
}

TEST(ClockProgram, DoubleClickOnTheStripCreatesAReminderInTheEditor) {
  const ClockStartsAt start("2027-03-10 10:00");
  zt::test::TempDir dir;
  zt::test::XvfbServer server(kScreenWidth, kScreenHeight);
  ASSERT_TRUE(server.running());
  const fs::path program = InstallProgram(fs::path(dir.path()) / "C",
                                          "[Zentraver]\nLastVersionRun=1\nDisplayFirstTimeMsg=0\n"
                                          "StartHour=0\nEndHour=24\nGranularity=5\n");
  const fs::path data = program.parent_path() / "ZENTRAVE.DAT";
  std::ofstream(data, std::ios::binary).flush();  // no reminders yet

  Child clock({program.string()});
  ASSERT_TRUE(WaitUntilShown("Zentraver"));
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_EQ(SymbolX(), -1) << "a symbol before any reminder";

  // A double-click on the strip at about 6:00.
  RunOutput({"xdotool", "mousemove", "200", std::to_string(kSymbolY), "click", "--repeat", "2",
             "--delay", "60", "1"});
  ASSERT_TRUE(WaitUntilShown(kCaption)) << "no editor after the double-click";
  const auto editor = WindowInfo(kCaption);
  EXPECT_EQ(Number(editor, "Absolute upper-left Y") + Number(editor, "Height"), kStripTop - 2)
      << "the editor stands two pixels above the strip";
  const zt::test::Screenshot shot = zt::test::TakeScreenshot({"--title", kCaption});
  ASSERT_FALSE(shot.pixels.empty());
  EXPECT_EQ(shot.width, Number(editor, "Width"));
  // Drawn: the active caption's blue and the button face of its body.
  int caption = 0, face = 0;
  for (uint32_t p : shot.pixels) {
    caption += p == 0x000080u;
    face += p == 0xC0C0C0u;
  }
  EXPECT_GT(caption, shot.width * 10);
  EXPECT_GT(face, static_cast<int>(shot.pixels.size()) / 3);

  // The focus starts in the text. Back to the time's -60 button, down to
  // 0:00 (the time stops there), +G six times, +60 fourteen times: 14:30.
  Type("Dentist");
  Keys("shift+Tab", 8);
  Keys("space", 24);
  Keys("Tab", 2);
  Keys("space", 6);
  Keys("Tab", 1);
  Keys("space", 14);
  // On past the date's buttons and the text to the location; Enter there
  // is the default button, OK.
  Keys("Tab", 6);
  Type("Room 4");
  Keys("Return", 1);

  ASSERT_TRUE(Eventually([&] { return Records(data).size() == 1; }, 20000))
      << "ZENTRAVE.DAT not written";
  const ReminderRecord r = Records(data).front();
  EXPECT_EQ(r.date, DayNumberFromDate(2027, 3, 10));
  EXPECT_EQ(r.time, 14 * 60 + 30);
  EXPECT_STREQ(r.text, "Dentist");
  EXPECT_STREQ(r.location, "Room 4");
  EXPECT_EQ(r.frequency, Once);
  EXPECT_TRUE(WindowInfo(kCaption).empty()) << "the editor is still open";

  // The symbol of 14:30 on a ruler of the whole day, a little beyond the
  // ruler's middle.
  int x = -1;
  EXPECT_TRUE(Eventually([&] { return (x = SymbolX()) != -1; }, 20000)) << "no symbol on the strip";
  EXPECT_NEAR(x, 5 + (kScreenWidth - 10) * 870 / 1440, 40);

  clock.Signal(SIGTERM);
  clock.Wait(5000);
  unsetenv("ZT_DRIVE_C");
}

}  // namespace
