// The steps of the sequence around the dialogs: the running copy closed by
// its registered message, the source files looked for, and a sequence that
// stops at the control file; each with its boxes, beeps and log lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "box_answers.h"
#include "crlf_lines.h"
#include "dialog_fixture.h"
#include "host_files.h"
#include "install/install_log.h"
#include "install/install_state.h"
#include "install/sequence.h"
#include "kernel/host.h"
#include "temp_drive.h"
#include "winobj/window.h"

namespace {

using zt::test::BoxAnswers;
using zt::test::CrLfLines;

// The form in which BoxAnswers reports a beep, with the type as a decimal number: MB_ICONHAND
// gives "beep 16".
std::string Beep(UINT type) {
  return "beep " + std::to_string(type);
}

// The messages a window of the test was sent: (number, wParam, lParam).
std::vector<std::vector<LPARAM>> received;
// Registering the same string gives the same number everywhere in the session, so the message is
// recognised without a shared constant. It is recorded but closes nothing, so the window is still
// there for a further try.
LRESULT CALLBACK Recorder(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == RegisterWindowMessage("QEV_INSTALL_0"))
    received.push_back({static_cast<LPARAM>(message), static_cast<LPARAM>(wParam), lParam});
  return DefWindowProc(hwnd, message, wParam, lParam);
}

// Gives each test a C drive for the log, an A drive as the installation source and an owner window
// for the boxes, with the install state set afresh.
class SequenceStepsTest : public zt::test::DialogTest {
 protected:
  zt::test::TempDrive driveC{'C'};
  zt::test::TempDrive driveA{'A'};
  winobj::Window owner{nullptr, "Owner"};

  void SetUp() override {
    DialogTest::SetUp();
    zt::InitKernel();
    installLogFailed = [](int) { FAIL() << "log failed"; };
    installState = InstallState{};
    installState.sourceDir = "A:";
    installState.product = "Zentraver";
    received.clear();
    ASSERT_TRUE(owner.Create());
  }
  // Makes a visible top-level window that records the message. Class and title are free, so a test
  // can show that only the title decides.
  HWND Window(const char* className, const char* title) {
    WNDCLASS wc{};
    wc.lpfnWndProc = Recorder;
    wc.lpszClassName = className;
    RegisterClass(&wc);
    return CreateWindow(className, title, WS_POPUP | WS_VISIBLE, 0, 0, 50, 20, nullptr, nullptr,
                        nullptr, nullptr);
  }
  std::vector<std::string> Log() {
    return CrLfLines(zt::test::ReadHostFile(driveC.HostPath("Install.LOG")));
  }
};

const std::string kRunningCopy =
    "box Install: A copy of Zentraver appears to be running already.\r\n\r\nPress OK to close it "
    "down automatically.\r\n\r\nPress Cancel to stop the installation program now.";

TEST_F(SequenceStepsTest, ARunningCopyIsFoundByItsExactTitleAndClosedOnOk) {
  // This window stays open through the whole test, so the single message expected later also shows
  // that it was not taken for a copy.
  Window("Prefix", "Zentraver 2");
  {
    BoxAnswers answers({});
    EXPECT_TRUE(CloseRunningCopy(owner)) << "a title that only starts alike is no copy";
    EXPECT_TRUE(answers.Events().empty());
  }
  Window("AnyClass", "Zentraver");
  struct Case {
    zt::test::BoxKey key;
    bool goOn;
    size_t sent;
  };
  // Escape comes first: it must stop the installation and send nothing. The same window is then
  // found again, and Enter sends it one message and goes on.
  for (const Case c : {Case{zt::test::kEscape, false, 0}, Case{zt::test::kEnter, true, 1}}) {
    received.clear();
    BoxAnswers answers({c.key});
    EXPECT_EQ(CloseRunningCopy(owner), c.goOn);
    EXPECT_EQ(answers.Events(), (std::vector<std::string>{Beep(MB_ICONEXCLAMATION), kRunningCopy}));
    // Must hold before the fields are read, as received[0] exists only when a message was sent.
    ASSERT_EQ(received.size(), c.sent);
    if (c.sent) {
      EXPECT_EQ(received[0][1], 0);
      EXPECT_EQ(received[0][2], 0);
    }
  }
}

