// Reading a program file's resources on disk, without running it.
#include <gtest/gtest.h>

#include <fstream>

#include <sys/stat.h>

#include "finishes_in_time.h"
#include "rsrc/checksum.h"
#include "rsrc/file_resources.h"
#include "rsrc/version_info.h"
#include "temp_dir.h"

namespace {

using zt::test::TempDir;

using zt::rsrc::ResourceId;

TEST(ReadResourcesFromFile, FindsTheProbeResourcesInThisProgram) {
  auto file = zt::rsrc::ReadResourcesFromFile("/proc/self/exe");
  ASSERT_TRUE(file.has_value());
  EXPECT_NE(file->Find(ResourceId::Number(5), ResourceId::Text("probedialog")), nullptr);
  EXPECT_NE(file->Find(ResourceId::Number(2), ResourceId::Number(40)), nullptr);
  // The icon group and its one image, numbered from 1; then the cursor's.
  EXPECT_NE(file->Find(ResourceId::Number(14), ResourceId::Text("PROBEICON")), nullptr);
  EXPECT_NE(file->Find(ResourceId::Number(3), ResourceId::Number(1)), nullptr);
  EXPECT_NE(file->Find(ResourceId::Number(1), ResourceId::Number(2)), nullptr);

  const auto* version = file->FindFirst(ResourceId::Number(16));
  ASSERT_NE(version, nullptr);
  auto info = zt::rsrc::ParseVersionInfo(version->data);
  ASSERT_TRUE(info.has_value());
  EXPECT_EQ(info->fixed.fileVersionMS, 0x00020003u);
  EXPECT_EQ(info->fixed.fileVersionLS, 0x00040005u);
  ASSERT_EQ(info->stringTables.size(), 1u);
  ASSERT_NE(info->stringTables[0].Find("ProductName"), nullptr);
  EXPECT_EQ(*info->stringTables[0].Find("ProductName"), "Probe");
}

// A FIFO in a program file's place is refused at once, as a file that is
// no program is; a plain open would wait for a writer for ever.
TEST(ReadResourcesFromFile, FifoIsRefusedWithoutWaiting) {
  TempDir dir;
  const std::filesystem::path fifo = dir.path() / "PROGRAM";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0666), 0);
  const auto outcome = zt::test::RunInChild([&] {
    return !zt::rsrc::ReadResourcesFromFile(fifo).has_value() &&
           !zt::rsrc::VerifyFileChecksum(fifo);
  });
  EXPECT_EQ(outcome, zt::test::ChildOutcome::Passed);
}

TEST(ReadResourcesFromFile, ProgramWithoutResourcesGivesAnEmptyList) {
  auto file = zt::rsrc::ReadResourcesFromFile(ZT_UNSTAMPED_HELPER);
  ASSERT_TRUE(file.has_value());
  EXPECT_TRUE(file->Entries().empty());
}

TEST(ReadResourcesFromFile, RefusesWhatIsNotAProgramFile) {
  TempDir dir;
  std::ofstream(dir.path() / "notes.txt") << "just text, no ELF header";
  EXPECT_FALSE(zt::rsrc::ReadResourcesFromFile((dir.path() / "notes.txt").string()).has_value());
  EXPECT_FALSE(zt::rsrc::ReadResourcesFromFile((dir.path() / "missing").string()).has_value());
}

}  // namespace
