// A temporary C: drive for one test, and the data module's program-wide
// state put back to its start-up values.
#pragma once

#include <gtest/gtest.h>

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
#include "winapi/kernel.h"

class TempDriveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "ztdata-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    setenv("ZT_DRIVE_C", root_.c_str(), 1);
    zt::InitKernel();
    ResetDataState();
    ASSERT_TRUE(AllocateReminderTable());
    reminderCount = 0;
    std::snprintf(reminderFilePath, sizeof reminderFilePath, "C:\\ZENTRAVE.DAT");
  }

  void TearDown() override {
    ResetDataState();
    std::filesystem::remove_all(root_);
  }

  std::filesystem::path HostPath(const std::string& name) const { return root_ / name; }

  void WriteHostFile(const std::string& name, const std::string& bytes) const {
    std::filesystem::create_directories(HostPath(name).parent_path());
    std::ofstream out(HostPath(name), std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }

  std::string ReadHostFile(const std::string& name) const {
    std::ifstream in(HostPath(name), std::ios::binary | std::ios::ate);
    if (!in) return std::string();
    std::string bytes(static_cast<size_t>(in.tellg()), '\0');
    in.seekg(0);
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return bytes;
  }

  // WIN.INI in the Windows directory.
  void WriteWinIni(const std::string& text) const { WriteHostFile("WINDOWS/WIN.INI", text); }

  std::filesystem::path root_;

 private:
  static void ResetDataState() {
    dataSeams = DataSeams{};
    ResetIntlFormats();
    ResetSettings();
    ResetReminders();
    ResetReminderFileState();
  }
};
