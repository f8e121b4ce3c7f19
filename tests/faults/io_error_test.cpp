// Saves whose flush to the disk fails with EIO, as on a failing disk or a
// lost network drive: this program's own fsync stands in for the system's
// and fails while a test arms it. The old file survives, and a failed
// reminder save is told to the user.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include <sys/syscall.h>
#include <unistd.h>

#include "data/reminder_file.h"
#include "data/reminders.h"
#include "data/seams.h"
#include "data/settings.h"
#include "generations.h"
#include "winapi/kernel.h"
#include "winapi/user.h"

namespace {

bool flushFails = false;

}  // namespace

// Every fsync of the program comes here, the kernel module's among them.
extern "C" int fsync(int fd) {
  if (flushFails) {
    errno = EIO;
    return -1;
  }
  return static_cast<int>(syscall(SYS_fsync, fd));
}

namespace zt::faults {
namespace {

int messagesShown = 0;

int CountingMessageBox(HWND, LPCSTR, LPCSTR, UINT) {
  ++messagesShown;
  return IDCANCEL;
}

class IoErrorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    drive_ = MakeTrialDrive();
    dataSeams = DataSeams{};
    dataSeams.messageBox = CountingMessageBox;
    messagesShown = 0;
    remindersUnsaved = saveFailureShown = savingDisabled = FALSE;
  }
  void TearDown() override {
    flushFails = false;
    dataSeams = DataSeams{};
    FreeReminderTable();
    std::filesystem::remove_all(drive_);
  }
  std::string drive_;
};

TEST_F(IoErrorTest, FailedFlushKeepsTheOldFilesAndTellsOfTheReminders) {
  FillReminders(0);
  ASSERT_EQ(SaveReminders(FALSE), 0);
  FillSettings(0);
  SaveSettings(nullptr);

  flushFails = true;
  FillReminders(5);
  EXPECT_NE(SaveReminders(FALSE), 0);
  EXPECT_EQ(messagesShown, 1);
  EXPECT_TRUE(remindersUnsaved);
  FillSettings(5);
  SaveSettings(nullptr);

  std::string why;
  EXPECT_EQ(ReminderFileGeneration(why), 0) << why;
  EXPECT_EQ(SettingsGeneration(why), 0) << why;
  flushFails = false;
  RetryUnsavedReminders();
  EXPECT_EQ(ReminderFileGeneration(why), 5) << why;
}

}  // namespace
}  // namespace zt::faults
