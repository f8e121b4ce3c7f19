// The version library on a temporary drive C: (target) and A: (source),
// with program files that differ only in their version information. A
// full disk and a failing source come from this program's own
// copy_file_range, which stands in for the system's while a test arms it.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "host_files.h"
#include "kernel/host.h"
#include "temp_drive.h"
#include "ver/host.h"
#include "winapi/kernel.h"
#include "winapi/ver.h"

namespace fs = std::filesystem;

namespace {

// What the armed copy does: fail with `failError` after the first piece,
// or empty the source first (a source that vanishes under the copy).
int failError = 0;
// Wins over failError when both are set, as the copy below tests it first.
bool shrinkSource = false;
// Counts calls made while armed, and must be zero before a case so that its first piece goes
// through.
int piecesCopied = 0;

}  // namespace

// It has the C library's name and signature, so calls linked into this program land here. Unarmed,
// it hands them to the system unchanged. Armed, the first call copies one piece and the next one
// meets the failure, with part of the target already written.
extern "C" ssize_t copy_file_range(int in, loff_t* inOffset, int out, loff_t* outOffset,
                                   size_t length, unsigned int flags) {
  const bool armed = failError != 0 || shrinkSource;
  // The count is read before it is raised, so the first armed call sees 0 and passes. Unarmed
  // calls stop at the first test and are not counted.
  if (armed && piecesCopied++ > 0) {
    if (shrinkSource) {
      // Goes through /proc because ftruncate needs a writable descriptor and the source may be
      // open for reading alone. After the cut the real call still runs below and finds the end of
      // the file.
      if (truncate(("/proc/self/fd/" + std::to_string(in)).c_str(), 0) != 0) return -1;
    } else {
      errno = failError;
      return -1;
    }
  }
  // Without this limit one call could copy the whole file, and there would be no second piece to
  // fail.
  if (armed && length > 65536) length = 65536;
  // Enters the system directly, because calling the library function by name would lead back here.
  return syscall(SYS_copy_file_range, in, inOffset, out, outOffset, length, flags);
}

namespace {

using zt::test::ReadHostFile;
using zt::test::TempDrive;
using zt::test::WriteHostFile;

fs::path Fixture(const std::string& name) {
  return fs::path(ZT_VER_FIXTURES) / name;
}

// A program file whose version block says it is shorter than its header.
std::string DamagedVersion() {
  std::string bytes = ReadHostFile(Fixture("ver_fixture_v2"));
  const size_t key = bytes.find("VS_VERSION_INFO");
  // Two words stand before the key, and the first is the block's length, low byte first. It
  // becomes 2, less than the four bytes those two words take. If the key is not found, the file is
  // returned unchanged.
  if (key != std::string::npos && key >= 4) bytes[key - 4] = 2, bytes[key - 3] = 0;
  return bytes;
}

// Gives bare names, and matches the extension in capitals, as host file names are case-sensitive.
std::vector<std::string> TempFiles(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir))
    if (entry.path().extension() == ".TMP") names.push_back(entry.path().filename());
  return names;
}

class VerTest : public ::testing::Test {
 public:
  void SetUp() override {
    zt::InitKernel();
    fs::create_directories(c_.HostPath("APP"));
    zt::ver::inUseGraceMs = 100;
    failError = 0;
    shrinkSource = false;
    piecesCopied = 0;
  }
  void TearDown() override {
    failError = 0;
    shrinkSource = false;
    // Gives the owner's rights back, since a test may have made APP read-only and files cannot be
    // removed from a directory without write permission.
    for (const char* dir : {"APP", "WINDOWS", "WINDOWS/SYSTEM"})
      if (fs::exists(c_.HostPath(dir)))
        fs::permissions(c_.HostPath(dir), fs::perms::owner_all, fs::perm_options::add);
  }
  void Source(const std::string& name, const fs::path& from) {
    fs::copy_file(from, a_.HostPath(name), fs::copy_options::overwrite_existing);
  }
  DWORD Install(UINT flags, const char* name, const char* destDir = "C:\\APP\\",
                const char* curDir = "C:\\APP\\") {
    // The length goes in as the buffer's size and comes back as the size of the name, so it is set
    // afresh before each call.
    tmpLength_ = sizeof tmp_;
    return VerInstallFile(flags, name, name, "A:", destDir, curDir, tmp_, &tmpLength_);
  }

