// A whole installation from a disk on an Xvfb server of the test's own,
// every question answered with Enter: Program Manager is not running, so
// the installer starts it (without a window on the screen), and the group
// and its item land on drive C: and in the desktop's menu.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "child_program.h"
#include "host_files.h"
#include "temp_drive.h"
#include "xvfb.h"

namespace fs = std::filesystem;

namespace zt::test {
namespace {

bool InstallerDialogShown() {
  const std::string tree = RunOutput({"xwininfo", "-root", "-tree"});
  return tree.find("(\"INSTALL.EXE\" \"#32770\")") != std::string::npos;
}

class InstallGroupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server_.running()) << "Xvfb did not start";
    setenv("XDG_DATA_HOME", (dir_.path() / "data").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (dir_.path() / "config").c_str(), 1);
    fs::create_directories(diskA_);
    fs::create_directories(driveC_ / "WINDOWS");
    fs::copy_file(BinaryDir() + "/INSTALL.EXE", diskA_ / "INSTALL.EXE");
    // The product's program: a program of ours that ends at once when the
    // final message starts it without arguments.
    fs::copy_file(BinaryDir() + "/progman_client", diskA_ / "ZENTRAVE.EXE");
    WriteHostFile(diskA_ / "INSTALL.INF",
                  "[Install2]\r\nProduct=Zentraver\r\nProgram=ZENTRAVE.EXE\r\nFiles=1\r\n"
                  "Source1=ZENTRAVE.EXE\r\nTarget1=ZENTRAVE.EXE\r\n");
    // Program Manager in the Windows directory, where the installer's
    // WinExec finds it.
    fs::copy_file(BinaryDir() + "/PROGMAN.EXE", driveC_ / "WINDOWS" / "PROGMAN.EXE");
  }
  void TearDown() override {
    const fs::path exit = dir_.path() / "exit.txt";
    WriteHostFile(exit, "[ExitProgman]");
    RunOutput({BinaryDir() + "/progman_client", "execute", exit.string()});
    unsetenv("XDG_DATA_HOME");
    unsetenv("XDG_CONFIG_HOME");
  }

  XvfbServer server_;
  TempDir dir_;
  fs::path diskA_ = dir_.path() / "A";
  fs::path driveC_ = dir_.path() / "C";
  DriveMapping mapA_{'A', diskA_};
  DriveMapping mapC_{'C', driveC_};
};

TEST_F(InstallGroupTest, EnterAtEveryQuestionGivesTheGroupInProgramManagerAndTheMenu) {
  Child installer({(diskA_ / "INSTALL.EXE").string()});
  int answered = 0;
  for (int waited = 0; waited < 60000 && answered < 20; waited += 100) {
    if (installer.Wait(100) != -1) break;
    if (!InstallerDialogShown()) continue;
    std::this_thread::sleep_for(std::chrono::milliseconds(300));  // mapped and focused
    RunOutput({"xdotool", "key", "Return"});
    ++answered;
  }
  EXPECT_GE(answered, 5) << "welcome, target, group question, group, final message";

  const std::string ini = ReadHostFile(driveC_ / "WINDOWS" / "PROGMAN.INI");
  EXPECT_EQ(ini, "[Groups]\r\nGroup1=C:\\WINDOWS\\GROUP001.GRP\r\n");
  const std::string group = ReadHostFile(driveC_ / "WINDOWS" / "GROUP001.GRP");
  EXPECT_NE(group.find("Name=Zentraver\r\n"), std::string::npos) << group;
  EXPECT_NE(group.find("Command=C:\\ZENTRAVE\\ZENTRAVE.EXE\r\n"), std::string::npos) << group;

  bool entry = false;
  const std::string program = (driveC_ / "ZENTRAVE" / "ZENTRAVE.EXE").string();
  for (const auto& e : fs::directory_iterator(dir_.path() / "data" / "applications")) {
    const std::string text = ReadHostFile(e.path());
    if (text.find("Name=Zentraver\n") == std::string::npos) continue;
    entry = true;
    EXPECT_NE(text.find(" \"" + program + "\"\n"), std::string::npos) << text;
  }
  EXPECT_TRUE(entry) << "the item is in the desktop's menu";
  const std::string info = RunOutput({"xwininfo", "-name", "Program Manager"});
  EXPECT_NE(info.find("IsUnMapped"), std::string::npos) << "started without a window: " << info;
}

}  // namespace
}  // namespace zt::test
