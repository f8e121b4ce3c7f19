// DosReplaceFileContents: the file is the old one or the new one whole,
// and it stays the same file to the user: a link stays a link, the
// permissions and the group stay as they were.
#include <sys/stat.h>
#include <unistd.h>

#include <set>
#include <string>
#include <vector>

#include "temp_drives.h"

namespace fs = std::filesystem;

namespace {

using ReplaceFileTest = TempDrives;

// Every name in a host directory.
std::set<std::string> Names(const fs::path& dir) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir))
    names.insert(entry.path().filename().string());
  return names;
}

mode_t Mode(const fs::path& path) {
  struct stat info {};
  EXPECT_EQ(::stat(path.c_str(), &info), 0);
  return info.st_mode & 07777;
}

int Replace(const char* path, const std::string& bytes) {
  return DosReplaceFileContents(path, bytes.data(), static_cast<DWORD>(bytes.size()));
}

TEST_F(ReplaceFileTest, ALinkStaysALinkAndItsTargetIsReplacedInPlace) {
  const fs::path target = root_ / "synced" / "data.bin";
  WriteHost(target, "old");
  fs::create_symlink(target, OnC("DATA.BIN"));
  EXPECT_EQ(Replace("C:\\DATA.BIN", "new contents"), 0);
  EXPECT_TRUE(fs::is_symlink(OnC("DATA.BIN")));
  EXPECT_EQ(ReadHost(target), "new contents");
  // The new file was made beside the target, and nothing is left over.
  EXPECT_EQ(Names(root_ / "synced"), std::set<std::string>{"data.bin"});
  EXPECT_EQ(Names(OnC("")), (std::set<std::string>{"DATA.BIN", "WINDOWS"}));
}

TEST_F(ReplaceFileTest, PermissionsAreKept) {
  for (const mode_t mode : {0600, 0640, 0604, 0664, 0700}) {
    WriteHost(OnC("DATA.BIN"), "old");
    ASSERT_EQ(::chmod(OnC("DATA.BIN").c_str(), mode), 0);
    EXPECT_EQ(Replace("C:\\DATA.BIN", "new"), 0) << std::oct << mode;
    EXPECT_EQ(Mode(OnC("DATA.BIN")), mode) << std::oct << mode;
    EXPECT_EQ(ReadHost(OnC("DATA.BIN")), "new");
  }
}

// A group other than the one new files get: any for the superuser, else
// one of the user's other groups.
bool OtherGroup(gid_t& group) {
  if (::geteuid() == 0) {
    group = ::getegid() + 4242;
    return true;
  }
  std::vector<gid_t> groups(static_cast<size_t>(::getgroups(0, nullptr)));
  groups.resize(static_cast<size_t>(::getgroups(static_cast<int>(groups.size()), groups.data())));
  for (const gid_t g : groups) {
    if (g != ::getegid()) {
      group = g;
      return true;
    }
  }
  return false;
}

TEST_F(ReplaceFileTest, TheGroupIsKeptWhereTheSystemAllows) {
  gid_t group = 0;
  if (!OtherGroup(group)) GTEST_SKIP() << "the user has only one group";
  WriteHost(OnC("DATA.BIN"), "old");
  ASSERT_EQ(::chown(OnC("DATA.BIN").c_str(), static_cast<uid_t>(-1), group), 0);
  ASSERT_EQ(::chmod(OnC("DATA.BIN").c_str(), 0640), 0);
  EXPECT_EQ(Replace("C:\\DATA.BIN", "new"), 0);
  struct stat info {};
  ASSERT_EQ(::stat(OnC("DATA.BIN").c_str(), &info), 0);
  EXPECT_EQ(info.st_gid, group);
  EXPECT_EQ(info.st_mode & 07777, 0640u);
}

TEST_F(ReplaceFileTest, FailuresLeaveTheOldFileAndNothingBesideIt) {
  WriteHost(OnC("DATA.BIN"), "old");
  // A write that does not fit.
  int result = 0;
  WithFileSizeLimit(4, [&] { result = Replace("C:\\DATA.BIN", std::string(100, 'x')); });
  EXPECT_EQ(result, DOSERR_DISK_FULL);
  EXPECT_EQ(ReadHost(OnC("DATA.BIN")), "old");
  // A read-only file.
  ASSERT_EQ(::chmod(OnC("DATA.BIN").c_str(), 0444), 0);
  EXPECT_EQ(Replace("C:\\DATA.BIN", "new"), DOSERR_ACCESS_DENIED);
  EXPECT_EQ(ReadHost(OnC("DATA.BIN")), "old");
  EXPECT_EQ(Names(OnC("")), (std::set<std::string>{"DATA.BIN", "WINDOWS"}));
  // No such directory, a drive's root, a bad name.
  EXPECT_EQ(Replace("C:\\NONE\\DATA.BIN", "new"), DOSERR_PATH_NOT_FOUND);
  EXPECT_EQ(Replace("C:\\", "new"), DOSERR_ACCESS_DENIED);
  EXPECT_EQ(Replace("C:\\A|B", "new"), DOSERR_PATH_NOT_FOUND);
}

TEST_F(ReplaceFileTest, AMissingFileIsCreatedWithTheUsualMode) {
  const mode_t mask = ::umask(022);
  EXPECT_EQ(Replace("C:\\NEW.BIN", "made"), 0);
  ::umask(mask);
  EXPECT_EQ(ReadHost(OnC("NEW.BIN")), "made");
  EXPECT_EQ(Mode(OnC("NEW.BIN")), 0644u);
}

}  // namespace
