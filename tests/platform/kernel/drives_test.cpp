// Drive mapping, the standard directories and the DOS directory services.
#include <cstring>

#include "kernel/host.h"
#include "temp_drives.h"

namespace fs = std::filesystem;

namespace {

using DrivesTest = TempDrives;

TEST_F(DrivesTest, WindowsAndSystemDirectoriesExistOnDriveC) {
  char buffer[64];
  EXPECT_EQ(GetWindowsDirectory(buffer, sizeof buffer), strlen("C:\\WINDOWS"));
  EXPECT_STREQ(buffer, "C:\\WINDOWS");
  GetSystemDirectory(buffer, sizeof buffer);
  EXPECT_STREQ(buffer, "C:\\WINDOWS\\SYSTEM");
  EXPECT_TRUE(fs::is_directory(OnC("WINDOWS/SYSTEM")));
  // Success returns the length without the terminator, 10 here. A buffer that is too small gets
  // the size needed with it, 11, so a result larger than the buffer signals failure.
  EXPECT_EQ(GetWindowsDirectory(buffer, 5), strlen("C:\\WINDOWS") + 1) << "too small: size needed";
}

TEST_F(DrivesTest, DriveCDefaultsToTheDataHome) {
  // The default applies only while no drive C variable is set. InitKernel has to run again because
  // the drives are mapped from the environment at that point.
  unsetenv("ZT_DRIVE_C");
  setenv("XDG_DATA_HOME", root_.c_str(), 1);
  zt::InitKernel();
  EXPECT_EQ(zt::HostPathFromDos("C:\\WINDOWS"), (root_ / "zentraver/C/WINDOWS").string());
  EXPECT_TRUE(fs::is_directory(root_ / "zentraver/C/WINDOWS/SYSTEM"));
  unsetenv("XDG_DATA_HOME");
}

TEST_F(DrivesTest, ExistingNamesMatchWithoutRegardToCase) {
  WriteHost(OnC("Apps/ReadMe.txt"), "x");
  EXPECT_EQ(zt::HostPathFromDos("c:\\APPS\\README.TXT"), OnC("Apps/ReadMe.txt").string());
  // Forward slashes work, and "x" followed by ".." cancels out even though no directory "x"
  // exists.
  EXPECT_EQ(zt::HostPathFromDos("C:/apps/./x/../readme.TXT"), OnC("Apps/ReadMe.txt").string());
  // A name that does not exist keeps its spelling, under the existing parent.
  EXPECT_EQ(zt::HostPathFromDos("C:\\APPS\\NEW.DAT"), OnC("Apps/NEW.DAT").string());
  // ".." never climbs out of a drive.
  EXPECT_EQ(zt::HostPathFromDos("C:\\..\\..\\APPS"), OnC("Apps").string());
}

TEST_F(DrivesTest, BadNamesAndUnmappedDrivesHaveNoHostPath) {
  // An unmapped drive, characters that DOS names may not hold, wildcards, an empty name and a
  // digit as drive letter give no path, rather than a wrong one.
  for (const char* bad : {"Q:\\X", "C:\\A|B", "C:\\A*", "", "1:\\X", "C:\\a\"b"}) {
    EXPECT_FALSE(zt::HostPathFromDos(bad).has_value()) << bad;
  }
}

TEST_F(DrivesTest, HostPathsComeBackAsDosPaths) {
  fs::create_directories(OnC("Apps"));
  EXPECT_EQ(zt::DosPathFromHost(OnC("Apps").string()), "C:\\Apps");
  // The root of a drive keeps its backslash; "A:" alone would mean the current directory of that
  // drive.
  EXPECT_EQ(zt::DosPathFromHost((root_ / "A").string()), "A:\\");
  // Outside every mapped drive: the fallback drive Z: is the host root.
  EXPECT_EQ(zt::DosPathFromHost("/usr/share"), "Z:\\usr\\share");
  EXPECT_EQ(zt::HostPathFromDos("Z:\\USR\\SHARE"), "/usr/share");
}

TEST_F(DrivesTest, ModuleFileNameIsTheDosPathOfTheExecutable) {
  char name[OFS_MAXPATHNAME];
  ASSERT_GT(GetModuleFileName(nullptr, name, sizeof name), 0);
  const std::string dos = name;
  EXPECT_EQ(dos.substr(0, 3), "Z:\\");
  // The DOS name ends in .EXE whatever the host file is called. The check below therefore compares
  // file identity and not spelling.
  EXPECT_EQ(dos.substr(dos.size() - 4), ".EXE");
  // The DOS name leads back to the program itself.
  EXPECT_TRUE(fs::equivalent(*zt::HostPathFromDos(dos), fs::read_symlink("/proc/self/exe")));
  // Four bytes hold three characters and the terminator. The name is cut to fit, and the count
  // returned leaves the terminator out.
  EXPECT_EQ(GetModuleFileName(nullptr, name, 4), 3);
  EXPECT_STREQ(name, "Z:\\");
}

TEST_F(DrivesTest, DriveTypes) {
  setenv("ZT_DRIVE_D", root_.c_str(), 1);
  zt::InitKernel();
  // Drives count from 0 for A:, so 2 is C: and 3 the D: mapped above. B: has no mapping and does
  // not exist.
  EXPECT_EQ(GetDriveType(0), static_cast<UINT>(DRIVE_REMOVABLE));  // A:
  EXPECT_EQ(GetDriveType(2), static_cast<UINT>(DRIVE_FIXED));
  EXPECT_EQ(GetDriveType(3), static_cast<UINT>(DRIVE_FIXED));
  EXPECT_EQ(GetDriveType(1), static_cast<UINT>(DRIVE_DOESNOTEXIST));
  unsetenv("ZT_DRIVE_D");
}

TEST_F(DrivesTest, CurrentDirectoryPerDriveResolvesRelativePaths) {
  fs::create_directories(OnC("Apps/Tools"));
  // Each drive has its own current directory. Relative names start from that of the current drive,
  // and "A:F" from that of A:, whichever drive is current.
  ASSERT_EQ(DosSetCurrentDrive(2), 0);
  ASSERT_EQ(DosChangeDir("c:\\apps"), 0);
  ASSERT_EQ(DosChangeDir("TOOLS"), 0);
  char dir[OFS_MAXPATHNAME];
  // Here 0 stands for the current drive, unlike DosSetCurrentDrive, where 0 is A:.
  ASSERT_EQ(DosGetCurrentDir(0, dir, sizeof dir), 0);
  EXPECT_STREQ(dir, "C:\\Apps\\Tools") << "kept as the host spells it";
  EXPECT_EQ(zt::HostPathFromDos("X.TXT"), OnC("Apps/Tools/X.TXT").string());
  EXPECT_EQ(zt::HostPathFromDos("..\\Y"), OnC("Apps/Y").string());
  EXPECT_EQ(zt::CurrentHostDirectory(), OnC("Apps/Tools").string());

  // Changing A:'s directory leaves the current drive and C:'s directory.
  fs::create_directories(root_ / "A/DISK1");
  ASSERT_EQ(DosChangeDir("A:\\DISK1"), 0);
  EXPECT_EQ(DosGetCurrentDrive(), 2);
  EXPECT_EQ(zt::HostPathFromDos("A:F"), (root_ / "A/DISK1/F").string());
  EXPECT_EQ(DosSetCurrentDrive(0), 0);
  EXPECT_EQ(zt::HostPathFromDos("F"), (root_ / "A/DISK1/F").string());
  // Switching to A: must not lose the directory that C: was left in.
  EXPECT_EQ(zt::HostPathFromDos("C:Z"), OnC("Apps/Tools/Z").string());
}

TEST_F(DrivesTest, ChangeDirAndDriveErrors) {
  WriteHost(OnC("FILE"), "x");
  EXPECT_EQ(DosChangeDir("C:\\MISSING"), DOSERR_PATH_NOT_FOUND);
  // A plain file is no directory, and it gets the same code as a missing one.
  EXPECT_EQ(DosChangeDir("C:\\FILE"), DOSERR_PATH_NOT_FOUND);
  EXPECT_EQ(DosChangeDir("Q:\\"), DOSERR_INVALID_DRIVE);
  // Counting from 0, 16 is Q:, which is not mapped.
  EXPECT_EQ(DosSetCurrentDrive(16), DOSERR_INVALID_DRIVE);
  EXPECT_EQ(DosChangeDir("C:"), 0) << "a bare drive is its current directory";
}

TEST_F(DrivesTest, MakeRemoveDeleteAndRename) {
  EXPECT_EQ(DosMakeDir("C:\\NEW"), 0);
  EXPECT_TRUE(fs::is_directory(OnC("NEW")));
  // The name differs only in case from the directory just made, so it counts as the same one.
  EXPECT_EQ(DosMakeDir("c:\\new"), DOSERR_ACCESS_DENIED) << "exists";
  EXPECT_EQ(DosMakeDir("C:\\NONE\\SUB"), DOSERR_PATH_NOT_FOUND);

  WriteHost(OnC("NEW/A.TXT"), "a");
  EXPECT_EQ(DosRemoveDir("C:\\NEW"), DOSERR_ACCESS_DENIED) << "not empty";
  EXPECT_EQ(DosRenameFile("C:\\NEW\\a.txt", "C:\\NEW\\B.TXT"), 0);
  EXPECT_TRUE(fs::exists(OnC("NEW/B.TXT")));
  WriteHost(OnC("NEW/C.TXT"), "c");
  // The host's own rename would replace the target without asking, so an existing target has to be
  // caught first.
  EXPECT_EQ(DosRenameFile("C:\\NEW\\B.TXT", "C:\\NEW\\C.TXT"), DOSERR_ACCESS_DENIED)
      << "no replacing";
  EXPECT_EQ(DosRenameFile("C:\\NEW\\B.TXT", "A:\\B.TXT"), DOSERR_NOT_SAME_DEVICE);
  EXPECT_EQ(DosRenameFile("C:\\NEW\\GONE", "C:\\NEW\\X"), DOSERR_FILE_NOT_FOUND);

  // Write permission on the host file stands for the DOS read-only attribute. On the host that
  // alone would not prevent deletion, so DosDeleteFile has to refuse by itself.
  fs::permissions(OnC("NEW/C.TXT"), fs::perms::owner_read);
  EXPECT_EQ(DosGetFileAttributes("C:\\NEW\\C.TXT") & _A_RDONLY, _A_RDONLY);
  EXPECT_EQ(DosDeleteFile("C:\\NEW\\C.TXT"), DOSERR_ACCESS_DENIED) << "read-only";
  EXPECT_EQ(DosDeleteFile("C:\\NEW\\B.TXT"), 0);
  EXPECT_EQ(DosDeleteFile("C:\\NEW\\B.TXT"), DOSERR_FILE_NOT_FOUND);
  // A missing directory on the way gives "path not found"; a missing last part gives "file not
  // found".
  EXPECT_EQ(DosDeleteFile("C:\\GONE\\B.TXT"), DOSERR_PATH_NOT_FOUND);

  ASSERT_EQ(DosChangeDir("C:\\NEW"), 0);
  // Empties the directory so that being current is the one reason left to refuse. Once the current
  // directory moves to the root, the same call succeeds.
  fs::remove(OnC("NEW/C.TXT"));
  EXPECT_EQ(DosRemoveDir("C:\\NEW"), DOSERR_CURRENT_DIRECTORY);
  ASSERT_EQ(DosChangeDir("C:\\"), 0);
  EXPECT_EQ(DosRemoveDir("C:\\NEW"), 0);
  EXPECT_EQ(DosGetFileAttributes("C:\\NEW"), -1);
}

TEST_F(DrivesTest, FindFirstAndNextFollowDosWildcards) {
  for (const char* name : {"ZENTRAVE.EXE", "zentrave.dat", "README", "NOTES.TXT"}) {
    WriteHost(OnC(std::string("D/") + name), "12345");
  }
  fs::create_directories(OnC("D/SUB"));
  // Names are expected in byte order, capitals before small letters, which puts "zentrave.dat"
  // last. "*.*" also matches names without an extension, while "*." matches just those. _A_SUBDIR
  // adds directories to the files and does not filter the files out.
  const struct {
    const char* pattern;
    UINT attributes;
    std::vector<std::string> names;
  } cases[] = {
      {"C:\\D\\*.*", 0, {"NOTES.TXT", "README", "ZENTRAVE.EXE", "zentrave.dat"}},
      {"C:\\D\\*.*", _A_SUBDIR, {"NOTES.TXT", "README", "SUB", "ZENTRAVE.EXE", "zentrave.dat"}},
      {"C:\\d\\ZENTRAVE.*", 0, {"ZENTRAVE.EXE", "zentrave.dat"}},
      {"C:\\D\\README.*", 0, {"README"}},
      {"C:\\D\\*.", 0, {"README"}},
      {"C:\\D\\?OTES.T?T", 0, {"NOTES.TXT"}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> found;
    DOSFINDDATA data;
    // The search state lives in data, so DosFindNext must get the same structure that DosFindFirst
    // filled.
    for (int r = DosFindFirst(c.pattern, c.attributes, &data); r == 0; r = DosFindNext(&data)) {
      found.push_back(data.name);
      if (found.back() == "README") {
        EXPECT_EQ(data.size, 5u);
        EXPECT_EQ(data.attrib & _A_SUBDIR, 0);
      }
    }
    EXPECT_EQ(found, c.names) << c.pattern;
  }
  DOSFINDDATA data;
  EXPECT_EQ(DosFindFirst("C:\\D\\*.BAK", 0, &data), DOSERR_FILE_NOT_FOUND);
  EXPECT_EQ(DosFindFirst("C:\\NONE\\*.*", 0, &data), DOSERR_PATH_NOT_FOUND);
}

TEST_F(DrivesTest, TempFileNamesAreUniqueAndCreated) {
  char first[OFS_MAXPATHNAME], second[OFS_MAXPATHNAME];
  // Number 0 asks for an unused name and creates the file. That is what makes the second call,
  // with the same arguments, come up with another name.
  ASSERT_NE(GetTempFileName(0, "ZEN", 0, first), 0);
  ASSERT_NE(GetTempFileName(0, "ZEN", 0, second), 0);
  EXPECT_STRNE(first, second);
  // Searching backwards from position 0 can match at the start alone, so this tests the prefix.
  EXPECT_EQ(std::string(first).rfind("C:\\WINDOWS\\TEMP\\~ZEN", 0), 0u) << first;
  EXPECT_TRUE(fs::exists(*zt::HostPathFromDos(first)));
  // A non-zero number is used as given, in four hexadecimal digits: 0x12 becomes "0012". The flag
  // with 'A' picks the drive.
  EXPECT_EQ(GetTempFileName(TF_FORCEDRIVE | 'A', "X", 0x12, first), 0x12);
  EXPECT_STREQ(first, "A:\\~X0012.TMP");
  EXPECT_FALSE(fs::exists(root_ / "A/~X0012.TMP")) << "a given number creates nothing";
}

}  // namespace
