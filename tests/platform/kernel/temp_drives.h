// A fixture with drives C: and A: in folders C and A of a fresh temporary
// directory, removed afterwards, and the kernel started on them.
#pragma once

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <sys/resource.h>

#include <gtest/gtest.h>

#include "host_files.h"
#include "kernel/host.h"
#include "temp_drive.h"
#include "winapi.h"

class TempDrives : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(root_.empty());
    zt::InitKernel();
  }

  // A host path under drive C:'s root ("WINDOWS/WIN.INI").
  std::filesystem::path OnC(const std::string& relative) const { return root_ / "C" / relative; }

  static void WriteHost(const std::filesystem::path& path, const std::string& text) {
    zt::test::WriteHostFile(path, text);
  }
  static std::string ReadHost(const std::filesystem::path& path) {
    return zt::test::ReadHostFile(path);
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

  zt::test::TempDir dir_;
  zt::test::DriveMapping driveC_{'C', dir_.path() / "C"};
  zt::test::DriveMapping driveA_{'A', dir_.path() / "A"};
  std::filesystem::path root_ = dir_.path();
};