  TempDrive c_{'C'};
  TempDrive a_{'A'};
  char tmp_[256] = "";
  UINT tmpLength_ = 0;
};

// Version against version, with and without the force flag: what the
// result says, and whether the target then holds the source.
TEST_F(VerTest, VersionsDecideUnlessForced) {
  struct Case {
    const char* source;
    const char* target;  // nullptr: no target yet; "damaged": a broken version block
    UINT flags;
    DWORD result;
  };
  // The result for an older source: the target stays, and the new file waits under a temporary
  // name.
  const DWORD kOld = VIF_SRCOLD | VIF_MISMATCH | VIF_TEMPFILE;
  // A source is held back when it is older or differs in language, code page or type. A target
  // with a broken version block does not hold it back. The 1.9 fixture has the highest possible
  // low half, 0xFFFFFFFF, and still counts as older than v2, so the high half decides first.
  const Case cases[] = {
      {"ver_fixture_v1", nullptr, 0, 0},
      {"ver_fixture_v2", "ver_fixture_v1", 0, 0},
      {"ver_fixture_v2", "ver_fixture_v2b", 0, 0},
      {"ver_fixture_v1", "ver_fixture_v2", 0, kOld},
      {"ver_fixture_v1_9", "ver_fixture_v2", 0, kOld},
      {"ver_fixture_v1", "ver_fixture_v2", VIFF_FORCEINSTALL, 0},
      {"ver_fixture_german", "ver_fixture_v2", 0, VIF_DIFFLANG | VIF_MISMATCH | VIF_TEMPFILE},
      {"ver_fixture_dos", "ver_fixture_v2", 0, VIF_DIFFCODEPG | VIF_MISMATCH | VIF_TEMPFILE},
      {"ver_fixture_dll", "ver_fixture_v2", 0, VIF_DIFFTYPE | VIF_MISMATCH | VIF_TEMPFILE},
      {"ver_fixture_dll", "ver_fixture_v2", VIFF_FORCEINSTALL, 0},
      {"ver_fixture_v1", "damaged", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.source) + " over " + (c.target ? c.target : "nothing"));
    const fs::path target = c_.HostPath("APP/PROG.EXE");
    fs::remove(target);
    // A case that ends in a mismatch leaves its temporary file behind, which would upset the count
    // in the next one.
    for (const auto& name : TempFiles(c_.HostPath("APP"))) fs::remove(c_.HostPath("APP") / name);
    if (c.target && std::string(c.target) == "damaged") WriteHostFile(target, DamagedVersion());
    else if (c.target) fs::copy_file(Fixture(c.target), target);
    const std::string before = ReadHostFile(target);
    Source("PROG.EXE", Fixture(c.source));

    EXPECT_EQ(Install(c.flags, "PROG.EXE"), static_cast<DWORD>(c.result));
    const std::string source = ReadHostFile(Fixture(c.source));
    if (c.result == 0) {
      EXPECT_EQ(ReadHostFile(target), source);
      EXPECT_EQ(tmp_[0], '\0');
      EXPECT_TRUE(TempFiles(c_.HostPath("APP")).empty());
      // The installed program must also be executable by its owner, not just hold the right bytes.
      EXPECT_NE(fs::status(target).permissions() & fs::perms::owner_exec, fs::perms::none);
    } else {
      EXPECT_EQ(ReadHostFile(target), before);
      // Exactly one temporary file may exist, and it must be the one whose name was handed back.
      ASSERT_EQ(TempFiles(c_.HostPath("APP")), std::vector<std::string>{tmp_});
      EXPECT_EQ(ReadHostFile(c_.HostPath("APP") / tmp_), source);
      EXPECT_EQ(tmpLength_, std::strlen(tmp_) + 1);
    }
  }
}

