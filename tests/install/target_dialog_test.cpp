// TARGET's Continue: the final backslash, the questions about existing
// files and a missing directory with their beeps, the log line, the
// accepted choice, and the current directory left as it was.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <string>

#include "box_answers.h"
#include "dialog_fixture.h"
#include "host_files.h"
#include "install/install_log.h"
#include "install/install_state.h"
#include "install/target_dialog.h"
#include "kernel/host.h"
#include "temp_drive.h"

namespace {

// The state is reset with no files in its table, so a test that wants the question about existing
// files has to fill the table itself. The product name is needed for the default directory and the
// box texts.
class TargetDialogTest : public zt::test::DialogTest {
 protected:
  zt::test::TempDrive driveC{'C'};
  void SetUp() override {
    DialogTest::SetUp();
    zt::InitKernel();
    installLogFailed = [](int) { FAIL() << "log failed"; };
    installState = InstallState{};
    installState.product = "Zentraver";
  }
};

TEST_F(TargetDialogTest, ContinueOnAnExistingDirectoryAcceptsItAsTyped) {
  std::filesystem::create_directories(driveC.HostPath("APPS"));
  std::filesystem::create_directories(driveC.HostPath("HOME"));
  struct Case {
    const char* typed;
    const char* target;
  };
  for (const Case c : {Case{"C:\\APPS", "C:\\APPS\\"}, Case{"C:\\", "C:\\"}}) {
    // Drives count from 0 for A, so 2 is C. A known current directory is set for each case, as
    // Continue must leave it unchanged whatever was typed.
    ASSERT_EQ(DosSetCurrentDrive(2), 0);
    ASSERT_EQ(DosChangeDir("C:\\HOME"), 0);
    // The state is shared by both cases, so an acceptance from the first would otherwise hide a
    // failure in the second.
    installState.targetChosen = false;
    OpenInstallLog();
    TargetDialog dialog(nullptr);
    ASSERT_TRUE(dialog.Create());
    char text[64] = {};
    GetDlgItemText(dialog.Handle(), 101, text, sizeof text);
    EXPECT_STREQ(text, "C:\\ZENTRAVE");
    SetDlgItemText(dialog.Handle(), 101, c.typed);
    // Kept before OK is sent, because the dialog ends its window when it accepts and the old
    // handle is needed to check that.
    HWND hwnd = dialog.Handle();
    SendMessage(hwnd, WM_COMMAND, IDOK, 0);
    CloseInstallLog();
    EXPECT_TRUE(installState.targetChosen) << c.typed;
    EXPECT_EQ(installState.targetDir, c.target);
    EXPECT_FALSE(IsWindow(hwnd));
    char workingDir[64] = {};
    DosGetCurrentDir(0, workingDir, sizeof workingDir);
    EXPECT_STREQ(workingDir, "C:\\HOME") << c.typed;
    // The last line before "End of installation".
    const std::string log = zt::test::ReadHostFile(driveC.HostPath("Install.LOG"));
    // The result of CreateDir stands on the same line as the choice. "C:\APPS" is logged with the
    // backslash added, while "C:\" already ends in one and gets no second.
    EXPECT_NE(log.find(std::string("\r\n  Chose ") + c.target +
                       "  CreateDir: 0\r\nEnd of installation\r\n"),
              std::string::npos)
        << log;
  }
}

TEST_F(TargetDialogTest, TheFieldTurnsTypedLettersToUpperCase) {
  TargetDialog dialog(nullptr);
  ASSERT_TRUE(dialog.Create());
  HWND edit = GetDlgItem(dialog.Handle(), 101);
  SetWindowText(edit, "");
  SetFocus(edit);
  // The key code is the upper-case letter, as a keyboard gives it, but the character sent with it
  // is the lower-case one. The capitals in the field are therefore the field's own work.
  for (const char c : std::string("d:\\apps\\z1"))
    Key(dialog.Handle(), static_cast<unsigned>(std::toupper(static_cast<unsigned char>(c))), c);
  char text[64] = {};
  GetDlgItemText(dialog.Handle(), 101, text, sizeof text);
  EXPECT_STREQ(text, "D:\\APPS\\Z1");
  dialog.Destroy();
}

const std::string kExistingFiles =
    "box Install: The directory you have selected already contains at least some of the files "
    "for Zentraver.\r\n\r\nPress OK if you want to go ahead and replace the existing "
    "files.\r\n\r\nPress Cancel if you want to go back and choose another directory.";

// The target is passed in with its final backslash, as the box shows it, even where the user typed
// none.
std::string NoSuchDirectory(const std::string& target) {
  return "box Install: The directory " + target +
         " does not exist. The install program can create it if you wish.\r\n\r\nPress Yes if "
         "you want to create the directory.\r\n\r\nPress No if you want to go back and choose "
         "another directory.";
}

// Shown after the user agreed to the creation and it failed, so it always follows the question
// above in a case's events.
std::string NotCreated(const std::string& target) {
  return "box Installation error: The install program was not able to create the directory " +
         target +
         "\r\n\r\nPlease check that you have specified a valid disk letter, and that the "
         "syntax is correct.";
}

// The cases share one drive and their order matters. Answering No to C:\NEW\SUB must leave nothing
// behind, or the next case would find the directory and ask no question.
TEST_F(TargetDialogTest, QuestionsAskBeforeReplacingOrCreatingAndGoingBackLeavesNoTrace) {
  installState.programFiles = 1;
  installState.systemFiles = 1;
  installState.files[0] = {"ZENTRAVE.EXE", "ZENTRAVE.EXE"};
  installState.files[1] = {"CTL3D.DLL", "CTL3D.DLL"};
  std::filesystem::create_directories(driveC.HostPath("HOME/OLD"));
  std::filesystem::create_directories(driveC.HostPath("SYS"));
  zt::test::WriteHostFile(driveC.HostPath("APPS/ZENTRAVE.EXE"), "old");
  zt::test::WriteHostFile(driveC.HostPath("HOME/OLD/ZENTRAVE.EXE"), "old");
  // A system file alone in the directory must not bring up the question about existing files; only
  // program files count for it.
  zt::test::WriteHostFile(driveC.HostPath("SYS/CTL3D.DLL"), "system files are not looked for");
  const std::string questionBeep = "beep " + std::to_string(MB_ICONQUESTION);
  const std::string exclamationBeep = "beep " + std::to_string(MB_ICONEXCLAMATION);
  const std::string stopBeep = "beep " + std::to_string(MB_ICONHAND);
  struct Case {
    const char* typed;
    // One key for each box the case brings up, in order. An empty list means that no box may
    // appear.
    std::vector<zt::test::BoxKey> keys;
    std::vector<std::string> events;
    const char* logged;  // the "  Chose " line, or null when nothing is logged
    bool accepted;
    const char* made;  // a directory that must exist afterwards
  };
  // The last case goes furthest: Enter agrees to create Q:\X\, the creation fails with 15, and a
  // second Enter closes the error box. The choice is logged even so, but not accepted, and the
  // dialog stays.
  const Case cases[] = {
      {"C:\\APPS", {zt::test::kEscape}, {exclamationBeep, kExistingFiles}, nullptr, false, nullptr},
      {"C:\\APPS",
       {zt::test::kEnter},
       {exclamationBeep, kExistingFiles},
       "  Chose C:\\APPS\\  CreateDir: 0",
       true,
       nullptr},
      {"C:\\SYS", {}, {}, "  Chose C:\\SYS\\  CreateDir: 0", true, nullptr},
      // Relative to the current directory C:\HOME, as typed.
      {"OLD", {zt::test::kEscape}, {exclamationBeep, kExistingFiles}, nullptr, false, nullptr},
      {"C:\\NEW\\SUB",
       {zt::test::kNo},
       {questionBeep, NoSuchDirectory("C:\\NEW\\SUB\\")},
       nullptr,
       false,
       nullptr},
      {"C:\\NEW\\SUB",
       {zt::test::kEnter},
       {questionBeep, NoSuchDirectory("C:\\NEW\\SUB\\")},
       "  Chose C:\\NEW\\SUB\\  CreateDir: 0",
       true,
       "NEW/SUB"},
      {"OLD\\NEW",
       {zt::test::kEnter},
       {questionBeep, NoSuchDirectory("OLD\\NEW\\")},
       "  Chose OLD\\NEW\\  CreateDir: 0",
       true,
       "HOME/OLD/NEW"},
      {"Q:\\X",
       {zt::test::kEnter, zt::test::kEnter},
       {questionBeep, NoSuchDirectory("Q:\\X\\"), stopBeep, NotCreated("Q:\\X\\")},
       "  Chose Q:\\X\\  CreateDir: 15",
       false,
       nullptr},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(DosSetCurrentDrive(2), 0);
    ASSERT_EQ(DosChangeDir("C:\\HOME"), 0);
    installState.targetChosen = false;
    OpenInstallLog();
    // A fixed line just before the dialog's own. The log check below ties it to the end line, so a
    // case with nothing logged fails if any line comes between them.
    LogLine("CheckTargetDir");
    TargetDialog dialog(nullptr);
    ASSERT_TRUE(dialog.Create());
    HWND hwnd = dialog.Handle();
    SetDlgItemText(hwnd, 101, c.typed);
    {
      // Has to be in place before OK is sent, since the send returns only after the boxes have
      // been answered.
      zt::test::BoxAnswers answers(c.keys);
      SendMessage(hwnd, WM_COMMAND, IDOK, 0);
      EXPECT_EQ(answers.Events(), c.events) << c.typed;
    }
    CloseInstallLog();
    EXPECT_EQ(installState.targetChosen, c.accepted) << c.typed;
    // Both directions are checked: an accepted choice ends the window, and a refused one must
    // leave it open for another try.
    EXPECT_EQ(IsWindow(hwnd) == FALSE, c.accepted) << c.typed << ": ends only when accepted";
    char workingDir[64] = {};
    DosGetCurrentDir(0, workingDir, sizeof workingDir);
    // The text includes the drive letter, so this covers the current drive as well as the
    // directory, also after a failed try on drive Q.
    EXPECT_STREQ(workingDir, "C:\\HOME") << c.typed;
    const std::string log = zt::test::ReadHostFile(driveC.HostPath("Install.LOG"));
    const std::string tail = c.logged ? std::string(c.logged) + "\r\n" : "";
    EXPECT_NE(log.find("CheckTargetDir\r\n" + tail + "End of installation\r\n"), std::string::npos)
        << c.typed << "\n"
        << log;
    if (c.made) {
      EXPECT_TRUE(std::filesystem::is_directory(driveC.HostPath(c.made))) << c.typed;
    }
    // Only a refused choice leaves the window open. Its field must agree with the state, and the
    // dialog is then ended by hand so that the next case starts with a new one.
    if (IsWindow(hwnd)) {
      char text[64] = {};
      GetDlgItemText(hwnd, 101, text, sizeof text);
      EXPECT_EQ(std::string(text), installState.targetDir) << "the backslash is put back";
      dialog.Destroy();
    }
  }
  EXPECT_FALSE(std::filesystem::exists(driveC.HostPath("NEW/NEW")));
  // A relative target must be resolved from C:\HOME. Were OLD\NEW made after the current directory
  // had already moved into C:\HOME\OLD, it would appear as HOME/OLD/OLD/NEW.
  EXPECT_FALSE(std::filesystem::exists(driveC.HostPath("HOME/OLD/OLD"))) << "made below itself";
}

}  // namespace
