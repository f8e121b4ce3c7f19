// The distribution disk as built: its control file names what is on it,
// and every program on it carries the product's version from the one place
// the build sets it.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "install/inf_file.h"
#include "install/install_log.h"
#include "install/install_state.h"
#include "kernel/host.h"
#include "rsrc/checksum.h"
#include "temp_drive.h"
#include "winapi.h"
#include "zt_version.h"

namespace fs = std::filesystem;

namespace {

// Drive A: is the built disk directory itself rather than a copy, so tests here must only read
// from it. The log goes to the temporary drive C:.
class DiskTest : public ::testing::Test {
 protected:
  zt::test::DriveMapping a_{'A', ZT_DISK_DIR};
  zt::test::TempDrive c_{'C'};
  void SetUp() override {
    zt::InitKernel();
    installLogFailed = [](int) { FAIL() << "log failed"; };
    // The state is a global shared with other tests, so it starts afresh each time.
    installState = InstallState{};
    installState.sourceDir = "A:";
  }
};

TEST_F(DiskTest, ControlFileNamesTheFilesOnTheDisk) {
  OpenInstallLog();
  ASSERT_TRUE(ReadControlFile(installState));
  CloseInstallLog();
  EXPECT_EQ(installState.product, "Zentraver");
  EXPECT_EQ(installState.program, "ZENTRAVE.EXE");
  std::vector<std::string> program, system;
  // One table holds both kinds, program files first: with three of each, 0 to 2 are program files
  // and 3 to 5 system files.
  for (int k = 0; k < installState.programFiles + installState.systemFiles; ++k) {
    const InstallFile& f = installState.files[k];
    EXPECT_EQ(f.source, f.target);
    EXPECT_TRUE(fs::exists(fs::path(ZT_DISK_DIR) / f.source)) << f.source;
    (k < installState.programFiles ? program : system).push_back(f.target);
  }
  EXPECT_EQ(program, (std::vector<std::string>{"ZENTRAVE.EXE", "ZENTRAVE.HLP", "README.TXT"}));
  EXPECT_EQ(system, (std::vector<std::string>{"WINHELP.EXE", "CONTROL.EXE", "PROGMAN.EXE"}));
}

TEST_F(DiskTest, EveryProgramCarriesTheProductVersion) {
  int programs = 0;
  for (const auto& entry : fs::directory_iterator(ZT_DISK_DIR)) {
    // The comparison heeds case: a program named with ".exe" would be passed over here and missed
    // in the count at the end.
    if (entry.path().extension() != ".EXE") continue;
    ++programs;
    const std::string name = "A:\\" + entry.path().filename().string();
    SCOPED_TRACE(name);
    DWORD handle = 0;
    const DWORD size = GetFileVersionInfoSize(name.c_str(), &handle);
    // Stops at a program without version information, before an empty block is queried.
    ASSERT_GT(size, 0u);
    std::vector<uint8_t> block(size);
    ASSERT_TRUE(GetFileVersionInfo(name.c_str(), 0, size, block.data()));
    void* value = nullptr;
    UINT length = 0;
    // The value found points into `block`, which must outlive its use.
    ASSERT_TRUE(VerQueryValue(block.data(), "\\", &value, &length));
    VS_FIXEDFILEINFO fixed;
    ASSERT_EQ(length, sizeof fixed);
    // Copied out because a place inside a byte block need not be aligned for the structure; the
    // length was checked first.
    std::memcpy(&fixed, value, sizeof fixed);
    EXPECT_EQ(fixed.dwFileVersionMS, static_cast<DWORD>(ZT_VERSION_MS));
    ASSERT_TRUE(
        VerQueryValue(block.data(), "\\StringFileInfo\\040904E4\\FileVersion", &value, &length));
    EXPECT_STREQ(static_cast<const char*>(value), ZT_VERSION_TEXT);
    // The programs that check themselves were stamped again after their
    // debugging information was taken out.
    if (name == "A:\\INSTALL.EXE" || name == "A:\\ZENTRAVE.EXE") {
      // Takes the host's path, unlike the version calls, which go through drive A:.
      EXPECT_TRUE(zt::rsrc::VerifyFileChecksum(entry.path()));
    }
  }
  // The four programs the control file names and INSTALL.EXE, which it does not list. The count
  // also keeps the test from passing on an empty directory.
  EXPECT_EQ(programs, 5);
}

}  // namespace