// Failures: the target keeps its old contents, no temporary file stays,
// and the result names the cause.
TEST_F(VerTest, FailuresKeepTheTargetAndLeaveNoTemporaryFile) {
  struct Case {
    const char* what;
    // A plain function pointer is enough, because the lambdas capture nothing: they set the
    // globals or reach the drives through the test passed in.
    void (*arrange)(VerTest&);
    DWORD result;
  };
  // A full disk and a used-up quota give the same result, while a read error is blamed on the
  // source. A source cut to nothing after the first piece must also count as unreadable, not as a
  // shorter file copied in full.
  const Case cases[] = {
      {"disk full", [](VerTest&) { failError = ENOSPC; }, VIF_OUTOFSPACE},
      {"quota", [](VerTest&) { failError = EDQUOT; }, VIF_OUTOFSPACE},
      {"source fails to read", [](VerTest&) { failError = EIO; }, VIF_CANNOTREADSRC},
      {"source vanishes mid-copy", [](VerTest&) { shrinkSource = true; }, VIF_CANNOTREADSRC},
      {"read-only target",
       [](VerTest& t) { fs::permissions(t.c_.HostPath("APP/BIG.EXE"), fs::perms::owner_read); },
       VIF_WRITEPROT},
      {"read-only directory",
       [](VerTest& t) {
         fs::permissions(t.c_.HostPath("APP"), fs::perms::owner_read | fs::perms::owner_exec);
       },
       VIF_WRITEPROT},
      {"no source", [](VerTest& t) { fs::remove(t.a_.HostPath("BIG.EXE")); }, VIF_CANNOTREADSRC},
  };
  // At 307200 bytes the file needs five pieces of up to 65536, so the armed second call is
  // reached.
  std::string big(300 * 1024, '\0');
  for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 7);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path target = c_.HostPath("APP/BIG.EXE");
    // Undoes the rights a previous case took away before the files are written again; a read-only
    // target could not be opened for writing.
    fs::permissions(c_.HostPath("APP"), fs::perms::owner_all, fs::perm_options::add);
    if (fs::exists(target)) fs::permissions(target, fs::perms::owner_all);
    WriteHostFile(target, "the old program");
    WriteHostFile(a_.HostPath("BIG.EXE"), big);
    // The last case may have left this above zero, which would make the first piece fail at once.
    piecesCopied = 0;
    // Comes after both files are in place, because it may remove the source, take rights away or
    // arm the copy.
    c.arrange(*this);
    // Forced, so that the result comes from the arranged failure and not from comparing versions.
    EXPECT_EQ(Install(VIFF_FORCEINSTALL, "BIG.EXE"), static_cast<DWORD>(c.result));
    failError = 0;
    shrinkSource = false;
    EXPECT_EQ(ReadHostFile(target), "the old program");
    EXPECT_TRUE(TempFiles(c_.HostPath("APP")).empty());
  }
}

TEST_F(VerTest, BadDirectoriesAndNamesAreRefused) {
  WriteHostFile(a_.HostPath("PROG.EXE"), "new");
  // A directory stands where the target should go, so there is no old file that could be deleted.
  fs::create_directories(c_.HostPath("APP/PROG.EXE"));
  EXPECT_EQ(Install(VIFF_FORCEINSTALL, "PROG.EXE"), static_cast<DWORD>(VIF_CANNOTDELETE));
  EXPECT_EQ(Install(VIFF_FORCEINSTALL, "PROG.EXE", "C:\\MISSING\\"),
            static_cast<DWORD>(VIF_CANNOTCREATE));
  // Install passes the name for both source and target, and the result names the source. The call
  // below pairs a good source name with a bad target name to get the other result.
  EXPECT_EQ(Install(VIFF_FORCEINSTALL, "..\\PROG.EXE"), static_cast<DWORD>(VIF_CANNOTREADSRC));
  UINT length = 256;
  EXPECT_EQ(VerInstallFile(VIFF_FORCEINSTALL, "PROG.EXE", "..\\X.EXE", "A:", "C:\\APP\\",
                           "C:\\APP\\", tmp_, &length),
            static_cast<DWORD>(VIF_CANNOTCREATE));
}

