// The control file as tables of small INSTALL.INF fixtures on drive A:,
// compared line by line with the install log on drive C:.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "crlf_lines.h"
#include "host_files.h"
#include "install/dos_names.h"
#include "install/inf_file.h"
#include "install/install_log.h"
#include "kernel/clock.h"
#include "kernel/host.h"
#include "temp_drive.h"

namespace {

using zt::test::CrLfLines;

// Entries `from` to `to`, both included: Pairs("", 1, 2) gives Source1=S1.EXE, Target1=T1.EXE,
// Source2=S2.EXE, Target2=T2.EXE, one to a line. They carry no section header, so they belong to
// whichever section the caller wrote last.
std::string Pairs(const char* prefix, int from, int to) {
  std::ostringstream s;
  for (int k = from; k <= to; ++k)
    s << prefix << "Source" << k << "=S" << k << ".EXE\n"
      << prefix << "Target" << k << "=T" << k << ".EXE\n";
  return s.str();
}

// The log lines expected for the same range of Pairs, so the S and T names here must change
// together with those there.
std::vector<std::string> PairLines(int from, int to) {
  std::vector<std::string> lines;
  for (int k = from; k <= to; ++k)
    lines.push_back("  S" + std::to_string(k) + ".EXE -> T" + std::to_string(k) + ".EXE");
  return lines;
}

// The left side is taken by value, so kHead can start many expected logs and stay as it is. Both
// sides must be vectors, which is why the cases spell the type out even for a single line.
std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// What the log shows for kInstallHead with the source directory set in SetUp; the counts and
// entries follow it.
const std::vector<std::string> kHead = {"  Source dir = A:", "  Product = Zentraver",
                                        "  InstallID = Install2", "  Program = ZENTRAVE.EXE"};
// Ends while still inside [Install2], so a Files= line appended to it counts as program files.
const std::string kInstallHead = "[Install2]\nProduct=Zentraver\nProgram=ZENTRAVE.EXE\n";

class ControlFileTest : public ::testing::Test {
 protected:
  zt::test::TempDrive driveC{'C'};
  zt::test::TempDrive driveA{'A'};
  InstallState state;
  // Static because the handler set in SetUp captures nothing and can reach no fixture object. It
  // therefore outlives a test and has to be cleared before the next.
  static inline std::vector<int> failures;

  void SetUp() override {
    // The log's first line holds the date and time, so the clock is fixed for Read to compare it
    // exactly.
    zt::UseVirtualClock(zt::LocalDateTime{1993, 7, 5, 9, 4, 7, 1});
    zt::InitKernel();
    failures.clear();
    installLogFailed = [](int error) { failures.push_back(error); };
    state = InstallState{};
    state.sourceDir = "A:";
  }
  void TearDown() override { zt::UseSystemClock(); }

