// The clock program's reminder commands from a terminal: they work on the
// reminder file and end without a window while no clock runs, and are
// handed to a running clock, which saves the file.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <filesystem>
#include <chrono>
#include <csignal>
#include <string>
#include <thread>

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

struct Ran {
  int status;
  std::string output;  // standard output and error together
};

Ran RunCommand(const fs::path& program, const std::string& arguments) {
  int status = -1;
  std::string command = "'";
  command.append(program.string()).append("' ").append(arguments).append(" 2>&1");
  const std::string output = RunOutput({"sh", "-c", command}, &status);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

bool ClockOnScreen() {
  const auto titles = zt::test::StackedTitles();
  return std::find(titles.begin(), titles.end(), "Zentraver") != titles.end();
}

TEST(CommandLine, CommandsWorkOnTheFileWithoutAWindowOrGoToARunningClock) {
  zt::test::XvfbServer server(kScreenWidth, kScreenHeight);
  ASSERT_TRUE(server.running());
  ClockStartsAt start("2027-03-10 10:00");
  zt::test::TempDir dir;
  const fs::path program = InstallProgram(fs::path(dir.path()) / "C", "");
  const fs::path file = program.parent_path() / "ZENTRAVE.DAT";

  Ran ran = RunCommand(program, "/add tomorrow 9:00 \"Call the bank\" /alarm");
  EXPECT_EQ(ran.status, 0) << ran.output;
  EXPECT_EQ(ran.output, "");
  EXPECT_FALSE(ClockOnScreen());
  EXPECT_EQ(zt::test::ReadHostFile(file).size(), sizeof(ReminderRecord));
  ran = RunCommand(program, "/list /tsv");
  EXPECT_EQ(ran.output, "1\t2027-03-11\t09:00\t0\tonce\t\tCall the bank\n");
  ran = RunCommand(program, "/add someday X");
  EXPECT_EQ(ran.status, 2);
  EXPECT_EQ(ran.output, "ZENTRAVE: bad date or time: someday\n");

  // With a clock running the change goes to it: it saves the file.
  Child clock({program.string()});
  ASSERT_TRUE(WaitUntilShown("Zentraver"));
  ran = RunCommand(program, "/add 2027-03-10 9:30 Earlier /warn");
  EXPECT_EQ(ran.status, 0) << ran.output;
  EXPECT_EQ(RunCommand(program, "/list /tsv").output,
            "1\t2027-03-10\t09:30\t0\tonce\t\tEarlier\n"
            "2\t2027-03-11\t09:00\t0\tonce\t\tCall the bank\n");
  ran = RunCommand(program, "/delete 2");
  EXPECT_EQ(ran.status, 0) << ran.output;
  EXPECT_EQ(RunCommand(program, "/list /tsv").output, "1\t2027-03-10\t09:30\t0\tonce\t\tEarlier\n");
  // Refused before it reaches the clock, with the same message.
  const std::string before = zt::test::ReadHostFile(file);
  ran = RunCommand(program, "/delete 7");
  EXPECT_EQ(ran.status, 1);
  EXPECT_EQ(ran.output, "ZENTRAVE: no such reminder: 7\n");
  EXPECT_EQ(zt::test::ReadHostFile(file), before);
  EXPECT_EQ(clock.Wait(0), -1) << "the clock runs on";
}

TEST(CommandLine, AnAddedReminderAppearsOnTheRunningClocksStrip) {
  zt::test::XvfbServer server(kScreenWidth, kScreenHeight);
  ASSERT_TRUE(server.running());
  ClockStartsAt start("2027-03-10 10:00");
  zt::test::TempDir dir;
  const fs::path program = InstallProgram(
      fs::path(dir.path()) / "C", std::string(kReturningUser) + "StartHour=0\nEndHour=24\n");
  Child clock({program.string()});
  ASSERT_TRUE(WaitUntilShown("Zentraver"));
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  ASSERT_EQ(SymbolX(), -1) << "a symbol before any reminder";

  const Ran ran = RunCommand(program, "/add today 14:30 Dentist");
  EXPECT_EQ(ran.status, 0) << ran.output;
  // 14:30 on a ruler of the whole day, a little beyond its middle.
  int x = -1;
  EXPECT_TRUE(Eventually([&] { return (x = SymbolX()) != -1; })) << "no symbol on the strip";
  EXPECT_NEAR(x, 5 + (kScreenWidth - 10) * 870 / 1440, 40);
  clock.Signal(SIGTERM);
  EXPECT_NE(clock.Wait(5000), -1) << "the clock ends on SIGTERM";
  unsetenv("ZT_DRIVE_C");
}

}  // namespace