TEST_F(VerTest, TooSmallNameBufferLeavesNoTemporaryFile) {
  fs::copy_file(Fixture("ver_fixture_v2"), c_.HostPath("APP/PROG.EXE"));
  Source("PROG.EXE", Fixture("ver_fixture_v1"));
  char small[4] = "";
  UINT length = sizeof small;
  EXPECT_EQ(
      VerInstallFile(0, "PROG.EXE", "PROG.EXE", "A:", "C:\\APP\\", "C:\\APP\\", small, &length),
      static_cast<DWORD>(VIF_SRCOLD | VIF_MISMATCH | VIF_BUFFTOOSMALL));
  // Eight characters, a dot, three more and the NUL make 13. The needed length is reported
  // although the buffer holds 4, and the file is removed because the caller has no name to find it
  // by.
  EXPECT_EQ(length, 13u);  // ZVxxxxxx.TMP and its NUL
  EXPECT_TRUE(TempFiles(c_.HostPath("APP")).empty());
}

// A running program of ours is not replaced under it; once it has ended,
// it is.
TEST_F(VerTest, RunningProgramIsInUse) {
  const fs::path target = c_.HostPath("APP/PROG.EXE");
  fs::copy_file(Fixture("ver_fixture_v1"), target);
  Source("PROG.EXE", Fixture("ver_fixture_v2"));
  const pid_t child = fork();
  // The child becomes the fixture program, which waits until killed. If that fails, _exit ends it
  // without running the test program's own exit handlers.
  if (child == 0) {
    execl(target.c_str(), "PROG.EXE", "wait", static_cast<char*>(nullptr));
    _exit(127);
  }
  ASSERT_GT(child, 0);
  // The child needs a moment to start the program; until then the target would not yet count as in
  // use.
  while (!zt::ver::IsRunningProgram(target))
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_EQ(Install(0, "PROG.EXE"), static_cast<DWORD>(VIF_FILEINUSE));
  EXPECT_EQ(ReadHostFile(target), ReadHostFile(Fixture("ver_fixture_v1")));
  EXPECT_TRUE(TempFiles(c_.HostPath("APP")).empty());

  char curDir[256], destDir[256];
  UINT curLength = sizeof curDir, destLength = sizeof destDir;
  // The file is found in its destination directory, so being in use is the one thing reported.
  EXPECT_EQ(
      VerFindFile(0, "PROG.EXE", nullptr, "C:\\APP\\", curDir, &curLength, destDir, &destLength),
      static_cast<UINT>(VFF_FILEINUSE));

  kill(child, SIGKILL);
  // Waits until the child has really ended, since kill returns before that is certain.
  waitpid(child, nullptr, 0);
  EXPECT_EQ(Install(0, "PROG.EXE"), 0u);
}

// A copy found outside the destination is removed once the new one is in,
// unless the caller keeps it.
TEST_F(VerTest, CopyElsewhereIsDeletedUnlessKept) {
  WriteHostFile(a_.HostPath("SHARED.EXE"), "new");
  WriteHostFile(c_.HostPath("WINDOWS/SHARED.EXE"), "old");
  tmpLength_ = sizeof tmp_;
  // The current directory differs from the destination, so the old copy is not overwritten by the
  // install and has to be deleted separately.
  EXPECT_EQ(VerInstallFile(0, "SHARED.EXE", "SHARED.EXE", "A:", "C:\\WINDOWS\\SYSTEM",
                           "C:\\WINDOWS", tmp_, &tmpLength_),
            0u);
  EXPECT_EQ(ReadHostFile(c_.HostPath("WINDOWS/SYSTEM/SHARED.EXE")), "new");
  EXPECT_FALSE(fs::exists(c_.HostPath("WINDOWS/SHARED.EXE")));

  WriteHostFile(c_.HostPath("WINDOWS/SHARED.EXE"), "old");
  EXPECT_EQ(VerInstallFile(VIFF_DONTDELETEOLD, "SHARED.EXE", "SHARED.EXE",
                           "A:", "C:\\WINDOWS\\SYSTEM", "C:\\WINDOWS", tmp_, &tmpLength_),
            0u);
  EXPECT_TRUE(fs::exists(c_.HostPath("WINDOWS/SHARED.EXE")));
}

