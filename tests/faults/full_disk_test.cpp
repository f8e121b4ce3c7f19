// Saves on a full disk, made by a file-size limit (RLIMIT_FSIZE): a write
// past it fails with EFBIG, as one on a full disk fails with ENOSPC. The
// old file survives every save path whole, and a failed reminder save is
// told to the user and is tried again once there is room.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "data/reminder_file.h"
#include "data/reminders.h"
#include "data/seams.h"
#include "data/settings.h"
#include "generations.h"
#include "winapi/kernel.h"
#include "winapi/user.h"

namespace zt::faults {
namespace {

int messagesShown = 0;
std::string lastMessage;
int answer = IDCANCEL;

int CountingMessageBox(HWND, LPCSTR text, LPCSTR, UINT) {
  ++messagesShown;
  lastMessage = text;
  return answer;
}

class FullDiskTest : public ::testing::Test {
 protected:
  void SetUp() override {
    drive_ = MakeTrialDrive();
    dataSeams = DataSeams{};
    dataSeams.messageBox = CountingMessageBox;
    messagesShown = 0;
    answer = IDCANCEL;
    remindersUnsaved = saveFailureShown = savingDisabled = FALSE;
    signal(SIGXFSZ, SIG_IGN);
  }
  void TearDown() override {
    LiftLimit();
    dataSeams = DataSeams{};
    FreeReminderTable();
    std::filesystem::remove_all(drive_);
  }

  // Files may grow to `bytes` at most from now on.
  void LimitFilesTo(rlim_t bytes) {
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved_), 0);
    rlimit limit = saved_;
    limit.rlim_cur = bytes;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    limited_ = true;
  }
  void LiftLimit() {
    if (limited_) setrlimit(RLIMIT_FSIZE, &saved_);
    limited_ = false;
  }

  std::string drive_;
  rlimit saved_{};
  bool limited_ = false;
};

TEST_F(FullDiskTest, FailedReminderSaveKeepsTheOldFileTellsTheUserAndIsTriedAgain) {
  FillReminders(0);
  ASSERT_EQ(SaveReminders(FALSE), 0);
  FillReminders(60);  // 61 records, far past the limit
  LimitFilesTo(4096);

  EXPECT_NE(SaveReminders(FALSE), 0);
  std::string why;
  EXPECT_EQ(ReminderFileGeneration(why), 0) << why;
  EXPECT_TRUE(remindersUnsaved);
  EXPECT_EQ(messagesShown, 1);
  EXPECT_NE(lastMessage.find("unable to save your reminder details"), std::string::npos);

  RetryUnsavedReminders();  // still no room: quietly stays unsaved
  EXPECT_EQ(ReminderFileGeneration(why), 0) << why;
  EXPECT_EQ(messagesShown, 1);
  EXPECT_TRUE(remindersUnsaved);

  LiftLimit();
  RetryUnsavedReminders();
  EXPECT_EQ(ReminderFileGeneration(why), 60) << why;
  EXPECT_FALSE(remindersUnsaved);
}

TEST_F(FullDiskTest, ReminderSaveAtExitAsksAndKeepsTheOldFileEitherWay) {
  FillReminders(0);
  ASSERT_EQ(SaveReminders(FALSE), 0);
  FillReminders(60);
  LimitFilesTo(4096);
  std::string why;

  answer = IDCANCEL;  // stay and fix the problem
  EXPECT_NE(SaveReminders(TRUE), 0);
  answer = IDOK;  // exit without saving
  EXPECT_EQ(SaveReminders(TRUE), 0);
  EXPECT_EQ(messagesShown, 2);
  EXPECT_EQ(ReminderFileGeneration(why), 0) << why;
}

TEST_F(FullDiskTest, SettingsAndProfileWritesKeepTheOldProfileWhole) {
  FillSettings(0);
  SaveSettings(nullptr);
  std::string why;
  ASSERT_EQ(SettingsGeneration(why), 0) << why;
  const auto size =
      std::filesystem::file_size(std::filesystem::path(drive_) / "WINDOWS" / "ZENTRAVE.INI");
  LimitFilesTo(size - 1);

  FillSettings(7);
  SaveSettings(nullptr);  // write errors of the profile are not reported
  EXPECT_EQ(SettingsGeneration(why), 0) << why;
  EXPECT_FALSE(WritePrivateProfileString("Zentraver", "Extra", "a value", "ZENTRAVE.INI"));
  EXPECT_EQ(SettingsGeneration(why), 0) << why;
  EXPECT_EQ(messagesShown, 0);
  // No half-written new file is left beside the old one.
  for (const auto& entry :
       std::filesystem::directory_iterator(std::filesystem::path(drive_) / "WINDOWS")) {
    if (entry.is_regular_file()) {
      EXPECT_EQ(entry.path().filename(), "ZENTRAVE.INI");
    }
  }
}

}  // namespace
}  // namespace zt::faults
