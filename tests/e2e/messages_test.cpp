// Other programs on the display flood the running clock. One sends it
// every message number with an address of its own as lParam: the clock
// follows none of them, stays up, keeps its time on the strip, answers a
// request for its title into the sender's buffer within the sender's size,
// and still ends properly on the installer's message. Another posts it
// large DDE command blocks without end: the clock keeps little of them.
// Others flood its window station with records, whole and damaged, while
// DDE partners die in the middle of their conversations with it.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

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

// The strip's pixels (the bottom 22 rows of the screen).
std::vector<uint32_t> Strip(const fs::path& dir) {
  const std::string shot = (dir / "strip.png").string();
  RunOutput({zt::test::BinaryDir() + "/zt_screenshot", shot});
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;
  if (!zt::test::ReadPng(shot, width, height, pixels) || height < 22) return {};
  return std::vector<uint32_t>(pixels.end() - static_cast<std::ptrdiff_t>(22 * width),
                               pixels.end());
}

#if defined(__SANITIZE_ADDRESS__)
// The address sanitizer keeps freed memory in quarantine: resident memory
// says nothing of what the program holds.
constexpr bool kResidentMemoryMeans = false;
#else
constexpr bool kResidentMemoryMeans = true;
#endif

// The resident memory of a process in KiB; -1 when it cannot be read.
long ResidentKib(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  return -1;
}

// The clock from a clean drive with an empty reminder file, on its strip.
fs::path Install(const zt::test::TempDir& dir, const std::string& settings) {
  const fs::path program = InstallProgram(fs::path(dir.path()) / "C", settings);
  std::ofstream(program.parent_path() / "ZENTRAVE.DAT");  // no reminders, and no box saying so
  return program;
}

TEST(ClockProgram, EveryMessageFromAnotherProgramLeavesItRunningAndTicking) {
  zt::test::TempDir dir;
  zt::test::XvfbServer server(kScreenWidth, kScreenHeight);
  ASSERT_TRUE(server.running());
  const fs::path program =
      Install(dir, "[Zentraver]\nLastVersionRun=1\nDisplayFirstTimeMsg=0\nTimeDisplay=1\n");
  Child clock({program.string()});
  ASSERT_TRUE(WaitUntilShown("Zentraver"));

  Child flood({zt::test::BinaryDir() + "/flood_clock"});
  EXPECT_NE(flood.WaitFor("flooded ", 600000), "") << "the flood did not finish";
  EXPECT_EQ(flood.WaitFor("title ", 10000), "title 9 Zentraver");
  EXPECT_EQ(flood.WaitFor("short ", 10000), "short 3 Zen 1") << "cut to the sender's size";
  EXPECT_EQ(flood.Wait(10000), 0);
  ASSERT_EQ(clock.Wait(0), -1) << "the clock ended";

  // Once the strip is still, its time changes again at the latest at the
  // next minute and its tick.
  std::vector<uint32_t> still = Strip(dir.path()), now;
  for (int i = 0; i < 20 && (now = Strip(dir.path())) != still; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    still = now;
  }
  ASSERT_FALSE(still.empty());
  bool changed = false;
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(90);
  while (!changed && std::chrono::steady_clock::now() < giveUp) {
    std::this_thread::sleep_for(std::chrono::seconds(1));
    changed = Strip(dir.path()) != still;
  }
  EXPECT_TRUE(changed) << "the strip stood still";

  int status = -1;
  EXPECT_EQ(RunOutput({zt::test::BinaryDir() + "/send_installer_message"}, &status), "sent 0\n");
  EXPECT_EQ(clock.Wait(10000), 0);
  unsetenv("ZT_DRIVE_C");
}