TEST_F(VerTest, FindFileNamesTheDestinationAndTheCopyFound) {
  struct Case {
    UINT flags;
    const char* present;  // host directory under C: holding the file, or nullptr
    const char* cur;
    const char* dest;
    UINT result;
  };
  // Shared files belong in the system directory, others in the application's. VFF_CURNEDEST marks
  // a copy found somewhere else; finding none gives an empty name and 0. The application directory
  // comes back as the caller wrote it, closing backslash included.
  const Case cases[] = {
      {VFFF_ISSHAREDFILE, nullptr, "", "C:\\WINDOWS\\SYSTEM", 0},
      {VFFF_ISSHAREDFILE, "WINDOWS/SYSTEM", "C:\\WINDOWS\\SYSTEM", "C:\\WINDOWS\\SYSTEM", 0},
      {VFFF_ISSHAREDFILE, "WINDOWS", "C:\\WINDOWS", "C:\\WINDOWS\\SYSTEM", VFF_CURNEDEST},
      {VFFF_ISSHAREDFILE, "APP", "C:\\APP\\", "C:\\WINDOWS\\SYSTEM", VFF_CURNEDEST},
      {0, nullptr, "", "C:\\APP\\", 0},
      {0, "APP", "C:\\APP\\", "C:\\APP\\", 0},
      {0, "WINDOWS/SYSTEM", "C:\\WINDOWS\\SYSTEM", "C:\\APP\\", VFF_CURNEDEST},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.present ? c.present : "nowhere") + " " + c.dest);
    // Clears all three directories, or the copy from an earlier row could be found instead.
    for (const char* dir : {"APP", "WINDOWS", "WINDOWS/SYSTEM"})
      fs::remove(c_.HostPath(std::string(dir) + "/HELPER.EXE"));
    if (c.present) WriteHostFile(c_.HostPath(std::string(c.present) + "/HELPER.EXE"), "x");
    // Starts from a mark, so an empty answer passes just when the call has really written one.
    char cur[256] = "?", dest[256] = "?";
    UINT curLength = sizeof cur, destLength = sizeof dest;
    EXPECT_EQ(VerFindFile(c.flags, "HELPER.EXE", nullptr, "C:\\APP\\", cur, &curLength, dest,
                          &destLength),
              c.result);
    EXPECT_STREQ(cur, c.cur);
    EXPECT_STREQ(dest, c.dest);
    // Lengths include the NUL, so an empty name gives 1.
    EXPECT_EQ(curLength, std::strlen(c.cur) + 1);
    EXPECT_EQ(destLength, std::strlen(c.dest) + 1);
  }
}

TEST_F(VerTest, FindFileTellsOfSmallBuffers) {
  char cur[256], dest[5];
  UINT curLength = sizeof cur, destLength = sizeof dest;
  EXPECT_EQ(VerFindFile(VFFF_ISSHAREDFILE, "HELPER.EXE", nullptr, "C:\\APP\\", cur, &curLength,
                        dest, &destLength),
            static_cast<UINT>(VFF_BUFFTOOSMALL));
  // The needed size is reported in full, 17 characters and the NUL, while the five-byte buffer
  // gets the first four characters and its own NUL.
  EXPECT_EQ(destLength, sizeof "C:\\WINDOWS\\SYSTEM");
  EXPECT_STREQ(dest, "C:\\W");
}

