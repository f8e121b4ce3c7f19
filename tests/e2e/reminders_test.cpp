// Reminders in the running clock program on a display of its own: one that
// falls due plays its alarm and pops up on top while the keyboard stays
// with the window the user was typing in, and OK ends it for good; one
// held with the mouse follows the pointer in steps of the granularity.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "data/date_picture.h"
#include "data/datetext.h"
#include "data/daynumber.h"
#include "data/reminders.h"
#include "e2e_support.h"
#include "child_program.h"
#include "screenshot.h"
#include "temp_dir.h"
#include "xvfb.h"

namespace fs = std::filesystem;
using zt::test::Child;
using zt::test::RunOutput;

namespace {

using namespace zt::e2e;

// A short mono 16-bit wave file.
void WriteWave(const fs::path& path) {
  const uint32_t rate = 8000, samples = 800, bytes = samples * 2;
  std::ofstream out(path, std::ios::binary);
  auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  out.write("RIFF", 4);
  u32(36 + bytes);
  out.write("WAVEfmt ", 8);
  u32(16);
  u16(1);
  u16(1);
  u32(rate);
  u32(rate * 2);
  u16(2);
  u16(16);
  out.write("data", 4);
  u32(bytes);
  for (uint32_t i = 0; i < samples; ++i) u16(static_cast<uint16_t>((i % 20) < 10 ? 8000 : -8000));
}

struct Minute {
  WORD day;
  int hour, minute;
};

// The day the programs' clock is on in these tests.
WORD TestDay() {
  return DayNumberFromDate(2027, 3, 10);
}

void WriteReminder(const fs::path& file, const Minute& when, const char* text) {
  ReminderRecord r{};
  r.date = when.day;
  r.time = static_cast<WORD>(when.hour * 60 + when.minute);
  r.frequency = Once;
  r.flags = SoundAlarm;
  std::strcpy(r.text, text);
  std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(&r), sizeof r);
}

std::string FocusedWindowName() {
  std::string name = RunOutput({"sh", "-c", "xdotool getwindowfocus getwindowname 2>/dev/null"});
  while (!name.empty() && name.back() == '\n') name.pop_back();
  return name;
}

