// WinExec on a temporary drive C: holding copies of a probe program.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "exec/exec_internal.h"
#include "kernel/host.h"
#include "temp_drive.h"
#include "winapi/exec.h"
#include "winapi/kernel.h"

namespace fs = std::filesystem;

namespace zt::exec {
namespace {

TEST(SplitCommandLine, FollowsTheRunTimeRules) {
  struct Case {
    const char* line;
    const char* program;
    std::vector<std::string> arguments;
  };
  const Case cases[] = {
      {"", "", {}},
      {"  C:\\APP\\PROG.EXE", "C:\\APP\\PROG.EXE", {}},
      {"PROG a  b\tc", "PROG", {"a", "b", "c"}},
      {"\"C:\\MY APP\\P.EXE\" x", "C:\\MY APP\\P.EXE", {"x"}},
      {"P \"two words\" x\"y z\"w", "P", {"two words", "xy zw"}},
      {"P a\\\"b", "P", {"a\"b"}},
      {"P a\\\\\"b c\"", "P", {"a\\b c"}},
      {"P a\\\\\\\"b", "P", {"a\\\"b"}},
      {"P C:\\DIR\\ end\\\\", "P", {"C:\\DIR\\", "end\\\\"}},
      {"P \"\"", "P", {""}},
      {"P \"open", "P", {"open"}},
  };
  for (const Case& c : cases) {
    CommandLine got = SplitCommandLine(c.line);
    EXPECT_EQ(got.program, c.program) << c.line;
    EXPECT_EQ(got.arguments, c.arguments) << c.line;
  }
}

class WinExecTest : public ::testing::Test {
 protected:
  // An empty root would turn the paths below into relative ones, so it stops here. The probe
  // inherits ZT_PROBE_OUT from this process. copy_file creates no directories, so WINDOWS must
  // exist on the drive by then.
  void SetUp() override {
    ASSERT_FALSE(root_.empty());
    setenv("ZT_PROBE_OUT", (root_ / "probe.txt").c_str(), 1);
    InitKernel();
    fs::copy_file(ZT_EXEC_PROBE, drive_ / "PROBE.EXE");
    fs::copy_file(ZT_EXEC_PROBE, drive_ / "WINDOWS" / "WINPROBE.EXE");
    // Three names that exist but cannot run: a file without execute permission, an executable file
    // in no known format, and a directory.
    std::ofstream(drive_ / "DATA.EXE") << "not a program";
    std::ofstream(drive_ / "JUNK.EXE") << "garbage, but marked as a program";
    fs::permissions(drive_ / "JUNK.EXE", fs::perms::owner_all);
    fs::create_directory(drive_ / "DIR.EXE");
  }
  void TearDown() override { unsetenv("ZT_PROBE_OUT"); }
  // The probe's report, once it has written it.
  std::vector<std::string> ProbeOutput() {
    fs::path out = root_ / "probe.txt";
    // WinExec may return before the probe has written, so this polls 500 times at 10 ms, about
    // five seconds, then gives up with an empty list.
    for (int i = 0; i < 500; ++i) {
      std::ifstream in(out);
      std::vector<std::string> lines;
      for (std::string line; std::getline(in, line);) lines.push_back(line);
      // The probe writes cwd= last; a report that still lacks it is read again.
      if (!lines.empty() && lines.back().rfind("cwd=", 0) == 0) return lines;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return {};
  }
  // The order matters: each member is built from the one before, and destruction in reverse drops
  // the mapping before the directory.
  zt::test::TempDir dir_;
  fs::path root_ = dir_.path();
  fs::path drive_ = root_ / "c";
  zt::test::DriveMapping driveC_{'C', drive_};
};

TEST_F(WinExecTest, StartsTheProgramWithItsArgumentsAndNothingElse) {
  UINT result =
      WinExec("C:\\PROBE.EXE one \"two words\" a\\\"b & $(touch C:\\PWNED) `id` ; rm -rf /", 7);
  // WinExec reports failure with values up to 31.
  ASSERT_GT(result, 31u);
  std::vector<std::string> expected{"one",  "two words", "a\"b", "&",   "$(touch", "C:\\PWNED)",
                                    "`id`", ";",         "rm",   "-rf", "/",       "show=7"};
  std::vector<std::string> got = ProbeOutput();
  ASSERT_FALSE(got.empty());
  got.pop_back();  // cwd
  EXPECT_EQ(got, expected);
  EXPECT_FALSE(fs::exists(drive_ / "PWNED"));
}

TEST_F(WinExecTest, FindsProgramsByNameWithoutDirectoryOrExtension) {
  // The current directory first, then the Windows directory.
  ASSERT_EQ(DosSetCurrentDrive(2), 0);
  ASSERT_EQ(DosChangeDir("C:\\"), 0);
  const char* lines[] = {"C:\\PROBE", "c:\\probe.exe", "probe", "WINPROBE x"};
  for (const char* line : lines) {
    // A leftover report already ends in cwd= and would pass for this program's.
    fs::remove(root_ / "probe.txt");
    EXPECT_GT(WinExec(line, 1), 31u) << line;
    std::vector<std::string> out = ProbeOutput();
    ASSERT_FALSE(out.empty()) << line;
    // It runs in the current DOS directory.
    EXPECT_TRUE(fs::equivalent(out.back().substr(4), drive_)) << out.back();
  }
}

TEST_F(WinExecTest, RefusesWhatItCannotRunWithTheInterfacesNumbers) {
  struct Case {
    const char* line;
    UINT result;
  };
  // A semicolon or bar belongs to the program name, so those lines name a missing file (2) instead
  // of starting PROBE.EXE.
  const Case cases[] = {
      {"", 2},
      {"C:\\NOPE.EXE", 2},
      {"NOPE", 2},
      {"C:\\NODIR\\NOPE.EXE", 3},
      {"C:\\DATA.EXE", 11},
      {"C:\\JUNK.EXE", 11},
      {"C:\\DIR.EXE", 11},
      {"Q:\\X.EXE", 3},
      {"C:\\PROBE.EXE;touch C:\\PWNED", 2},
      {"C:\\PROBE.EXE|id", 2},
  };
  for (const Case& c : cases) EXPECT_EQ(WinExec(c.line, 1), c.result) << c.line;
  EXPECT_FALSE(fs::exists(drive_ / "PWNED"));
  EXPECT_FALSE(fs::exists(root_ / "probe.txt"));
}

}  // namespace
}  // namespace zt::exec
