// A fixture that maps drives C: and A: onto a fresh temporary directory and
// removes it afterwards.
#pragma once

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <sys/resource.h>

#include <gtest/gtest.h>

#include "winapi.h"

class TempDrives : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "zt-kernel-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    std::filesystem::create_directories(root_ / "C");
    std::filesystem::create_directories(root_ / "A");
    setenv("ZT_DRIVE_C", (root_ / "C").c_str(), 1);
    setenv("ZT_DRIVE_A", (root_ / "A").c_str(), 1);
    zt::InitKernel();
  }

  void TearDown() override {
    unsetenv("ZT_DRIVE_C");
    unsetenv("ZT_DRIVE_A");
    std::error_code ignored;
    std::filesystem::permissions(root_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(root_, ignored);
  }

  // A host path under drive C:'s root ("WINDOWS/WIN.INI").
  std::filesystem::path OnC(const std::string& relative) const { return root_ / "C" / relative; }

  static void WriteHost(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
  }

  static std::string ReadHost(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    std::string text(in ? static_cast<size_t>(in.tellg()) : 0, '\0');
    in.seekg(0);
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    return text;
  }

  // Runs `write` while no file may grow past `bytes` (a write beyond stops
  // short, SIGXFSZ is ignored), then restores the old limit.
  template <typename Write>
  static void WithFileSizeLimit(rlim_t bytes, Write write) {
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    small.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &small);
    write();
    setrlimit(RLIMIT_FSIZE, &old);
  }

  std::filesystem::path root_;
};
