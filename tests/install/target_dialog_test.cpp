// TARGET's Continue on directories that need no question: the final
// backslash, the log line, the accepted choice and the current directory
// left as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "dialog_fixture.h"
#include "host_files.h"
#include "install/install_log.h"
#include "install/install_state.h"
#include "install/target_dialog.h"
#include "kernel/host.h"
#include "temp_drive.h"

namespace {

class TargetDialogTest : public zt::test::DialogTest {
 protected:
  zt::test::TempDrive driveC{'C'};
  void SetUp() override {
    DialogTest::SetUp();
    zt::InitKernel();
    installLogFailed = [](int) { FAIL() << "log failed"; };
    installState = InstallState{};
    installState.product = "Zentraver";
  }
};

TEST_F(TargetDialogTest, ContinueOnAnExistingDirectoryAcceptsItAsTyped) {
  std::filesystem::create_directories(driveC.HostPath("APPS"));
  std::filesystem::create_directories(driveC.HostPath("HOME"));
  struct Case {
    const char* typed;
    const char* target;
  };
  for (const Case c : {Case{"C:\\APPS", "C:\\APPS\\"}, Case{"C:\\", "C:\\"}}) {
    ASSERT_EQ(DosSetCurrentDrive(2), 0);
    ASSERT_EQ(DosChangeDir("C:\\HOME"), 0);
    installState.targetChosen = false;
    OpenInstallLog();
    TargetDialog dialog(nullptr);
    ASSERT_TRUE(dialog.Create());
    char text[64] = {};
    GetDlgItemText(dialog.Handle(), 101, text, sizeof text);
    EXPECT_STREQ(text, "C:\\ZENTRAVE");
    SetDlgItemText(dialog.Handle(), 101, c.typed);
    HWND hwnd = dialog.Handle();
    SendMessage(hwnd, WM_COMMAND, IDOK, 0);
    CloseInstallLog();
    EXPECT_TRUE(installState.targetChosen) << c.typed;
    EXPECT_EQ(installState.targetDir, c.target);
    EXPECT_FALSE(IsWindow(hwnd));
    char workingDir[64] = {};
    DosGetCurrentDir(0, workingDir, sizeof workingDir);
    EXPECT_STREQ(workingDir, "C:\\HOME") << c.typed;
    // The last line before "End of installation".
    const std::string log = zt::test::ReadHostFile(driveC.HostPath("Install.LOG"));
    EXPECT_NE(log.find(std::string("\r\n  Chose ") + c.target +
                       "  CreateDir: 0\r\nEnd of installation\r\n"),
              std::string::npos)
        << log;
  }
}

}  // namespace