// 2,000 blocks of 128 KiB that are never acknowledged: before there was a
// bound, the clock kept every copy (some 256 MB).
TEST(ClockProgram, ADdeFloodLeavesTheClockLittleOfIt) {
  zt::test::TempDir dir;
  zt::test::XvfbServer server(kScreenWidth, kScreenHeight);
  ASSERT_TRUE(server.running());
  const fs::path program = Install(dir, kReturningUser);
  Child clock({program.string()});
  ASSERT_TRUE(WaitUntilShown("Zentraver"));
  const long before = ResidentKib(clock.pid());
  ASSERT_GT(before, 0);

  Child flood({zt::test::BinaryDir() + "/flood_clock", "dde", "2000", "131072"});
  EXPECT_EQ(flood.WaitFor("posted ", 300000), "posted 2000");
  EXPECT_EQ(flood.WaitFor("answered ", 300000), "answered Zentraver");
  EXPECT_EQ(flood.Wait(10000), 0);
  // What the flood passed through may take a moment to go back.
  long after = ResidentKib(clock.pid());
  for (int i = 0; i < 50 && kResidentMemoryMeans && after - before >= 32 * 1024; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    after = ResidentKib(clock.pid());
  }
  if (kResidentMemoryMeans) {
    EXPECT_LT(after - before, 32 * 1024) << "KiB kept: " << after - before;
  }

  int status = -1;
  EXPECT_EQ(RunOutput({zt::test::BinaryDir() + "/send_installer_message"}, &status), "sent 0\n");
  EXPECT_EQ(clock.Wait(10000), 0);
  unsetenv("ZT_DRIVE_C");
}

// 10,000 records a second for 20 s, half through the interface and half
// written raw into the inbox, whole and damaged in turn, from 3 s before
// the minute on; two DDE partners killed in the middle of a conversation.
// Before one read of the inbox covered every change already queued, the
// clock read the inbox once per record, fell ever further behind, did not
// tick until the flood was over and kept some 37 MB of it.
TEST(ClockProgram, AStationFloodAndDdePartnersThatDieLeaveItRunningAndTicking) {
  zt::test::TempDir dir;
  zt::test::XvfbServer server(kScreenWidth, kScreenHeight);
  ASSERT_TRUE(server.running());
  const fs::path program =
      Install(dir, "[Zentraver]\nLastVersionRun=1\nDisplayFirstTimeMsg=0\nTimeDisplay=1\n");
  // The minute turns some ten seconds after the start, well inside the
  // flood's 30 seconds even on a loaded machine.
  ClockStartsAt start("2027-03-10 10:00:50");
  Child clock({program.string()});
  ASSERT_TRUE(WaitUntilShown("Zentraver"));
  const auto minute = std::chrono::steady_clock::now() + std::chrono::seconds(9);
  std::this_thread::sleep_for(std::chrono::seconds(2));
  const std::vector<uint32_t> before = Strip(dir.path());
  ASSERT_FALSE(before.empty());
  const long idle = ResidentKib(clock.pid());
  ASSERT_GT(idle, 0);

  const std::string bin = zt::test::BinaryDir();
  Child posts({bin + "/flood_clock", "post", "5000", "30"});
  Child raw({bin + "/zt_station_raw", "Zentraver", "flood", "5000", "30"});
  for (const char* stage : {"acked", "executed"}) {
    int status = 0;
    EXPECT_EQ(RunOutput({bin + "/flood_clock", "ddedie", stage}, &status),
              std::string(stage) + "\n");
  }

  bool turned = false;
  while (!turned && std::chrono::steady_clock::now() < minute + std::chrono::seconds(60)) {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    turned = Strip(dir.path()) != before;
  }
  EXPECT_TRUE(turned) << "the strip stood still";
  EXPECT_EQ(posts.Wait(0), -1) << "the strip turned only once the flood was over";
  EXPECT_NE(raw.WaitFor("wrote ", 120000), "");
  EXPECT_NE(posts.WaitFor("posted ", 120000), "");
  EXPECT_EQ(posts.WaitFor("answered ", 120000), "answered Zentraver");
  EXPECT_EQ(posts.Wait(10000), 0);
  EXPECT_EQ(raw.Wait(10000), 0);
  ASSERT_EQ(clock.Wait(0), -1) << "the clock ended";

  long after = ResidentKib(clock.pid());
  for (int i = 0; i < 50 && kResidentMemoryMeans && after - idle >= 8 * 1024; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    after = ResidentKib(clock.pid());
  }
  if (kResidentMemoryMeans) {
    EXPECT_LT(after - idle, 8 * 1024) << "KiB kept: " << after - idle;
  }

  int status = -1;
  EXPECT_EQ(RunOutput({bin + "/send_installer_message"}, &status), "sent 0\n");
  EXPECT_EQ(clock.Wait(10000), 0);
  unsetenv("ZT_DRIVE_C");
}

}  // namespace
