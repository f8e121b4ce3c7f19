// The display goes away while the clock shows one of its windows: the
// first-time dialog, the main dialog, the reminder editor, an alert popup,
// a drag popup, or nothing but the strip. Every time the program ends on
// its own, without a crash, with its settings saved and its reminders as
// they were.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <string>
#include <thread>

#include "child_program.h"
#include "data/daynumber.h"
#include "data/reminders.h"
#include "e2e_support.h"
#include "temp_dir.h"
#include "xvfb.h"

namespace fs = std::filesystem;
using zt::test::Child;
using zt::test::RunOutput;

namespace {

using namespace zt::e2e;

void WriteReminderAt(const fs::path& file, int hour, int minute, const char* text) {
  ReminderRecord r{};
  r.date = DayNumberFromDate(2027, 3, 10);
  r.time = static_cast<WORD>(hour * 60 + minute);
  r.frequency = Once;
  std::strcpy(r.text, text);
  std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(&r), sizeof r);
}

enum Data { kNoFile, kEmptyFile, kOneReminder };

struct LostCase {
  const char* name;
  const char* startTime;
  const char* settings;  // ZENTRAVE.INI; "" for a first start
  Data data;
  int reminderHour;  // of the one reminder
  int reminderMinute;
  // Brings up the window the display is lost under; "" or what failed.
  std::function<std::string()> open;
};

void PrintTo(const LostCase& c, std::ostream* out) {
  *out << c.name;
}

// Waits until a window more than `before` is on the screen.
std::string AnotherWindowShows(int before, const char* what) {
  return Eventually([&] { return VisibleWindows() > before; }, 20000) ? ""
                                                                      : std::string("no ") + what;
}

std::string Nothing() {
  return "";
}

std::string MissingFileQuestion() {
  return AnotherWindowShows(1, "question about the missing reminder file");
}

std::string FirstTimeDialog() {
  return AnotherWindowShows(1, "first-time dialog");
}

std::string MainDialog() {
  const int before = VisibleWindows();
  RunOutput({"xdotool", "mousemove", "300", std::to_string(kSymbolY), "mousedown", "1"});
  std::string failed = AnotherWindowShows(before, "main dialog");
  RunOutput({"xdotool", "mouseup", "1"});
  return failed;
}

std::string Editor() {
  const int before = VisibleWindows();
  RunOutput({"xdotool", "mousemove", "200", std::to_string(kSymbolY), "click", "--repeat", "2",
             "--delay", "60", "1"});
  return AnotherWindowShows(before, "editor");
}

std::string AlertPopup() {
  return AnotherWindowShows(VisibleWindows(), "alert popup");
}

// Holds the symbol until its drag popup shows, and keeps holding.
std::string DragPopup() {
  int x = -1;
  if (!Eventually([&] { return (x = SymbolX()) != -1; }, 20000)) return "no symbol";
  const int before = VisibleWindows();
  RunOutput(
      {"xdotool", "mousemove", std::to_string(x + 1), std::to_string(kSymbolY), "mousedown", "1"});
  std::string failed = AnotherWindowShows(before, "drag popup");
  if (failed.empty())
    RunOutput({"xdotool", "mousemove", std::to_string(x + 30), std::to_string(kSymbolY)});
  return failed;
}

constexpr char kWholeDay[] =
    "[Zentraver]\nLastVersionRun=1\nDisplayFirstTimeMsg=0\nStartHour=0\nEndHour=24\n";

const LostCase kCases[] = {
    {"Strip", "2027-03-10 10:00", kWholeDay, kEmptyFile, 0, 0, Nothing},
    // The question whether to go on without the missing reminder file.
    {"MissingFileQuestion", "2027-03-10 10:00", kWholeDay, kNoFile, 0, 0, MissingFileQuestion},
    {"FirstTimeDialog", "2027-03-10 10:00", "", kNoFile, 0, 0, FirstTimeDialog},
    {"MainDialog", "2027-03-10 10:00", kWholeDay, kEmptyFile, 0, 0, MainDialog},
    {"Editor", "2027-03-10 10:00", kWholeDay, kEmptyFile, 0, 0, Editor},
    // Due a few seconds after the start, once the strip is up.
    {"AlertPopup", "2027-03-10 10:00:55", kWholeDay, kOneReminder, 10, 1, AlertPopup},
    {"DragPopup", "2027-03-10 10:00", kWholeDay, kOneReminder, 10, 30, DragPopup},
};

class DisplayLost : public ::testing::TestWithParam<LostCase> {
 protected:
  void TearDown() override { unsetenv("ZT_DRIVE_C"); }
};

TEST_P(DisplayLost, TheClockSavesAndEnds) {
  const LostCase& c = GetParam();
  const ClockStartsAt start(c.startTime);
  zt::test::TempDir dir;
  zt::test::XvfbServer server(kScreenWidth, kScreenHeight);
  ASSERT_TRUE(server.running());
  const fs::path drive = fs::path(dir.path()) / "C";
  const fs::path program = InstallProgram(drive, c.settings);
  const fs::path data = program.parent_path() / "ZENTRAVE.DAT";
  if (c.data == kEmptyFile) std::ofstream(data, std::ios::binary).flush();
  if (c.data == kOneReminder) WriteReminderAt(data, c.reminderHour, c.reminderMinute, "Kept");
  const fs::path settings = drive / "WINDOWS" / "ZENTRAVE.INI";

  Child clock({program.string()});
  ASSERT_TRUE(WaitUntilShown("Zentraver"));
  const std::string failed = c.open();
  ASSERT_EQ(failed, "");
  std::this_thread::sleep_for(std::chrono::milliseconds(200));

  server.Kill();
  const int status = clock.Wait(10000);
  ASSERT_NE(status, -1) << "the clock did not end";
  EXPECT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  // Saved at the end: the settings file holds the keys it did not have.
  EXPECT_FALSE(ProfileKeys(settings)["MainWndT"].empty()) << "the settings were not saved";
  if (c.data == kOneReminder) {
    ASSERT_EQ(fs::file_size(data), sizeof(ReminderRecord)) << "the reminder was lost";
    ReminderRecord r{};
    std::ifstream(data, std::ios::binary).read(reinterpret_cast<char*>(&r), sizeof r);
    EXPECT_STREQ(r.text, "Kept");
  }
}

INSTANTIATE_TEST_SUITE_P(Windows, DisplayLost, ::testing::ValuesIn(kCases),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
