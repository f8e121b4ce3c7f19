// Installing from the distribution disk on Xvfb: the disk (build/disk) as
// drive A:, an empty drive C: of the test's own, the installer's dialogs
// answered with the keys a user presses. The installed clock then starts
// from C:\ZENTRAVE and its help opens; a second installation closes the
// running clock on its way and keeps a newer help engine that is there.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "child_program.h"
#include "e2e_support.h"
#include "host_files.h"
#include "temp_dir.h"
#include "xvfb.h"

namespace fs = std::filesystem;
using zt::test::Child;
using zt::test::RunOutput;

namespace {

using namespace zt::e2e;

// The window id of the installer's topmost dialog or message box, "" when
// none is up.
std::string TopInstallerDialog() {
  std::istringstream tree(RunOutput({"xwininfo", "-root", "-tree"}));
  for (std::string line; std::getline(tree, line);) {
    if (line.find("(\"INSTALL.EXE\" \"#32770\")") == std::string::npos) continue;
    std::istringstream words(line);
    std::string id;
    words >> id;
    return id;
  }
  return "";
}

// Waits for a dialog other than `previous` and presses `key` in it; the
// dialog's id, "" when none came. A dialog that closes between the look
// and the focus is looked for again.
std::string Answer(const std::string& previous, const std::string& key) {
  std::string id;
  const bool focused = Eventually(
      [&] {
        id = TopInstallerDialog();
        if (id.empty() || id == previous) return false;
        int status = -1;
        RunOutput({"xdotool", "windowfocus", "--sync", id}, &status);
        return status == 0;
      },
      15000);
  if (!focused) return "";
  RunOutput({"xdotool", "key", key});
  return id;
}

// The help engine with its file version raised to 9.0, put in place in one
// step (a running engine keeps its own file).
void MakeNewer(const fs::path& program) {
  std::string bytes = zt::test::ReadHostFile(program);
  const size_t key = bytes.rfind("VS_VERSION_INFO");
  ASSERT_NE(key, std::string::npos);
  const size_t versionMS = key + 16 + 8;  // past the key and its padding, signature, structure
  bytes[versionMS] = 0, bytes[versionMS + 1] = 0, bytes[versionMS + 2] = 9,
  bytes[versionMS + 3] = 0;
  const fs::path next = program.string() + ".new";
  zt::test::WriteHostFile(next, bytes);
  fs::permissions(next, fs::perms::owner_all);
  fs::rename(next, program);
}

class InstallFromDisk : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server_.running());
    ASSERT_TRUE(fs::exists(fs::path(ZT_DISK_DIR) / "INSTALL.EXE"));
    setenv("ZT_DRIVE_A", ZT_DISK_DIR, 1);
    setenv("ZT_DRIVE_C", drive_.path().c_str(), 1);
  }
  void TearDown() override {
    unsetenv("ZT_DRIVE_A");
    unsetenv("ZT_DRIVE_C");
  }
  // Runs the installer to its end; the keys answer the dialogs in turn.
  void Install(const std::vector<std::string>& keys) {
    Child installer({(fs::path(ZT_DISK_DIR) / "INSTALL.EXE").string()});
    std::string previous;
    for (const std::string& key : keys) {
      previous = Answer(previous, key);
      ASSERT_FALSE(previous.empty()) << "no dialog for " << key;
    }
    EXPECT_EQ(installer.Wait(15000), 0);
  }
  fs::path C(const std::string& relative) const { return drive_.path() / relative; }

  zt::test::XvfbServer server_{kScreenWidth, kScreenHeight};
  zt::test::TempDir drive_;
};

TEST_F(InstallFromDisk, InstallsRunsAndInstallsAgainOverANewerHelpEngine) {
  // WELCOME Continue, TARGET Continue on C:\ZENTRAVE, Yes to create it, No
  // to starting the program now.
  Install({"Return", "Return", "Return", "n"});
  for (const char* file : {"ZENTRAVE/ZENTRAVE.EXE", "ZENTRAVE/ZENTRAVE.HLP", "ZENTRAVE/README.TXT",
                           "WINDOWS/SYSTEM/WINHELP.EXE"})
    EXPECT_EQ(zt::test::ReadHostFile(C(file)),
              zt::test::ReadHostFile(fs::path(ZT_DISK_DIR) / fs::path(file).filename()))
        << file;
  EXPECT_NE(fs::status(C("ZENTRAVE/ZENTRAVE.EXE")).permissions() & fs::perms::owner_exec,
            fs::perms::none);
  EXPECT_FALSE(fs::exists(C("Install.LOG")));  // deleted after a success

  // A new user's clock: its strip, and its help from the installed engine.
  auto clock = std::make_unique<Child>(std::vector<std::string>{C("ZENTRAVE/ZENTRAVE.EXE")});
  ASSERT_TRUE(WaitUntilShown("Zentraver"));
  EXPECT_TRUE(WaitUntilShown("Zentraver Help"));

  MakeNewer(C("WINDOWS/SYSTEM/WINHELP.EXE"));
  const std::string newer = zt::test::ReadHostFile(C("WINDOWS/SYSTEM/WINHELP.EXE"));
  // WELCOME, OK to close the running clock, TARGET, OK to replace the
  // files there, No to starting it.
  Install({"Return", "Return", "Return", "Return", "n"});
  EXPECT_EQ(clock->Wait(10000), 0);
  EXPECT_EQ(zt::test::ReadHostFile(C("WINDOWS/SYSTEM/WINHELP.EXE")), newer);
  EXPECT_FALSE(fs::exists(C("Install.LOG")));
  for (const auto& entry : fs::directory_iterator(C("WINDOWS/SYSTEM")))
    EXPECT_NE(entry.path().extension(), ".TMP") << entry.path();
}

}  // namespace