TEST_F(VerTest, VersionInformationIsReadFromTheFile) {
  fs::copy_file(Fixture("ver_fixture_v1_9"), c_.HostPath("APP/PROG.EXE"));
  // Any value but 0 would do: the check below then shows that the call has cleared it.
  DWORD handle = 99;
  const DWORD size = GetFileVersionInfoSize("C:\\APP\\PROG.EXE", &handle);
  // The fixed part alone takes 52 bytes, thirteen DWORDs, and the block must also hold its header
  // and strings.
  ASSERT_GT(size, 52u);
  EXPECT_EQ(handle, 0u);
  std::vector<uint8_t> block(size);
  ASSERT_TRUE(GetFileVersionInfo("C:\\APP\\PROG.EXE", 0, size, block.data()));

  void* value = nullptr;
  UINT length = 0;
  ASSERT_TRUE(VerQueryValue(block.data(), "\\", &value, &length));
  ASSERT_EQ(length, sizeof(VS_FIXEDFILEINFO));
  VS_FIXEDFILEINFO fixed;
  // Copied out because the value points into a plain byte block, which need not be aligned for the
  // structure.
  std::memcpy(&fixed, value, sizeof fixed);
  EXPECT_EQ(fixed.dwSignature, static_cast<DWORD>(VS_FFI_SIGNATURE));
  // Each half packs two 16-bit numbers: 1 and 9 here, 65535 twice in the low half.
  EXPECT_EQ(fixed.dwFileVersionMS, 0x00010009u);
  EXPECT_EQ(fixed.dwFileVersionLS, 0xFFFFFFFFu);
  EXPECT_EQ(fixed.dwFileType, static_cast<DWORD>(VFT_APP));

  // Key names match without regard to case. In 040904e4 the first four digits are the language and
  // the last four the code page, 0x04E4 being 1252.
  ASSERT_TRUE(
      VerQueryValue(block.data(), "\\stringfileinfo\\040904e4\\ProductName", &value, &length));
  EXPECT_STREQ(static_cast<const char*>(value), "Fixture");
  ASSERT_TRUE(VerQueryValue(block.data(), "\\VarFileInfo\\Translation", &value, &length));
  ASSERT_EQ(length, 4u);
  const auto* translation = static_cast<const uint8_t*>(value);
  // Two words, low byte first: the language, then the code page.
  EXPECT_EQ(translation[0] | (translation[1] << 8), 0x0409);
  EXPECT_EQ(translation[2] | (translation[3] << 8), 1252);
  EXPECT_FALSE(VerQueryValue(block.data(), "\\StringFileInfo\\040904E4\\Missing", &value, &length));

  // A copy cut short answers only for what it holds.
  std::vector<uint8_t> cut(size);
  // The buffer keeps its full size and holds zeros past the first 120 bytes. The fixed part lies
  // within them, the translation does not.
  ASSERT_TRUE(GetFileVersionInfo("C:\\APP\\PROG.EXE", 0, 120, cut.data()));
  EXPECT_TRUE(VerQueryValue(cut.data(), "\\", &value, &length));
  EXPECT_FALSE(VerQueryValue(cut.data(), "\\VarFileInfo\\Translation", &value, &length));
}

TEST_F(VerTest, FilesWithoutGoodVersionInformationHaveNone) {
  WriteHostFile(c_.HostPath("APP/DAMAGED.EXE"), DamagedVersion());
  WriteHostFile(c_.HostPath("APP/README.TXT"), "plain text");
  DWORD handle = 0;
  // Three ways to have no version information: a damaged block, a file that is no program, and a
  // name that does not exist.
  for (const char* name : {"C:\\APP\\DAMAGED.EXE", "C:\\APP\\README.TXT", "C:\\APP\\NONE.EXE"}) {
    EXPECT_EQ(GetFileVersionInfoSize(name, &handle), 0u) << name;
    uint8_t block[64];
    EXPECT_FALSE(GetFileVersionInfo(name, 0, sizeof block, block)) << name;
  }
}

}  // namespace
