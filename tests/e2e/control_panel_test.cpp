// The Control Panel with the clock on a display of their own: International
// OK changes WIN.INI and the running clock's date text at once; a second
// start raises the open applet; a first start writes [intl] from the
// user's locale.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

#include "child_program.h"
#include "e2e_support.h"
#include "host_files.h"
#include "host_locale.h"
#include "data/reminders.h"
#include "data/daynumber.h"
#include "png_reader.h"
#include "screenshot.h"
#include "temp_dir.h"

namespace fs = std::filesystem;
using zt::test::Child;
using zt::test::RunOutput;

namespace {

using namespace zt::e2e;

// Runs the Control Panel and the clock as separate processes on a private X display and checks
// that they agree on the [intl] settings. Each test lays out a fresh drive in a temporary
// directory, starts the programs on it, drives them with xdotool, and reads the outcome from
// WIN.INI, the window list or screenshots. The processes react in their own time, so most outcomes
// are polled for with a time limit. The copy needs the WINDOWS directory to exist already.
fs::path InstallControlPanel(const fs::path& drive) {
  const fs::path target = drive / "WINDOWS" / "CONTROL.EXE";
  fs::copy_file(fs::path(zt::test::BinaryDir()) / "CONTROL.EXE", target);
  return target;
}

// The columns of the strip that hold the blue date text, from the left
// end of the text to its right end; {-1, -1} without any.
std::pair<int, int> DateTextColumns(const fs::path& shot) {
  int status = -1;
  RunOutput({zt::test::BinaryDir() + "/zt_screenshot", shot.string()}, &status);
  int w = 0, h = 0;
  std::vector<uint32_t> pixels;
  // A failed screenshot looks the same as a strip without text, so callers that poll simply try
  // again.
  if (status != 0 || !zt::test::ReadPng(shot.string(), w, h, pixels)) return {-1, -1};
  std::pair<int, int> columns{-1, -1};
  // Columns run left to right, so the first blue pixel found fixes the left end and the last one
  // found leaves the right end.
  for (int x = 0; x < w; ++x) {
    for (int y = h - 22; y < h; ++y) {
      if ((pixels[static_cast<size_t>(y * w + x)] & 0xFFFFFF) != 0x0000FFu) continue;
      if (columns.first < 0) columns.first = x;
      columns.second = x;
    }
  }
  return columns;
}

// The value of the first line in the [intl] section that starts with the key and "=", so a longer
// key with the same beginning doesn't match. Section and key are compared with case. A missing
// file, section or key gives "(none)", which stays distinct from a key with an empty value.
std::string IntlValue(const fs::path& winIni, const std::string& key) {
  std::ifstream in(winIni);
  bool inIntl = false;
  for (std::string line; std::getline(in, line);) {
    // getline leaves the carriage return of a CRLF line, which would spoil both the section test
    // and the returned value.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty() && line[0] == '[') inIntl = line == "[intl]";
    else if (inIntl && line.rfind(key + "=", 0) == 0) return line.substr(key.size() + 1);
  }
  return "(none)";
}

// The keys go to whichever window has the keyboard focus, so the caller must set that first.
void Keys(std::initializer_list<const char*> keys) {
  std::vector<std::string> argv{"xdotool", "key", "--delay", "30"};
  for (const char* k : keys) argv.emplace_back(k);
  RunOutput(argv);
}

// Runs the International applet, types `picture` over its long-date
// picture (the third Tab selects that field's text) and presses OK; the
// applet's wait status, or -2 when its window did not show.
int SetLongDatePicture(const fs::path& control, const std::string& picture) {
  Child applet({control.string(), "main.cpl", "international"});
  if (!WaitUntilShown("International")) return -2;
  RunOutput({"xdotool", "search", "--name", "^International$", "windowfocus", "--sync"});
  Keys({"Tab", "Tab", "Tab"});
  RunOutput({"xdotool", "type", "--delay", "30", picture});
  Keys({"Return"});
  // Waiting for the applet to end lets callers read WIN.INI straight afterwards.
  return applet.Wait(10000);
}

TEST(ControlPanel, InternationalOkReformatsTheRunningClocksDate) {
  const ClockStartsAt start("2026-12-24 10:00");
  zt::test::TempDir dir;
  zt::test::XvfbServer server(kScreenWidth, kScreenHeight);
  ASSERT_TRUE(server.running());
  const fs::path drive = fs::path(dir.path()) / "C";
  const fs::path program = InstallProgram(drive, kReturningUser);
  zt::test::WriteHostFile(drive / "ZT" / "ZENTRAVE.DAT", "");
  const fs::path control = InstallControlPanel(drive);

  Child clock({program.string()});
  ASSERT_TRUE(WaitUntilShown("Zentraver"));
  std::pair<int, int> before;
  // The window can be shown before its date is drawn, so the first blue pixels are waited for.
  ASSERT_TRUE(Eventually([&] {
    before = DateTextColumns(fs::path(dir.path()) / "before.png");
    return before.first >= 0;
  }));

  EXPECT_EQ(SetLongDatePicture(control, "dd.MM.yyyy"), 0);
  EXPECT_EQ(IntlValue(drive / "WINDOWS" / "WIN.INI", "sLongDate"), "dd.MM.yyyy");
  EXPECT_EQ(IntlValue(drive / "WINDOWS" / "WIN.INI", "iTime"), "0");

  // "24/12/26" became "24.12.2026": the text reaches further left.
  std::pair<int, int> after;
  EXPECT_TRUE(Eventually(
      [&] {
        after = DateTextColumns(fs::path(dir.path()) / "after.png");
        // The text grows leftwards from the right end of the strip; with a left end at 950 before,
        // it must now start below 942. The test for >= 0 is needed because a failed screenshot
        // gives -1, which would otherwise pass as further left.
        return after.first >= 0 && after.first < before.first - 8;
      },
      5000))
      << before.first << " " << after.first;
  unsetenv("ZT_DRIVE_C");
}

TEST(ControlPanel, AnOpenChooseReminderDialogTakesTheNewFormatAtOnce) {
  const ClockStartsAt start("2026-12-24 10:00");
  zt::test::TempDir dir;
  zt::test::XvfbServer server(kScreenWidth, kScreenHeight);
  ASSERT_TRUE(server.running());
  const fs::path drive = fs::path(dir.path()) / "C";
  const fs::path program = InstallProgram(drive, kReturningUser);
  // Zeroed first, so the fields not set below are 0.
  ReminderRecord record{};
  record.date = DayNumberFromDate(2026, 12, 28);
  record.time = 9 * 60;
  std::strcpy(record.text, "Dentist");
  std::ofstream(program.parent_path() / "ZENTRAVE.DAT", std::ios::binary)
      .write(reinterpret_cast<const char*>(&record), sizeof record);
  const fs::path control = InstallControlPanel(drive);

  Child clock({program.string()});
  ASSERT_TRUE(WaitUntilShown("Zentraver"));
  const auto strip = WindowInfo("Zentraver");
  const int x = Number(strip, "Absolute upper-left X") + Number(strip, "Width") / 2;
  const int y = Number(strip, "Absolute upper-left Y") + Number(strip, "Height") / 2;
  RunOutput({"xdotool", "mousemove", std::to_string(x), std::to_string(y), "click", "3"});
  const char* const kChoose = "Choose reminder to edit";
  ASSERT_TRUE(WaitUntilShown(kChoose));
  // Time to finish painting: a half-drawn first picture would differ from any later one, whatever
  // the date format.
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  const auto before = zt::test::TakeScreenshot({"--title", kChoose});
  ASSERT_FALSE(before.pixels.empty());

  EXPECT_EQ(SetLongDatePicture(control, "dddd, MMMM dd, yyyy"), 0);
  // Active again, as in the first picture.
  const auto dialog = WindowInfo(kChoose);
  // A click on the caption takes the activation back after the applet had it; an inactive caption
  // could alone make the pictures differ.
  RunOutput({"xdotool", "mousemove", std::to_string(Number(dialog, "Absolute upper-left X") + 40),
             std::to_string(Number(dialog, "Absolute upper-left Y") + 8), "click", "1"});
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  // The row's date is now "Monday, December 28, 2026": the list is drawn anew.
  EXPECT_TRUE(Eventually(
      [&] {
        const auto after = zt::test::TakeScreenshot({"--title", kChoose});
        return !after.pixels.empty() && after.pixels != before.pixels;
      },
      5000));
  unsetenv("ZT_DRIVE_C");
}

TEST(ControlPanel, ASecondStartRaisesTheOpenApplet) {
  zt::test::TempDir dir;
  zt::test::XvfbServer server(kScreenWidth, kScreenHeight);
  ASSERT_TRUE(server.running());
  const fs::path drive = fs::path(dir.path()) / "C";
  // No clock is installed here, so the test makes the directory and sets the drive variable
  // itself, before any program starts.
  fs::create_directories(drive / "WINDOWS");
  setenv("ZT_DRIVE_C", drive.c_str(), 1);
  const fs::path control = InstallControlPanel(drive);

  Child first({control.string(), "main.cpl", "date/time"});
  ASSERT_TRUE(WaitUntilShown("Date & Time"));
  // The panel is opened over the applet and checked to be in front; otherwise the applet could be
  // on top without having been raised.
  Child panel({control.string()});
  ASSERT_TRUE(WaitUntilShown("Control Panel"));
  ASSERT_EQ(StackedTitles().front(), "Control Panel");
  Child second({control.string(), "main.cpl", "date/time"});
  EXPECT_EQ(second.Wait(10000), 0);
  EXPECT_TRUE(Eventually([] { return StackedTitles().front() == "Date & Time"; }, 5000));
  const auto titles = StackedTitles();
  EXPECT_EQ(std::count(titles.begin(), titles.end(), "Date & Time"), 1);
  unsetenv("ZT_DRIVE_C");
}

TEST(ControlPanel, TheFirstStartWritesIntlFromTheUsersLocale) {
  zt::test::GeneratedLocale german("de_DE");
  // The locale has to be built from the system's sources, so a machine without them skips the test
  // instead of failing it.
  if (!german.made()) GTEST_SKIP() << "no locale sources to make de_DE from";
  const ClockStartsAt start("2026-12-24 10:00");
  zt::test::TempDir dir;
  zt::test::XvfbServer server(kScreenWidth, kScreenHeight);
  ASSERT_TRUE(server.running());
  const fs::path drive = fs::path(dir.path()) / "C";
  const fs::path program = InstallProgram(drive, kReturningUser);
  zt::test::WriteHostFile(drive / "ZT" / "ZENTRAVE.DAT", "");
  Child clock({program.string()});
  ASSERT_TRUE(WaitUntilShown("Zentraver"));
  const fs::path winIni = drive / "WINDOWS" / "WIN.INI";
  // Only the clock runs here, so these values come from its start and not from an applet. The long
  // date is polled for; the others are read once after it.
  EXPECT_TRUE(Eventually([&] { return IntlValue(winIni, "sLongDate") == "dd.MM.yyyy"; }, 5000));
  EXPECT_EQ(IntlValue(winIni, "iDate"), "1");
  EXPECT_EQ(IntlValue(winIni, "sDate"), ".");
  EXPECT_EQ(IntlValue(winIni, "iTime"), "1");
  unsetenv("ZT_DRIVE_C");
}

}  // namespace
