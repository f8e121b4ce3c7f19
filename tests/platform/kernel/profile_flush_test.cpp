// A profile's new file is flushed to the disk before it replaces the old
// one; a chain of replacements under DosDeferFlushes is flushed once, at
// its end. This program stands in for the C library's fsync, so it watches
// every flush the kernel asks for and can make one fail.
#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <climits>
#include <cstring>
#include <vector>

#include "temp_drives.h"

namespace fs = std::filesystem;

namespace {

struct Flush {
  fs::path path;         // the flushed file
  std::string contents;  // what it held then
};

std::vector<Flush> flushes;
bool failFlushes = false;

fs::path PathOfDescriptor(int fd) {
  char target[PATH_MAX] = {};
  const std::string link = "/proc/self/fd/" + std::to_string(fd);
  const ssize_t length = readlink(link.c_str(), target, sizeof target - 1);
  return length > 0 ? fs::path(std::string(target, static_cast<size_t>(length))) : fs::path();
}

std::string Contents(const fs::path& path) {
  std::string text;
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  char chunk[4096];
  for (ssize_t got; fd >= 0 && (got = read(fd, chunk, sizeof chunk)) > 0;) {
    text.append(chunk, static_cast<size_t>(got));
  }
  if (fd >= 0) close(fd);
  return text;
}

}  // namespace

extern "C" int fsync(int fd) {
  const fs::path path = PathOfDescriptor(fd);
  flushes.push_back({path, path.empty() ? std::string() : Contents(path)});
  if (failFlushes) {
    errno = EIO;
    return -1;
  }
  return static_cast<int>(syscall(SYS_fsync, fd));
}

namespace {

class ProfileFlushTest : public TempDrives {
 protected:
  void SetUp() override {
    TempDrives::SetUp();
    WriteHost(Ini(), kOld);
    flushes.clear();
    failFlushes = false;
  }
  fs::path Ini() const { return OnC("WINDOWS/TEST.INI"); }
  static constexpr const char* kOld = "[S]\r\nK=old\r\n";
};

TEST_F(ProfileFlushTest, NewFileIsFlushedWholeBeforeItTakesTheName) {
  ASSERT_TRUE(WritePrivateProfileString("S", "K", "new", "test.ini"));
  const std::string written = ReadHost(Ini());
  ASSERT_EQ(written, "[S]\r\nK=new\r\n");
  ASSERT_EQ(flushes.size(), 1u);
  EXPECT_EQ(flushes[0].path.parent_path(), fs::canonical(Ini().parent_path()));
  EXPECT_NE(flushes[0].path.filename(), Ini().filename()) << "the new file, not the profile";
  EXPECT_EQ(flushes[0].contents, written) << "flushed with all its text";
}

TEST_F(ProfileFlushTest, FailedFlushLeavesTheOldFile) {
  failFlushes = true;
  EXPECT_FALSE(WritePrivateProfileString("S", "K", "new", "test.ini"));
  EXPECT_EQ(ReadHost(Ini()), kOld);
  EXPECT_EQ(std::distance(fs::directory_iterator(Ini().parent_path()), fs::directory_iterator()), 3)
      << "no new file left beside SYSTEM, TEMP and the profile";
}

TEST_F(ProfileFlushTest, DeferredChainOfReplacementsIsFlushedOnceAtItsEnd) {
  const fs::path data = OnC("WINDOWS/CHAIN.DAT");
  DosDeferFlushes(TRUE);
  DosDeferFlushes(TRUE);  // nested: only the outermost end flushes
  for (const char* text : {"one", "two", "three"}) {
    ASSERT_EQ(DosReplaceFileContents("C:\\WINDOWS\\CHAIN.DAT", text, std::strlen(text)), 0);
    EXPECT_EQ(ReadHost(data), text) << "in place at once";
  }
  DosDeferFlushes(FALSE);
  EXPECT_TRUE(flushes.empty());
  DosDeferFlushes(FALSE);
  ASSERT_EQ(flushes.size(), 1u);
  EXPECT_EQ(flushes[0].path, fs::canonical(data));
  EXPECT_EQ(flushes[0].contents, "three");
  // Outside a chain every replacement is flushed before its rename again.
  ASSERT_EQ(DosReplaceFileContents("C:\\WINDOWS\\CHAIN.DAT", "four", 4), 0);
  EXPECT_EQ(flushes.size(), 2u);
}

}  // namespace