TEST(ClockProgram, ADueReminderSoundsAndPopsUpWithoutTakingTheKeyboard) {
  // Due 30 seconds after the program starts, so that it is up and the
  // user typing before.
  const ClockStartsAt start("2027-03-10 10:00:30");
  const Minute due{TestDay(), 10, 1};
  zt::test::TempDir dir;
  zt::test::XvfbServer server(kScreenWidth, kScreenHeight);
  ASSERT_TRUE(server.running());
  const fs::path drive = fs::path(dir.path()) / "C";
  const fs::path program = InstallProgram(
      drive, "[Zentraver]\nLastVersionRun=1\nDisplayFirstTimeMsg=0\nAlarm=C:\\ZT\\ALARM.WAV\n");
  const fs::path programDir = program.parent_path();
  WriteWave(programDir / "ALARM.WAV");
  const fs::path played = fs::path(dir.path()) / "played.raw";
  const std::string pcm = "file:FILE=" + played.string() + ",FORMAT=raw";
  setenv("ZT_ALSA_PCM", pcm.c_str(), 1);

  WriteReminder(programDir / "ZENTRAVE.DAT", due, "Call the dentist");
  char caption[128] = "";
  AppendTimeText(caption, due.hour, due.minute);
  std::strcat(caption, " ");
  AppendDateText(caption, due.day);

  Child clock({program.string()});
  ASSERT_TRUE(WaitUntilShown("Zentraver"));
  // The user goes on typing in another program's window.
  Child typing({"xmessage", "-geometry", "300x80+100+100", "typing here"});
  ASSERT_TRUE(WaitUntilShown("xmessage"));
  RunOutput({"sh", "-c", "xdotool windowfocus --sync $(xdotool search --name '^xmessage$')"});
  ASSERT_EQ(FocusedWindowName(), "xmessage");
  ASSERT_TRUE(WindowInfo(caption).empty()) << "the alert came before its time";

  bool shown = false;
  for (int i = 0; i < 1000 && !shown; ++i) {  // up to 100 s
    shown = WindowInfo(caption)["Map State"] == "IsViewable";
    if (!shown) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  ASSERT_TRUE(shown) << "no alert popup titled " << caption;
  EXPECT_EQ(StackedTitles().front(), caption) << "the alert is on top";
  EXPECT_EQ(FocusedWindowName(), "xmessage") << "the keyboard stays where the user was typing";
  bool sounded = false;
  for (int i = 0; i < 100 && !sounded; ++i) {
    sounded = fs::exists(played) && fs::file_size(played) > 0;
    if (!sounded) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  EXPECT_TRUE(sounded) << "the alarm sound did not play";

  // OK is the popup's default button, centred in its bottom row.
  const auto popup = WindowInfo(caption);
  const int x = Number(popup, "Absolute upper-left X") + Number(popup, "Width") / 2;
  const int y = Number(popup, "Absolute upper-left Y") + Number(popup, "Height") - 12;
  RunOutput({"xdotool", "mousemove", std::to_string(x), std::to_string(y), "click", "1"});
  bool closed = false;
  for (int i = 0; i < 100 && !closed; ++i) {
    closed = WindowInfo(caption).empty();
    if (!closed) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  EXPECT_TRUE(closed) << "OK did not close the popup";
  // The one-off reminder is gone from the file (written once the popup's
  // loop has ended, which takes a while on a busy machine).
  const fs::path data = programDir / "ZENTRAVE.DAT";
  for (int i = 0; i < 200 && fs::file_size(data) != 0; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(fs::file_size(data), 0u);

  clock.Signal(SIGTERM);
  clock.Wait(5000);
  typing.Signal(SIGTERM);
  unsetenv("ZT_ALSA_PCM");
  unsetenv("ZT_DRIVE_C");
}

// Installed where the host path cannot be a DOS path (a name with a
// character DOS cannot spell, or a path of 128 characters and more), the
// program still finds its reminder file at start and saves it at the end.
TEST(ClockProgram, StartedFromAnOddDirectoryItLoadsAndSavesItsReminders) {
  zt::test::TempDir dir;
  zt::test::XvfbServer server(kScreenWidth, kScreenHeight);
  ASSERT_TRUE(server.running());
  const fs::path drive = fs::path(dir.path()) / "C";
  fs::create_directories(drive / "WINDOWS");
  std::ofstream(drive / "WINDOWS" / "ZENTRAVE.INI")
      << "[Zentraver]\nLastVersionRun=1\nDisplayFirstTimeMsg=0\n";
  setenv("ZT_DRIVE_C", drive.c_str(), 1);
  const fs::path odd[] = {"a:b",
                          "a|b",
                          "a\"b",
                          "a*b",
                          "a\\b",
                          "a\tb",
                          fs::path(std::string(70, 'x')) / std::string(70, 'y')};
  for (const fs::path& name : odd) {
    const fs::path programDir = fs::path(dir.path()) / name;
    fs::create_directories(programDir);
    const fs::path program = programDir / "ZENTRAVE.EXE";
    fs::copy_file(fs::path(zt::test::BinaryDir()) / "ZENTRAVE.EXE", program);
    std::ofstream(programDir / "ZENTRAVE.HLP") << "help";
    // One reminder far ahead, and the bytes of a partial record that a
    // save drops: the file comes back one record long only if it was read
    // and written.
    const fs::path data = programDir / "ZENTRAVE.DAT";
    WriteReminder(data, Minute{DayNumberFromDate(2090, 6, 1), 9, 30}, "Kept");
    std::ofstream(data, std::ios::binary | std::ios::app) << std::string(100, 'x');

    Child clock({program.string()});
    ASSERT_TRUE(WaitUntilShown("Zentraver")) << name;
    int status = -1;
    EXPECT_EQ(RunOutput({zt::test::BinaryDir() + "/send_installer_message"}, &status), "sent 0\n");
    ASSERT_EQ(clock.Wait(10000), 0) << name << ": did not save and end";
    ASSERT_EQ(fs::file_size(data), sizeof(ReminderRecord)) << name;
    ReminderRecord saved{};
    std::ifstream(data, std::ios::binary).read(reinterpret_cast<char*>(&saved), sizeof saved);
    EXPECT_STREQ(saved.text, "Kept") << name;
  }
  unsetenv("ZT_DRIVE_C");
}

// A program file whose own name DOS cannot spell cannot find the files
// beside it: it does not start, and a box titled with its name says why.
TEST(ClockProgram, AProgramFileDOSCannotNameSaysSoInsteadOfStarting) {
  zt::test::TempDir dir;
  zt::test::XvfbServer server(kScreenWidth, kScreenHeight);
  ASSERT_TRUE(server.running());
  const fs::path program = InstallProgram(fs::path(dir.path()) / "C", "");
  const fs::path odd = program.parent_path() / "ZEN|TRAVE.EXE";
  fs::rename(program, odd);
  Child clock({odd.string()});
  EXPECT_TRUE(WaitUntilShown("ZEN|TRAVE.EXE"));
  EXPECT_TRUE(WindowInfo("Zentraver").empty());
  clock.Signal(SIGTERM);
  clock.Wait(5000);
  unsetenv("ZT_DRIVE_C");
}

// Screen pixels as 0x00RRGGBB, from a screenshot of the whole screen.
std::vector<uint32_t> Screen(int& width) {
  zt::test::Screenshot shot = zt::test::TakeScreenshot();
  width = shot.width;
  return std::move(shot.pixels);
}

TEST(ClockProgram, HoldingASymbolDragsTheReminderInStepsOfTheGranularity) {
  // Half an hour ahead, with room on the day to drag it later.
  const ClockStartsAt start("2027-03-10 10:00");
  const Minute soon{TestDay(), 10, 30};
  zt::test::TempDir dir;
  zt::test::XvfbServer server(kScreenWidth, kScreenHeight);
  ASSERT_TRUE(server.running());
  const fs::path drive = fs::path(dir.path()) / "C";
  const fs::path program = InstallProgram(
      drive, "[Zentraver]\nLastVersionRun=1\nDisplayFirstTimeMsg=0\nStartHour=0\nEndHour=24\n");
  const fs::path data = program.parent_path() / "ZENTRAVE.DAT";
  WriteReminder(data, soon, "Drag me");
  const int before = soon.hour * 60 + soon.minute;

  Child clock({program.string()});
  ASSERT_TRUE(WaitUntilShown("Zentraver"));
  // The symbol: the red inside of its triangle on the strip. Shown is not
  // yet painted, so the screen is looked at until it appears (a loaded
  // machine may take a while).
  int symbolX = -1;
  const int y = kScreenHeight - 5;
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (symbolX < 0 && std::chrono::steady_clock::now() < giveUp) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    int width = 0;
    const std::vector<uint32_t> pixels = Screen(width);
    ASSERT_FALSE(pixels.empty());
    for (int x = 0; x < width && symbolX < 0; ++x)
      if ((pixels[static_cast<size_t>(y * width + x)] & 0xFFFFFF) == 0xFF0000u) symbolX = x + 1;
  }
  ASSERT_GE(symbolX, 0) << "no reminder symbol on the strip";

  // Hold it until the drag popup shows, drag it 40 pixels to the right,
  // let go.
  char date[32] = "";
  AppendDateText(date, soon.day);
  auto dragPopupShown = [&] {
    for (const std::string& title : StackedTitles())
      if (title.find(date) != std::string::npos) return true;
    return false;
  };
  RunOutput({"xdotool", "mousemove", std::to_string(symbolX), std::to_string(y), "mousedown", "1"});
  bool popup = false;
  for (int i = 0; i < 200 && !popup; ++i) {
    popup = dragPopupShown();
    if (!popup) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  ASSERT_TRUE(popup) << "no drag popup while the symbol is held";
  for (int dx = 10; dx <= 40; dx += 10) {
    RunOutput({"xdotool", "mousemove", std::to_string(symbolX + dx), std::to_string(y)});
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  RunOutput({"xdotool", "mouseup", "1"});

  // The drop saves the reminder at its new time.
  ReminderRecord moved{};
  for (int i = 0; i < 200; ++i) {
    std::ifstream(data, std::ios::binary).read(reinterpret_cast<char*>(&moved), sizeof moved);
    if (moved.time != before) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  EXPECT_GT(moved.time, before + 30);
  EXPECT_EQ(moved.time % 5, 0) << "Granularity is 5 minutes";
  EXPECT_STREQ(moved.text, "Drag me");
  clock.Signal(SIGTERM);
  clock.Wait(5000);
  unsetenv("ZT_DRIVE_C");
}

}  // namespace
