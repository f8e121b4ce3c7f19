// Program Manager across programs on an Xvfb server of the test's own: a
// client program hands it the installer's commands and asks for its groups;
// the group lands on drive C: and in the desktop's menu and autostart.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "child_program.h"
#include "host_files.h"
#include "temp_drive.h"
#include "xvfb.h"

namespace fs = std::filesystem;

namespace zt::test {
namespace {

constexpr int kLineMs = 15000;

class ProgManDisplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server_.running()) << "Xvfb did not start";
    setenv("XDG_DATA_HOME", (dir_.path() / "data").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (dir_.path() / "config").c_str(), 1);
    fs::create_directories(drive_ / "WINDOWS");
    fs::create_directories(drive_ / "ZENTRAVE");
    fs::copy_file(BinaryDir() + "/INSTALL.EXE", drive_ / "ZENTRAVE" / "ZENTRAVE.EXE");
    progman_ = std::make_unique<Child>(std::vector<std::string>{BinaryDir() + "/PROGMAN.EXE"});
  }
  void TearDown() override {
    progman_.reset();
    unsetenv("XDG_DATA_HOME");
    unsetenv("XDG_CONFIG_HOME");
  }
  // The client's output once Program Manager answers (it may still be
  // starting: the client is run again until it finds the server).
  std::string Client(const std::vector<std::string>& args) {
    std::vector<std::string> argv{BinaryDir() + "/progman_client"};
    argv.insert(argv.end(), args.begin(), args.end());
    std::string out;
    for (int attempt = 0; attempt < 100; ++attempt) {
      out = RunOutput(argv);
      if (out.rfind("no server", 0) != 0) break;
      usleep(100 * 1000);
    }
    return out;
  }

  XvfbServer server_;
  TempDir dir_;
  fs::path drive_ = dir_.path() / "C";
  DriveMapping driveC_{'C', drive_};
  std::unique_ptr<Child> progman_;
};

TEST_F(ProgManDisplayTest, TheInstallersCommandsMakeTheGroupOnDriveCAndTheDesktop) {
  const fs::path commands = dir_.path() / "commands.txt";
  WriteHostFile(commands,
                "[CreateGroup(\"Startup\")][ShowGroup(\"Startup\",1)][ReplaceItem(\"Zentraver\")]"
                "[AddItem(\"C:\\ZENTRAVE\\ZENTRAVE.EXE\",\"Zentraver\")]");
  EXPECT_EQ(Client({"execute", commands.string()}), "ack 32768\n");
  EXPECT_EQ(Client({"request", "PROGMAN", "1"}).substr(0, 13), "line Startup\n");
  const std::string ini = ReadHostFile(drive_ / "WINDOWS" / "PROGMAN.INI");
  EXPECT_NE(ini.find("Group1=C:\\WINDOWS\\GROUP001.GRP"), std::string::npos) << ini;
  int entries = 0, autostart = 0, own = 0;
  for (const auto& e : fs::directory_iterator(dir_.path() / "data" / "applications")) {
    const std::string text = ReadHostFile(e.path());
    entries += text.find("Name=Zentraver\n") != std::string::npos;
    own += text.find("Name=Program Manager\n") != std::string::npos;
  }
  EXPECT_EQ(own, 1) << "the menu can open Program Manager's window";
  for (const auto& e : fs::directory_iterator(dir_.path() / "config" / "autostart")) {
    (void)e;
    ++autostart;
  }
  EXPECT_EQ(entries, 1);
  EXPECT_EQ(autostart, 1);

  WriteHostFile(commands, "[CreateGroup(\"x\")][DeleteGroup(\"Startup\")");
  EXPECT_EQ(Client({"execute", commands.string()}), "ack 0\n") << "malformed: refused";
  EXPECT_TRUE(fs::exists(drive_ / "WINDOWS" / "GROUP001.GRP"));
}

}  // namespace
}  // namespace zt::test
