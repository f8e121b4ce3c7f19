// Ending the clock program from outside: the window manager's close, and
// the signals a session manager, systemd and a terminal send, each save the
// settings and the reminders at once and end the program.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <ostream>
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
using Clock = std::chrono::steady_clock;

// Far below the clock's 5-second tick, which the close once waited for.
constexpr int kPromptMs = 2000;

int MsSince(Clock::time_point start) {
  return static_cast<int>(
      std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
}

bool WaitForFile(const fs::path& file, int timeoutMs) {
  const auto start = Clock::now();
  while (!fs::exists(file)) {
    if (MsSince(start) > timeoutMs) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

std::unique_ptr<Child> StartWindowManager() {
  auto manager = std::make_unique<Child>(std::vector<std::string>{"openbox", "--sm-disable"});
  for (int i = 0; i < 200; ++i) {
    if (RunOutput({"xprop", "-root", "_NET_SUPPORTING_WM_CHECK"}).find("window id") !=
        std::string::npos)
      return manager;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return nullptr;
}

// A display, optionally with a window manager, and the clock on it with
// nothing saved yet.
class EndingTheClock : public ::testing::Test {
 protected:
  void Start(bool withManager) {
    ASSERT_TRUE(server_.running());
    if (withManager) {
      manager_ = StartWindowManager();
      ASSERT_TRUE(manager_) << "openbox did not start";
    }
    program_ = InstallProgram(drive_, "");
    clock_ = std::make_unique<Child>(std::vector<std::string>{program_.string()});
    ASSERT_TRUE(WaitUntilShown("Zentraver")) << "no ruler window";
    // A first start: the welcome comes up over the strip a moment later
    // and would take a key meant for the strip.
    ASSERT_TRUE(WaitUntilShown("Welcome to Zentraver!")) << "no first-time dialog";
    ASSERT_FALSE(fs::exists(Settings()));
    ASSERT_FALSE(fs::exists(Reminders()));
  }
  void TearDown() override { unsetenv("ZT_DRIVE_C"); }
  fs::path Settings() const { return drive_ / "WINDOWS" / "ZENTRAVE.INI"; }
  fs::path Reminders() const { return program_.parent_path() / "ZENTRAVE.DAT"; }
  void ExpectSaved() {
    EXPECT_EQ(ProfileKeys(Settings())["MainWndL"], "5");
    EXPECT_TRUE(fs::exists(Reminders()));
  }

  zt::test::TempDir dir_;
  zt::test::XvfbServer server_{kScreenWidth, kScreenHeight};
  fs::path drive_ = fs::path(dir_.path()) / "C";
  fs::path program_;
  std::unique_ptr<Child> manager_;
  std::unique_ptr<Child> clock_;
};

enum class CloseBy { DeleteWindowMessage, AltF4 };

struct CloseCase {
  const char* name;
  bool withManager;
  CloseBy how;
};

void PrintTo(const CloseCase& c, std::ostream* out) {
  *out << c.name;
}

class WindowManagerClose : public EndingTheClock,
                           public ::testing::WithParamInterface<CloseCase> {};

// From the request to the saved settings file, well within one tick.
TEST_P(WindowManagerClose, SavesAtOnce) {
  const CloseCase& c = GetParam();
  Start(c.withManager);
  if (HasFatalFailure()) return;
  if (c.how == CloseBy::AltF4)
    RunOutput({"timeout", "10", "xdotool", "search", "--name", "^Zentraver$", "windowactivate",
               "--sync"});
  const auto start = Clock::now();
  int status = -1;
  if (c.how == CloseBy::AltF4) RunOutput({"xdotool", "key", "alt+F4"}, &status);
  else RunOutput({zt::test::BinaryDir() + "/zt_close_window", "Zentraver"}, &status);
  ASSERT_EQ(status, 0);
  ASSERT_TRUE(WaitForFile(Settings(), 10000));
  EXPECT_LT(MsSince(start), kPromptMs);
  EXPECT_EQ(clock_->Wait(10000), 0);
  ExpectSaved();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WindowManagerClose,
    ::testing::Values(CloseCase{"WithoutManager", false, CloseBy::DeleteWindowMessage},
                      CloseCase{"UnderOpenbox", true, CloseBy::DeleteWindowMessage},
                      CloseCase{"AltF4UnderOpenbox", true, CloseBy::AltF4}),
    [](const ::testing::TestParamInfo<CloseCase>& param) { return std::string(param.param.name); });

class EndSignal : public EndingTheClock, public ::testing::WithParamInterface<int> {};

// The signal ends the session: the clock saves, then dies of the signal,
// so whoever sent it sees why it ended.
TEST_P(EndSignal, SavesAndEnds) {
  const int signal = GetParam();
  Start(false);
  if (HasFatalFailure()) return;
  const auto start = Clock::now();
  clock_->Signal(signal);
  const int status = clock_->Wait(10000);
  EXPECT_LT(MsSince(start), kPromptMs);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
  ExpectSaved();
}

INSTANTIATE_TEST_SUITE_P(Signals, EndSignal, ::testing::Values(SIGTERM, SIGINT, SIGHUP),
                         [](const ::testing::TestParamInfo<int>& param) {
                           return std::string(sigabbrev_np(param.param));
                         });

}  // namespace
