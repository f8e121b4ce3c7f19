// The target directory's creation and default, and the placing of every
// installer dialog below the title pictures.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "dialog_fixture.h"
#include "headless_pump.h"
#include "install/dialogs.h"
#include "install/target_dialog.h"
#include "kernel/host.h"
#include "temp_drive.h"

namespace {

// CreateDir works on DOS paths, and the temporary drive maps C: to a host directory where the
// result can be checked.
class CreateDirTest : public ::testing::Test {
 protected:
  zt::test::TempDrive driveC{'C'};
  void SetUp() override { zt::InitKernel(); }
};

// None of the three levels exists at first, so one call has to make A, then B inside it, then C.
TEST_F(CreateDirTest, MakesEveryMissingDirectoryOnTheWay) {
  EXPECT_EQ(CreateDir("C:\\A\\B\\C"), 0);
  EXPECT_TRUE(std::filesystem::is_directory(driveC.HostPath("A/B/C")));
  EXPECT_EQ(CreateDir("C:\\A\\B"), 0);  // existing: nothing to do
}

TEST_F(CreateDirTest, AMissingDriveGivesAnErrorNumber) {
  // No drive Q is set up. Only a result other than 0 is asked for, not a particular number.
  EXPECT_NE(CreateDir("Q:\\NOWHERE\\DIR"), 0);
}

TEST(DefaultTargetDir, DriveCAndTheProductsFirstEightInUpperCase) {
  struct Case {
    const char* product;
    const char* dir;
  };
  // "Zentraver" has nine letters and loses the last. "my app 2" has exactly eight characters with
  // its blanks, and all are kept. The accented bytes stay as they are, because only a to z change.
  for (const Case c : {Case{"Zentraver", "C:\\ZENTRAVE"}, Case{"abc", "C:\\ABC"},
                       Case{"my app 2", "C:\\MY APP 2"}, Case{"\xe9t\xe9", "C:\\\xe9T\xe9"}})
    EXPECT_EQ(DefaultTargetDir(c.product), c.dir) << c.product;
}

// Leaves every message to the default dialog handling, so each template is measured without the
// installer's own dialog code.
INT_PTR CALLBACK Quiet(HWND, UINT, WPARAM, LPARAM) {
  return FALSE;
}

// With ZT_INSTALL_SCREENSHOTS naming a directory, the placed dialog alone
// on the screen is written there.
class PlaceBelowTitlesTest : public zt::test::DialogTest {
 protected:
  void KeepScreenshot(HWND dialog, const std::string& name, int screenWidth) {
    // Without the variable nothing is shown or written. With it, WELCOME at 640 wide gives
    // template-WELCOME-640.png.
    const char* dir = std::getenv("ZT_INSTALL_SCREENSHOTS");
    if (!dir) return;
    ShowWindow(dialog, SW_SHOWNORMAL);
    UpdateWindow(dialog);
    zt::headless::PumpUntilIdle();
    Screen().WriteScreenPng(std::string(dir) + "/template-" + name + "-" +
                            std::to_string(screenWidth) + ".png");
  }
};

TEST_F(PlaceBelowTitlesTest, EveryTemplateIsCentredBelowThePictures) {
  for (const auto& [w, h] : {std::pair{640, 480}, std::pair{1024, 768}}) {
    Screen().ChangeScreen(w, h);
    zt::headless::PumpUntilIdle();
    ASSERT_EQ(GetSystemMetrics(SM_CXSCREEN), w);
    for (const char* name : {"WELCOME", "TELLMEMORE", "TARGET", "GROUP", "STATUS"}) {
      HWND dialog = CreateDialog(nullptr, name, nullptr, Quiet);
      ASSERT_NE(dialog, nullptr) << name;
      RECT before;
      GetWindowRect(dialog, &before);
      PlaceBelowTitles(dialog);
      RECT after;
      GetWindowRect(dialog, &after);
      const int dw = before.right - before.left, dh = before.bottom - before.top;
      EXPECT_EQ(after.right - after.left, dw) << name;
      EXPECT_EQ(after.bottom - after.top, dh) << name;
      EXPECT_EQ(after.left, (w - dw) / 2) << name << " " << w;
      // Centred between row 92 and the bottom of the screen. A dialog 200 high on a screen of 480
      // goes to (480 + 92 - 200) / 2 = 186, which leaves 94 rows above it and 94 below.
      EXPECT_EQ(after.top, (h + 92 - dh) / 2) << name << " " << w;
      KeepScreenshot(dialog, name, w);
      DestroyWindow(dialog);
    }
  }
}

}  // namespace
