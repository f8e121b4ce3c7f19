// The program's directory on drive C: made read-only, or removed, while
// the clock runs: a reminder added then cannot be saved, the user is told,
// and the reminder is not lost: once the directory can be written again
// the clock's next tick writes the file. Permissions only hold for a user
// without privileges, so when the test runs as root the clock and its
// commands run as "nobody".
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "child_program.h"
#include "data/reminders.h"
#include "e2e_support.h"
#include "temp_dir.h"
#include "xvfb.h"

namespace fs = std::filesystem;
using zt::test::Child;
using zt::test::RunOutput;

namespace {

using namespace zt::e2e;

// The command line, as a user without privileges when the test has them.
std::vector<std::string> AsUser(std::vector<std::string> argv) {
  if (geteuid() != 0) return argv;
  std::vector<std::string> wrapped = {"setpriv", "--reuid=65534", "--regid=65534",
                                      "--clear-groups"};
  wrapped.insert(wrapped.end(), argv.begin(), argv.end());
  return wrapped;
}

struct FaultCase {
  const char* name;
  std::function<void(const fs::path& dir)> fail;     // the directory stops taking writes
  std::function<void(const fs::path& dir)> restore;  // and takes them again
};

void PrintTo(const FaultCase& c, std::ostream* out) {
  *out << c.name;
}

const FaultCase kCases[] = {
    {"ReadOnly", [](const fs::path& dir) { chmod(dir.c_str(), 0555); },
     [](const fs::path& dir) { chmod(dir.c_str(), 0777); }},
    {"Removed", [](const fs::path& dir) { fs::remove_all(dir); },
     [](const fs::path& dir) {
       fs::create_directories(dir);
       chmod(dir.c_str(), 0777);
     }},
};

class DriveFault : public ::testing::TestWithParam<FaultCase> {
 protected:
  void TearDown() override {
    unsetenv("ZT_DRIVE_C");
    if (home_) setenv("HOME", home_->c_str(), 1);
  }
  std::optional<std::string> home_ =
      std::getenv("HOME") ? std::optional<std::string>(std::getenv("HOME")) : std::nullopt;
};

size_t Records(const fs::path& file) {
  std::error_code error;
  const auto size = fs::file_size(file, error);
  return error ? 0 : size / sizeof(ReminderRecord);
}

TEST_P(DriveFault, AReminderThatCannotBeSavedIsToldAndSavedLater) {
  const FaultCase& c = GetParam();
  const ClockStartsAt start("2027-03-10 10:00");
  zt::test::TempDir dir;
  zt::test::XvfbServer server(kScreenWidth, kScreenHeight);
  ASSERT_TRUE(server.running());
  const fs::path program = InstallProgram(fs::path(dir.path()) / "C", kReturningUser);
  const fs::path programDir = program.parent_path();
  const fs::path data = programDir / "ZENTRAVE.DAT";
  std::ofstream(data, std::ios::binary).flush();
  // The command comes from a copy outside the directory that goes away.
  const fs::path commandCopy = programDir.parent_path() / "ZENTRAVE.EXE";
  fs::copy_file(program, commandCopy);
  // Everything the unprivileged user needs to write.
  for (const auto& entry : fs::recursive_directory_iterator(dir.path()))
    chmod(entry.path().c_str(), entry.is_directory() ? 0777 : 0666);
  chmod(dir.path().c_str(), 0777);
  chmod(program.c_str(), 0777);
  chmod(commandCopy.c_str(), 0777);
  setenv("HOME", dir.path().c_str(), 1);

  Child clock(AsUser({program.string()}));
  ASSERT_TRUE(WaitUntilShown("Zentraver"));
  const int before = VisibleWindows();
  c.fail(programDir);

  // The command is answered at once; the running clock keeps the reminder
  // and tells the user.
  std::string command;
  for (const std::string& word :
       AsUser({commandCopy.string(), "/add", "today", "14:30", "Dentist"}))
    command += "'" + word + "' ";
  int status = -1;
  EXPECT_EQ(RunOutput({"sh", "-c", command + "2>&1"}, &status),
            "ZENTRAVE: the running clock could not save the reminder file; it keeps the change "
            "and saves it as soon as it can\n");
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
  ASSERT_TRUE(Eventually([&] { return VisibleWindows() > before; }, 20000))
      << "no message that the save failed";
  EXPECT_EQ(Records(data), 0u);

  c.restore(programDir);
  RunOutput({"xdotool", "key", "Return"});
  // The next tick (every 5 seconds) writes the table.
  EXPECT_TRUE(Eventually([&] { return Records(data) == 1; }, 15000)) << "the reminder was lost";
  clock.Signal(SIGTERM);
  EXPECT_NE(clock.Wait(5000), -1);
}

INSTANTIATE_TEST_SUITE_P(Directory, DriveFault, ::testing::ValuesIn(kCases),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
