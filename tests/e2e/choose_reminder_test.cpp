// The choose-reminder dialog in the running clock program: the right
// button on the strip opens it with the reminders of the reminder file
// earliest first, and Cancel closes it.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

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

constexpr char kCaption[] = "Choose reminder to edit";
constexpr uint32_t kHighlight = 0x000080;  // the selected row
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr int kRowHeight = 14;

ReminderRecord Record(WORD day, int hour, BYTE frequency, const char* text) {
  ReminderRecord r{};
  r.date = day;
  r.time = static_cast<WORD>(hour * 60);
  r.frequency = frequency;
  std::strcpy(r.text, text);
  return r;
}

// The first pixel of the highlight colour on a row of the picture right
// of the window's frame, if the row holds at least 200 of them; else -1.
int HighlightStart(const zt::test::Screenshot& shot, int y) {
  int first = -1, count = 0;
  for (int x = 7; x < shot.width; ++x) {
    if ((shot.At(x, y) & 0xFFFFFF) != kHighlight) continue;
    if (first < 0) first = x;
    ++count;
  }
  return count >= 200 ? first : -1;
}

// The top-left corner of the selected row: the band of rows full of the
// highlight colour that is as tall as a row above its bottom line (the
// caption is taller, the frame's edge thinner).
bool FindSelectedRow(const zt::test::Screenshot& shot, int& left, int& top) {
  int bandLeft = 0, bandTop = -1;
  for (int y = 0; y <= shot.height; ++y) {
    const int start = y < shot.height ? HighlightStart(shot, y) : -1;
    if (start >= 0) {
      if (bandTop < 0) bandTop = y, bandLeft = start;
      bandLeft = std::min(bandLeft, start);
      continue;
    }
    if (bandTop >= 0 && y - bandTop == kRowHeight - 1) {
      left = bandLeft;
      top = bandTop;
      return true;
    }
    bandTop = -1;
  }
  return false;
}

TEST(ClockProgram, RightButtonListsTheRemindersEarliestFirstAndCancelCloses) {
  const ClockStartsAt start("2027-03-10 10:00");
  zt::test::TempDir dir;
  zt::test::XvfbServer server(kScreenWidth, kScreenHeight);
  ASSERT_TRUE(server.running());
  const fs::path program = InstallProgram(fs::path(dir.path()) / "C", kReturningUser);
  // The later reminder first in the file; the earlier one repeats daily,
  // so its row carries the round mark.
  const ReminderRecord records[] = {
      Record(DayNumberFromDate(2027, 3, 12), 9, Once, "Later, once"),
      Record(DayNumberFromDate(2027, 3, 11), 8, Daily, "Earlier, daily"),
  };
  std::ofstream(program.parent_path() / "ZENTRAVE.DAT", std::ios::binary)
      .write(reinterpret_cast<const char*>(records), sizeof records);

  Child clock({program.string()});
  ASSERT_TRUE(WaitUntilShown("Zentraver"));
  const auto strip = WindowInfo("Zentraver");
  const int x = Number(strip, "Absolute upper-left X") + Number(strip, "Width") / 2;
  const int y = Number(strip, "Absolute upper-left Y") + Number(strip, "Height") / 2;
  RunOutput({"xdotool", "mousemove", std::to_string(x), std::to_string(y), "click", "3"});
  ASSERT_TRUE(WaitUntilShown(kCaption)) << "no dialog after the right button";

  // Painted once the selected row shows.
  zt::test::Screenshot shot;
  int left = -1, top = -1;
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (std::chrono::steady_clock::now() < giveUp) {
    shot = zt::test::TakeScreenshot({"--title", kCaption});
    if (FindSelectedRow(shot, left, top)) break;
    left = top = -1;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  ASSERT_GE(left, 0) << "no selected row in the list";
  // The centres of the marks: white on the selected first row (the daily
  // reminder), nothing but the window colour on the second (once).
  EXPECT_EQ(shot.At(left + 4, top + 5) & 0xFFFFFF, kWhite)
      << "the first row is the earlier, daily one";
  EXPECT_EQ(shot.At(left + 4, top + kRowHeight + 5) & 0xFFFFFF, kWhite)
      << "the second row has no mark";
  EXPECT_EQ(shot.At(left + 30, top + kRowHeight + 2) & 0xFFFFFF, kWhite)
      << "the second row is not selected";

  // Cancel: the middle one of the buttons along the bottom.
  const auto dialog = WindowInfo(kCaption);
  const int cancelX = Number(dialog, "Absolute upper-left X") + Number(dialog, "Width") / 2;
  const int cancelY = Number(dialog, "Absolute upper-left Y") + Number(dialog, "Height") - 16;
  RunOutput(
      {"xdotool", "mousemove", std::to_string(cancelX), std::to_string(cancelY), "click", "1"});
  bool closed = false;
  for (int i = 0; i < 200 && !closed; ++i) {
    closed = WindowInfo(kCaption).empty();
    if (!closed) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  EXPECT_TRUE(closed) << "Cancel did not close the dialog";
  EXPECT_TRUE(WaitUntilShown("Zentraver"));
  clock.Signal(SIGTERM);
  clock.Wait(5000);
  unsetenv("ZT_DRIVE_C");
}

}  // namespace
