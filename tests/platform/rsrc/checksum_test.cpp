// The integrity checksum: this test program is stamped by the build; a copy
// with any byte changed, or a program never stamped, fails the check.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <fcntl.h>
#include <unistd.h>

#include "rsrc/checksum.h"
#include "rsrc/elf_section.h"
#include "temp_dir.h"
#include "winapi/resource.h"

namespace {

using zt::test::TempDir;

namespace fs = std::filesystem;

fs::path CopyOfThisProgram(const TempDir& dir) {
  fs::path copy = dir.path() / "copy";
  fs::copy_file(fs::read_symlink("/proc/self/exe"), copy);
  return copy;
}

void FlipByte(const fs::path& path, uintmax_t offset) {
  std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
  file.seekg(static_cast<std::streamoff>(offset));
  char c = 0;
  file.get(c);
  file.seekp(static_cast<std::streamoff>(offset));
  file.put(static_cast<char>(c ^ 0x01));
}

TEST(Checksum, StampedProgramPasses) {
  EXPECT_TRUE(VerifyModuleChecksum(nullptr));
  TempDir dir;
  EXPECT_TRUE(zt::rsrc::VerifyFileChecksum(CopyOfThisProgram(dir).string()));
}

TEST(Checksum, OneFlippedByteAnywhereFails) {
  TempDir dir;
  fs::path original = CopyOfThisProgram(dir);
  uintmax_t size = fs::file_size(original);
  // The first byte, the middle, the last, and bytes spread over the file.
  std::vector<uintmax_t> offsets = {0, size / 2, size - 1};
  for (int i = 1; i < 16; ++i) offsets.push_back(size * i / 16 + 7);
  // The slot itself: its magic, the stamp and the stored checksum.
  int fd = open(original.c_str(), O_RDONLY);
  auto slot = zt::rsrc::FindElfSection(fd, zt::rsrc::kChecksumSectionName);
  close(fd);
  ASSERT_TRUE(slot.has_value());
  for (uintmax_t at : {0u, 16u, 20u, 23u}) offsets.push_back(slot->offset + at);
  for (uintmax_t offset : offsets) {
    SCOPED_TRACE(offset);
    fs::path damaged = dir.path() / "damaged";
    fs::copy_file(original, damaged, fs::copy_options::overwrite_existing);
    FlipByte(damaged, offset);
    EXPECT_FALSE(zt::rsrc::VerifyFileChecksum(damaged.string()));
  }
}

TEST(Checksum, UnstampedProgramFailsUntilStamped) {
  TempDir dir;
  fs::path copy = dir.path() / "helper";
  fs::copy_file(ZT_UNSTAMPED_HELPER, copy);
  EXPECT_FALSE(zt::rsrc::VerifyFileChecksum(copy.string()));
  std::string error;
  ASSERT_TRUE(zt::rsrc::StampChecksum(copy.string(), &error)) << error;
  EXPECT_TRUE(zt::rsrc::VerifyFileChecksum(copy.string()));
}

TEST(Checksum, FileWithoutSlotCannotBeStamped) {
  TempDir dir;
  fs::path text = dir.path() / "plain";
  std::ofstream(text) << "no program here";
  std::string error;
  EXPECT_FALSE(zt::rsrc::StampChecksum(text.string(), &error));
  EXPECT_NE(error.find("no checksum slot"), std::string::npos);
  EXPECT_FALSE(zt::rsrc::VerifyFileChecksum(text.string()));
}

}  // namespace