  // Reads `inf` (none when null) and returns the log's lines.
  std::vector<std::string> Read(const char* inf, bool* valid) {
    // With null, drive A: is left as it is: "no file" is true only while no earlier call in the
    // same test has written one.
    if (inf) zt::test::WriteHostFile(driveA.HostPath("INSTALL.INF"), inf);
    // ReadControlFile writes its findings to the log, so the log is open around it and closed
    // before it is read back.
    OpenInstallLog();
    *valid = ReadControlFile(state);
    CloseInstallLog();
    std::vector<std::string> lines =
        CrLfLines(zt::test::ReadHostFile(driveC.HostPath("Install.LOG")));
    // An ASSERT cannot be used in a function that returns a value, hence the check and then the
    // guard before front() and back().
    EXPECT_FALSE(lines.empty());
    if (!lines.empty()) {
      EXPECT_EQ(lines.front(), "Started installation on 1993/7/5 at 9:4:7");
      EXPECT_EQ(lines.back(), "End of installation");
      // Drops the opening and closing lines just checked, so the cases list only what
      // ReadControlFile logged.
      lines = std::vector<std::string>(lines.begin() + 1, lines.end() - 1);
    }
    return lines;
  }
};

TEST_F(ControlFileTest, EdgeCasesLogAndJudgeTheFile) {
  // Program and system files share a table of 20: 25 are cut to 20, which leaves no room for the
  // three system files.
  const std::string files25 =
      kInstallHead + "Files=25\n" + Pairs("", 1, 25) + "[System]\nFiles=3\n" + Pairs("", 1, 3);
  // Here 18 are taken, so 20 - 18 = 2 of the five system files still fit. Neither cut makes the
  // file invalid.
  const std::string files18plus5 =
      kInstallHead + "Files=18\n" + Pairs("", 1, 18) + "[System]\nFiles=5\n" + Pairs("", 1, 5);
  // Target2 is missing and reads as empty. The pair is still logged, with nothing after the arrow,
  // but the file is judged invalid.
  const std::string emptyTarget =
      kInstallHead + "Files=2\nSource1=A.EXE\nTarget1=A.EXE\nSource2=B.DLL\n";
  const std::string longNames =
      kInstallHead + "Files=1\nSource1=ABCDEFGH.IJKLMN\nTarget1=ABCDEFGHIJKLMNOP\n";
  const std::string none = kInstallHead + "Files=0\n";
  struct Case {
    const char* name;
    const char* inf;
    bool valid;
    std::vector<std::string> log;
  };
  // "no file" must stay first, since the later cases leave their INSTALL.INF on drive A:. The
  // state is not reset between cases either.
  const Case cases[] = {
      {"no file",
       nullptr,
       false,
       {"  Source dir = A:", "  Product = ", "  InstallID = Install2", "  Program = "}},
      {"Files=25", files25.c_str(), true,
       kHead + std::vector<std::string>{"  Files = 20"} + PairLines(1, 20) +
           std::vector<std::string>{"  SysFiles = 0"}},
      {"18 + 5", files18plus5.c_str(), true,
       kHead + std::vector<std::string>{"  Files = 18"} + PairLines(1, 18) +
           std::vector<std::string>{"  SysFiles = 2"} + PairLines(1, 2)},
      {"empty target", emptyTarget.c_str(), false,
       kHead + std::vector<std::string>{"  Files = 2", "  A.EXE -> A.EXE", "  B.DLL -> ",
                                        "  SysFiles = 0"}},
      {"both counts 0", none.c_str(), true,
       kHead + std::vector<std::string>{"  Files = 0", "  SysFiles = 0"}},
      // Cut to 12: "ABCDEFGH.IJK" is a plain name, "ABCDEFGHIJKL" is not.
      {"long names", longNames.c_str(), false,
       kHead + std::vector<std::string>{"  Files = 1", "  ABCDEFGH.IJK -> ABCDEFGHIJKL",
                                        "  SysFiles = 0"}},
  };
  for (const Case& c : cases) {
    bool valid = false;
    // Read fills `valid`, so it needs its own statement ahead of the next check.
    EXPECT_EQ(Read(c.inf, &valid), c.log) << c.name;
    EXPECT_EQ(valid, c.valid) << c.name;
  }
  EXPECT_TRUE(failures.empty());
}

// System files follow the program files directly in one table: with 18 program files, the first
// system file is files[18]. Only two of the five announced are given, yet the file is valid,
// because the table is full before the third would be read.
TEST_F(ControlFileTest, EntriesFollowTheTableOrder) {
  const std::string inf =
      kInstallHead + "Files=18\n" + Pairs("", 1, 18) +
      "[System]\nFiles=5\nSource1=SYS1.DLL\nTarget1=SYS1.DLL\nSource2=SYS2.DLL\nTarget2=T2.DLL\n";
  bool valid = false;
  Read(inf.c_str(), &valid);
  ASSERT_TRUE(valid);
  EXPECT_EQ(state.programFiles, 18);
  EXPECT_EQ(state.systemFiles, 2);
  EXPECT_EQ(state.files[18].source, "SYS1.DLL");
  EXPECT_EQ(state.files[19].target, "T2.DLL");
}

TEST_F(ControlFileTest, NamesThatLeaveTheDiskOrTheTargetMakeTheFileInvalid) {
  struct Case {
    const char* source;
    const char* target;
    const char* program;
    bool valid;
  };
  // The first row is the good one and the others change one name each. Source and target must be
  // plain names, while the program may lie in a subdirectory, but not above the target or on
  // another drive.
  const Case cases[] = {
      {"A.EXE", "A.EXE", "ZENTRAVE.EXE", true},
      {"..\\..\\WIN.INI", "A.EXE", "ZENTRAVE.EXE", false},
      {"A.EXE", "C:\\X", "ZENTRAVE.EXE", false},
      {"A.EXE", "\\A.EXE", "ZENTRAVE.EXE", false},
      {"A.EXE", "A/B", "ZENTRAVE.EXE", false},
      {"*.EXE", "A.EXE", "ZENTRAVE.EXE", false},
      {"A.EXE", "A.EXE", "BIN\\ZENTRAVE.EXE", true},
      {"A.EXE", "A.EXE", "..\\ZENTRAVE.EXE", false},
      {"A.EXE", "A.EXE", "C:ZENTRAVE.EXE", false},
  };
  for (const Case& c : cases) {
    const std::string inf = std::string("[Install2]\nProduct=Zentraver\nProgram=") + c.program +
                            "\nFiles=1\nSource1=" + c.source + "\nTarget1=" + c.target + "\n";
    bool valid = false;
    Read(inf.c_str(), &valid);
    EXPECT_EQ(valid, c.valid) << c.source << " " << c.target << " " << c.program;
  }
}

TEST(DosNames, PlainNamesAndRelativePaths) {
  struct Case {
    const char* name;
    bool plain;
    bool relative;
  };
  // A plain name has one to eight characters and at most one dot with up to three after it. A
  // relative path is plain names joined by single backslashes, so whatever is plain is relative
  // too, and ".." is refused in any place.
  const Case cases[] = {
      {"ZENTRAVE.EXE", true, true}, {"A", true, true},           {"README.", true, true},
      {"ABCDEFGHI", false, false},  {"A.ABCD", false, false},    {"A.B.C", false, false},
      {"", false, false},           {".", false, false},         {"..", false, false},
      {".EXE", false, false},       {"A B.EXE", false, false},   {"A?.EXE", false, false},
      {"A:B", false, false},        {"SUB\\A.EXE", false, true}, {"SUB\\..\\A.EXE", false, false},
      {"SUB\\\\A", false, false},   {"\\A.EXE", false, false},   {"SUB\\", false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsPlainDosName(c.name), c.plain) << c.name;
    EXPECT_EQ(IsRelativeDosPath(c.name), c.relative) << c.name;
  }
}

TEST_F(ControlFileTest, ARootSourceDirectoryReadsFromTheRoot) {
  bool valid = false;
  const std::vector<std::string> log = Read((kInstallHead + "Files=0\n").c_str(), &valid);
  EXPECT_TRUE(valid);
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.front(), "  Source dir = A:");
}

}  // namespace

namespace {

TEST_F(ControlFileTest, ALogThatCannotBeCreatedReportsItsErrorNumber) {
  // A directory already bearing the log's name makes creating the file fail.
  std::filesystem::create_directories(driveC.HostPath("Install.LOG"));
  OpenInstallLog();
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_NE(failures.front(), 0);
  LogLine("more");  // nothing is open: no second report
  EXPECT_EQ(failures.size(), 1u);
}

TEST_F(ControlFileTest, ADeletedLogIsGone) {
  OpenInstallLog();
  CloseInstallLog();
  // Shows that the log was there, so that its absence below is the work of DeleteInstallLog.
  ASSERT_TRUE(std::filesystem::exists(driveC.HostPath("Install.LOG")));
  DeleteInstallLog();
  EXPECT_FALSE(std::filesystem::exists(driveC.HostPath("Install.LOG")));
  EXPECT_TRUE(failures.empty());
}

}  // namespace
