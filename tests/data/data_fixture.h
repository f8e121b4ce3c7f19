// A temporary C: drive for one test, and the data module's program-wide
// state put back to its start-up values.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "data/datetext.h"
#include "data/reminder_file.h"
#include "data/reminders.h"
#include "data/seams.h"
#include "data/settings.h"
#include "host_files.h"
#include "kernel/host.h"
#include "temp_drive.h"
#include "winapi/kernel.h"

// State is reset both before and after a test, so it neither inherits values from tests outside
// this fixture nor leaves its own to them.
class TempDriveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(root_.empty());
    zt::InitKernel();
    ResetDataState();
    // The table, its count and the path are set after ResetDataState(), which puts the same data
    // module back to its start-up values. A derived SetUp() must therefore call this one before it
    // sets anything of its own.
    ASSERT_TRUE(AllocateReminderTable());
    reminderCount = 0;
    std::snprintf(reminderFilePath, sizeof reminderFilePath, "C:\\ZENTRAVE.DAT");
  }

  void TearDown() override { ResetDataState(); }

  std::filesystem::path HostPath(const std::string& name) const { return drive_.HostPath(name); }
  void WriteHostFile(const std::string& name, const std::string& bytes) const {
    zt::test::WriteHostFile(HostPath(name), bytes);
  }
  std::string ReadHostFile(const std::string& name) const {
    return zt::test::ReadHostFile(HostPath(name));
  }

  // WIN.INI in the Windows directory.
  void WriteWinIni(const std::string& text) const { WriteHostFile("WINDOWS/WIN.INI", text); }

  zt::test::TempDrive drive_;
  // Initialised from drive_, so it has to stay declared after it: members are built in the order
  // of their declaration.
  std::filesystem::path root_ = drive_.root();

 private:
  static void ResetDataState() {
    dataSeams = DataSeams{};
    ResetIntlFormats();
    ResetSettings();
    ResetReminders();
    ResetReminderFileState();
  }
};
