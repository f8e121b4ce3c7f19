// SIGTERM, SIGINT and SIGHUP at random moments while the running clock is
// busy saving: another process adds reminders through it one after the
// other, and the signal comes at a random time, also during a save. After
// every trial the reminder file is whole and holds every reminder whose
// command was answered with success, and the settings are saved.
// ZT_SIGNAL_TRIALS sets the number of trials (3 unless set).
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "child_program.h"
#include "data/reminders.h"
#include "e2e_support.h"
#include "host_files.h"
#include "temp_dir.h"
#include "xvfb.h"

namespace fs = std::filesystem;
using zt::test::Child;
using zt::test::RunOutput;

namespace {

using namespace zt::e2e;

int Trials() {
  const char* value = std::getenv("ZT_SIGNAL_TRIALS");
  return value != nullptr && std::atoi(value) > 0 ? std::atoi(value) : 3;
}

// The texts of the file's records; false when the file is not whole.
bool ReadTexts(const fs::path& file, std::set<std::string>* texts) {
  const std::string bytes = zt::test::ReadHostFile(file);
  if (bytes.size() % sizeof(ReminderRecord) != 0) return false;
  for (size_t at = 0; at < bytes.size(); at += sizeof(ReminderRecord)) {
    ReminderRecord r;
    std::memcpy(&r, bytes.data() + at, sizeof r);
    if (strnlen(r.text, sizeof r.text) == sizeof r.text) return false;
    texts->insert(r.text);
  }
  return true;
}

TEST(SignalTrials, EveryAnsweredReminderSurvivesASignalAtARandomMoment) {
  const ClockStartsAt start("2027-03-10 10:00");
  zt::test::XvfbServer server(kScreenWidth, kScreenHeight);
  ASSERT_TRUE(server.running());
  std::mt19937 random(std::random_device{}());
  const int signals[] = {SIGTERM, SIGINT, SIGHUP};
  for (int trial = 0; trial < Trials(); ++trial) {
    const int signal = signals[random() % 3];
    const int delayMs = 1000 + static_cast<int>(random() % 2500);
    SCOPED_TRACE("trial " + std::to_string(trial) + ": " + sigabbrev_np(signal) + " after " +
                 std::to_string(delayMs) + " ms");
    zt::test::TempDir dir;
    const fs::path drive = fs::path(dir.path()) / "C";
    const fs::path program = InstallProgram(drive, kReturningUser);
    const fs::path data = program.parent_path() / "ZENTRAVE.DAT";
    std::ofstream(data, std::ios::binary).flush();

    Child clock({program.string()});
    ASSERT_TRUE(WaitUntilShown("Zentraver"));
    // Reminders added one after the other through the running clock; the
    // numbers of those answered with success.
    std::atomic<bool> stop{false};
    std::vector<int> answered;
    std::thread adder([&] {
      for (int n = 0; !stop && n < 90; ++n) {
        int status = -1;
        RunOutput({program.string(), "/add", "tomorrow", "9:00", "R" + std::to_string(n)}, &status);
        if (WIFEXITED(status) && WEXITSTATUS(status) == 0) answered.push_back(n);
      }
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
    clock.Signal(signal);
    const int status = clock.Wait(10000);
    stop = true;
    adder.join();
    ASSERT_NE(status, -1) << "the clock did not end";
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;

    EXPECT_FALSE(answered.empty()) << "no command was answered before the signal";
    std::set<std::string> texts;
    ASSERT_TRUE(ReadTexts(data, &texts)) << "the reminder file is not whole";
    for (int n : answered)
      EXPECT_EQ(texts.count("R" + std::to_string(n)), 1u) << "lost reminder R" << n;
    EXPECT_FALSE(ProfileKeys(drive / "WINDOWS" / "ZENTRAVE.INI")["MainWndT"].empty())
        << "the settings were not saved";
    unsetenv("ZT_DRIVE_C");
  }
}

}  // namespace
