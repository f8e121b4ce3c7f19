// OpenFile and the _l calls: results, DOS error codes and failed writes.
#include <cstring>

#include <sys/stat.h>

#include "finishes_in_time.h"
#include "kernel/host.h"
#include "temp_drives.h"

namespace fs = std::filesystem;

namespace {

using FilesTest = TempDrives;

TEST_F(FilesTest, WriteSeekAndReadBack) {
  OFSTRUCT ofs;
  const HFILE file = OpenFile("c:\\data.bin", &ofs, OF_CREATE | OF_READWRITE);
  ASSERT_NE(file, HFILE_ERROR);
  EXPECT_STREQ(ofs.szPathName, "C:\\data.bin");
  EXPECT_EQ(ofs.fFixedDisk, 1);
  EXPECT_EQ(ofs.cBytes, sizeof(OFSTRUCT));
  EXPECT_EQ(_lwrite(file, "hello world", 11), 11u);
  EXPECT_EQ(_llseek(file, 6, FILE_BEGIN), 6);
  char buffer[16] = {};
  // Sixteen bytes are asked for but five remain after position 6, so the short count marks the end
  // of the file.
  EXPECT_EQ(_lread(file, buffer, sizeof buffer), 5u);
  EXPECT_STREQ(buffer, "world");
  EXPECT_EQ(_llseek(file, -5, FILE_END), 6);
  EXPECT_EQ(_llseek(file, 0, FILE_CURRENT), 6);
  // The position is 6 after the seeks, so a write of zero bytes drops "world" and leaves "hello ".
  EXPECT_EQ(_lwrite(file, "", 0), 0u) << "writing nothing cuts the file here";
  EXPECT_TRUE(zt::FlushFile(file));
  EXPECT_EQ(_lclose(file), 0);
  EXPECT_EQ(ReadHost(OnC("data.bin")), "hello ");
  EXPECT_EQ(_lclose(file), HFILE_ERROR) << "closed twice";
  // The read and write calls return unsigned counts, so their error value is HFILE_ERROR converted
  // to UINT.
  EXPECT_EQ(_lread(file, buffer, 1), static_cast<UINT>(HFILE_ERROR));
  EXPECT_FALSE(zt::FlushFile(file));
}

TEST_F(FilesTest, OpenFileErrorCodes) {
  WriteHost(OnC("RO.TXT"), "read only");
  fs::permissions(OnC("RO.TXT"), fs::perms::owner_read | fs::perms::group_read);
  fs::create_directories(OnC("DIR"));
  // Each row fails with HFILE_ERROR, and the reason is found in nErrCode. A missing directory and
  // a missing file have different codes, a directory opened as a file is "access denied", and a
  // forbidden character counts as a bad path.
  const struct {
    const char* path;
    UINT style;
    int error;
  } cases[] = {
      {"C:\\NONE.TXT", OF_READ, DOSERR_FILE_NOT_FOUND},
      {"C:\\NODIR\\NONE.TXT", OF_READ, DOSERR_PATH_NOT_FOUND},
      {"C:\\NODIR\\NEW.TXT", OF_CREATE, DOSERR_PATH_NOT_FOUND},
      {"C:\\DIR", OF_READ, DOSERR_ACCESS_DENIED},
      {"C:\\NONE.TXT", OF_EXIST, DOSERR_FILE_NOT_FOUND},
      {"C:\\NONE.TXT", OF_DELETE, DOSERR_FILE_NOT_FOUND},
      {"Q:\\X.TXT", OF_READ, DOSERR_INVALID_DRIVE},
      {"C:\\A|B", OF_READ, DOSERR_PATH_NOT_FOUND},
  };
  for (const auto& c : cases) {
    OFSTRUCT ofs;
    EXPECT_EQ(OpenFile(c.path, &ofs, c.style), HFILE_ERROR) << c.path;
    EXPECT_EQ(ofs.nErrCode, c.error) << c.path;
  }
  if (geteuid() != 0) {  // root may write to read-only files
    OFSTRUCT ofs;
    EXPECT_EQ(OpenFile("C:\\RO.TXT", &ofs, OF_WRITE), HFILE_ERROR);
    EXPECT_EQ(ofs.nErrCode, DOSERR_ACCESS_DENIED);
  }
}

TEST_F(FilesTest, ExistDeleteAndParse) {
  WriteHost(OnC("Zentrave.Dat"), "x");
  OFSTRUCT ofs;
  const HFILE probe = OpenFile("C:\\ZENTRAVE.DAT", &ofs, OF_EXIST);
  EXPECT_NE(probe, HFILE_ERROR);
  EXPECT_STREQ(ofs.szPathName, "C:\\Zentrave.Dat");
  // The handle from OF_EXIST says that the file is there, but it is already closed, so closing it
  // again must fail.
  EXPECT_EQ(_lclose(probe), HFILE_ERROR) << "OF_EXIST leaves nothing open";
  // OF_PARSE just works out the full name: it returns 0, resolves ".." although SUB does not
  // exist, and creates no file.
  EXPECT_EQ(OpenFile("C:\\SUB\\..\\NEW.TXT", &ofs, OF_PARSE), 0);
  EXPECT_STREQ(ofs.szPathName, "C:\\NEW.TXT");
  EXPECT_FALSE(fs::exists(OnC("NEW.TXT")));
  EXPECT_NE(OpenFile("C:\\zentrave.dat", &ofs, OF_DELETE), HFILE_ERROR);
  EXPECT_FALSE(fs::exists(OnC("Zentrave.Dat")));
}

TEST_F(FilesTest, BareNameIsFoundInTheWindowsDirectory) {
  WriteHost(OnC("WINDOWS/SYSTEM/SHARED.DLL"), "dll");
  // Makes the root of C: the current directory. The file is not there, so a bare name has to be
  // found by searching further, and the full path ends up in szPathName.
  ASSERT_EQ(DosChangeDir("C:\\"), 0);
  ASSERT_EQ(DosSetCurrentDrive(2), 0);
  OFSTRUCT ofs;
  const HFILE file = OpenFile("shared.dll", &ofs, OF_READ);
  ASSERT_NE(file, HFILE_ERROR);
  EXPECT_STREQ(ofs.szPathName, "C:\\WINDOWS\\SYSTEM\\SHARED.DLL");
  _lclose(file);
  EXPECT_EQ(OpenFile("nowhere.dll", &ofs, OF_READ), HFILE_ERROR);
  EXPECT_EQ(ofs.nErrCode, DOSERR_FILE_NOT_FOUND);
}

TEST_F(FilesTest, LopenAndLcreat) {
  EXPECT_EQ(_lopen("C:\\MISSING", READ), HFILE_ERROR);
  const HFILE created = _lcreat("C:\\NEW.TXT", 0);
  ASSERT_NE(created, HFILE_ERROR);
  EXPECT_EQ(_lwrite(created, "abc", 3), 3u);
  _lclose(created);
  // Sharing flags may be combined with the access mode and must not change it: the handle still
  // refuses writes.
  const HFILE reader = _lopen("c:\\new.txt", READ | OF_SHARE_DENY_WRITE);
  ASSERT_NE(reader, HFILE_ERROR);
  EXPECT_EQ(_lwrite(reader, "x", 1), static_cast<UINT>(HFILE_ERROR)) << "opened for reading only";
  char buffer[4] = {};
  EXPECT_EQ(_lread(reader, buffer, 3), 3u);
  EXPECT_STREQ(buffer, "abc");
  _lclose(reader);
  // The attribute applies to the file from now on; the handle that created it is valid all the
  // same.
  const HFILE readOnly = _lcreat("C:\\RO.TXT", _A_RDONLY);
  ASSERT_NE(readOnly, HFILE_ERROR);
  _lclose(readOnly);
  EXPECT_EQ(DosGetFileAttributes("C:\\RO.TXT") & _A_RDONLY, _A_RDONLY);
}

// A FIFO or a device where a file is expected is refused at once with the
// code of an unreadable file; a plain open of a FIFO would wait for ever.
TEST_F(FilesTest, WhatIsNoRegularFileIsRefusedWithoutWaiting) {
  ASSERT_EQ(mkfifo(OnC("PIPE").c_str(), 0666), 0);
  // Maps F: to /dev, so that F:\NULL and F:\FULL reach the character devices there despite their
  // capitals.
  setenv("ZT_DRIVE_F", "/dev", 1);
  zt::InitKernel();
  const struct {
    const char* path;
    UINT style;
  } cases[] = {{"C:\\PIPE", OF_READ},  {"C:\\PIPE", OF_WRITE},  {"C:\\PIPE", OF_READWRITE},
               {"C:\\PIPE", OF_EXIST}, {"C:\\PIPE", OF_CREATE}, {"F:\\NULL", OF_READWRITE},
               {"F:\\FULL", OF_WRITE}};
  for (const auto& c : cases) {
    // Each open runs in a child, so one that blocks cannot hang the test program. What the child
    // stores in ofs does not come back, so both checks are made inside and just the verdict is
    // returned.
    const auto outcome = zt::test::RunInChild([&] {
      OFSTRUCT ofs;
      return OpenFile(c.path, &ofs, c.style) == HFILE_ERROR && ofs.nErrCode == DOSERR_ACCESS_DENIED;
    });
    EXPECT_EQ(outcome, zt::test::ChildOutcome::Passed) << c.path << " style " << c.style;
  }
  const struct {
    const char* name;
    // Lambdas without captures convert to plain function pointers, which lets the table hold calls
    // with different arguments.
    HFILE (*open)();
  } calls[] = {{"_lopen READ", [] { return _lopen("C:\\PIPE", READ); }},
               {"_lopen WRITE", [] { return _lopen("C:\\PIPE", WRITE); }},
               {"_lcreat", [] { return _lcreat("C:\\PIPE", 0); }}};
  for (const auto& call : calls) {
    const auto outcome = zt::test::RunInChild([&] { return call.open() == HFILE_ERROR; });
    EXPECT_EQ(outcome, zt::test::ChildOutcome::Passed) << call.name;
  }
  unsetenv("ZT_DRIVE_F");
}

TEST_F(FilesTest, WriteStoppedPartWayGivesTheShortCount) {
  const HFILE file = _lcreat("C:\\BIG.DAT", 0);
  ASSERT_NE(file, HFILE_ERROR);
  const std::string data(300, 'x');
  UINT first = 0, second = 0;
  // With room for 100 bytes, the first write stores 100 of 300 and reports that. The second starts
  // at the limit, cannot store a byte, and so is an error and not a count of 0. The results are
  // checked after the limit has been lifted.
  WithFileSizeLimit(100, [&] {
    first = _lwrite(file, data.data(), 300);
    second = _lwrite(file, data.data(), 10);
  });
  EXPECT_EQ(first, 100u);
  EXPECT_EQ(second, static_cast<UINT>(HFILE_ERROR));
  _lclose(file);
}

TEST_F(FilesTest, HandlesAreSmallAndReused) {
  const HFILE a = _lcreat("C:\\A", 0);
  const HFILE b = _lcreat("C:\\B", 0);
  // DOS programs expect handles 0 to 4 to be the standard ones, so files start at 5 or above.
  EXPECT_GE(a, 5);
  EXPECT_EQ(b, a + 1);
  EXPECT_GE(zt::HostDescriptor(a), 0);
  _lclose(a);
  // A closed handle has no host descriptor any more. Its number is free again, and the next file
  // gets it although "b", the higher one, is still open.
  EXPECT_EQ(zt::HostDescriptor(a), -1);
  const HFILE c = _lcreat("C:\\C", 0);
  EXPECT_EQ(c, a);
  _lclose(b);
  _lclose(c);
}

}  // namespace