// The table holds the program files first and the system files after them, so entries 0 and 1 are
// program files and entry 2 is the system file. CTL3D.DLL exists but is not logged, because the
// search ends at the missing ZENTRAVE.HLP.
TEST_F(SequenceStepsTest, SourceFilesAreLookedForInTableOrderUpToTheFirstMissing) {
  installState.programFiles = 2;
  installState.systemFiles = 1;
  installState.files[0] = {"ZENTRAVE.EXE", "ZENTRAVE.EXE"};
  installState.files[1] = {"ZENTRAVE.HLP", "ZENTRAVE.HLP"};
  installState.files[2] = {"CTL3D.DLL", "CTL3D.DLL"};
  zt::test::WriteHostFile(driveA.HostPath("ZENTRAVE.EXE"), "program");
  zt::test::WriteHostFile(driveA.HostPath("CTL3D.DLL"), "library");
  OpenInstallLog();
  BoxAnswers answers({zt::test::kEnter});
  EXPECT_FALSE(CheckSourceFiles(owner));
  CloseInstallLog();
  EXPECT_EQ(answers.Events(),
            (std::vector<std::string>{
                Beep(MB_ICONHAND),
                "box Installation error: The file ZENTRAVE.HLP is needed for installation, but "
                "could not be found, which means that product installation cannot be "
                "completed.\r\n\r\nYour product documentation or README.TXT file will tell you how "
                "to obtain support."}));
  const std::vector<std::string> log = Log();
  // The first line holds the date and time, so it is left out of the comparison.
  const std::vector<std::string> tail(log.begin() + 1, log.end());
  EXPECT_EQ(tail,
            (std::vector<std::string>{"CheckSourceFiles", "  Found A:\\ZENTRAVE.EXE",
                                      "  Failed to find A:\\ZENTRAVE.HLP", "End of installation"}));

  answers.Reset({});
  // The three table entries are still filled in; the counts alone must decide how many are looked
  // for.
  installState.programFiles = installState.systemFiles = 0;
  OpenInstallLog();
  EXPECT_TRUE(CheckSourceFiles(owner)) << "no files: nothing to look for";
  CloseInstallLog();
  EXPECT_TRUE(answers.Events().empty());
  // The start line, the step's heading and the end line. Three lines also show that opening the
  // log again begins a new one.
  EXPECT_EQ(Log().size(), 3u);
}

TEST_F(SequenceStepsTest, WithoutAControlFileTheSequenceStopsAndKeepsTheLog) {
  // No INSTALL.INF beside the test program, which stands in for INSTALL.EXE.
  BoxAnswers answers({zt::test::kEnter, zt::test::kEnter});
  // Two boxes appear, the error and then the closing message, and each takes one of the two Enter
  // keys. The double blank in "Installation of  has" is the empty product name: the value from
  // SetUp is gone, since no control file supplied another.
  EXPECT_FALSE(RunInstallSequence(owner));
  EXPECT_EQ(answers.Events(),
            (std::vector<std::string>{
                Beep(MB_ICONHAND),
                "box Installation error: There is a problem with the installation control file "
                "INSTALL.INF, which means that product installation cannot be "
                "completed.\r\n\r\nYour product documentation or README.TXT file will tell you how "
                "to obtain support.",
                Beep(0),
                "box Install: Installation of  has not been completed. Re-run this program when "
                "you are ready to start again."}));
  const std::vector<std::string> log = Log();
  ASSERT_EQ(log.size(), 7u);
  // Only the part up to the hour is compared, because the minutes depend on how far the clock has
  // run.
  EXPECT_EQ(log[0].rfind("Started installation on 1996/3/5 at 9:", 0), 0u) << log[0];
  EXPECT_EQ(log[1], "CheckInfFile");
  // The directory is that of the test program and differs between machines, so its value is left
  // open.
  EXPECT_EQ(log[2].rfind("  Source dir = ", 0), 0u);
  EXPECT_EQ(log[3], "  Product = ");
  EXPECT_EQ(log[4], "  InstallID = Install2");
  EXPECT_EQ(log[5], "  Program = ");
  EXPECT_EQ(log[6], "End of installation");
}

// Without quotes, Windows may end the program name at the blank and try C:\MY first. A path
// without a blank stays unquoted.
TEST(InstalledProgramCommand, ABlankInThePathIsQuotedSoOnlyTheInstalledProgramCanStart) {
  EXPECT_EQ(InstalledProgramCommand("C:\\ZENTRAVE\\", "ZENTRAVE.EXE"),
            "C:\\ZENTRAVE\\ZENTRAVE.EXE");
  EXPECT_EQ(InstalledProgramCommand("C:\\MY APP\\", "BIN\\ZENTRAVE.EXE"),
            "\"C:\\MY APP\\BIN\\ZENTRAVE.EXE\"");
}

}  // namespace
