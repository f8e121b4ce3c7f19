// Installing from the distribution disk on Xvfb: the disk (build/disk) as
// drive A:, an empty drive C: of the test's own, the installer's dialogs
// answered with the keys a user presses, the desktop's menu in the test
// display's own directories. With no Program Manager on the display the
// installer starts the one it has just put in the system directory; the
// installed clock then starts from C:\ZENTRAVE and its help opens; a
// second installation closes the running clock on its way, keeps a newer
// help engine that is there and finds the group already there. Into the
// Startup group of a Program Manager already running, the item also goes
// to the session's autostart.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "child_program.h"
#include "e2e_support.h"
#include "host_files.h"
#include "temp_dir.h"
#include "xvfb.h"

namespace fs = std::filesystem;
using zt::test::Child;
using zt::test::RunOutput;

namespace {

using namespace zt::e2e;

// Whether an xwininfo line is the STATUS window: a small dialog without a
// caption, up while the files are copied. Its Enter would be the user's
// Cancel, so the keys meant for the next question wait until it is gone.
bool IsStatusWindow(const std::string& line) {
  const size_t shape = line.find(")  ");
  return line.find("(has no name)") != std::string::npos && shape != std::string::npos &&
         std::atoi(line.c_str() + shape + 3) < 300;
}

// The window id of the installer's topmost dialog or message box, "" when
// none is up (or only the STATUS window).
std::string TopInstallerDialog() {
  std::istringstream tree(RunOutput({"xwininfo", "-root", "-tree"}));
  for (std::string line; std::getline(tree, line);) {
    if (line.find("(\"INSTALL.EXE\" \"#32770\")") == std::string::npos) continue;
    if (IsStatusWindow(line)) return "";
    std::istringstream words(line);
    std::string id;
    words >> id;
    return id;
  }
  return "";
}

// Waits for a dialog not answered yet and presses `key` in it; the
// dialog's id (added to `answered`), "" when none came. A dialog that
// closes between the look and the focus is looked for again. The ids
// answered are all passed over, not only the last: a dialog that ended
// (TARGET, after its question) can still be listed for a moment on a busy
// machine, and a key sent to it would reach the next window.
std::string Answer(std::set<std::string>& answered, const std::string& key) {
  std::string id;
  const bool focused = Eventually(
      [&] {
        id = TopInstallerDialog();
        if (id.empty() || answered.count(id)) return false;
        int status = -1;
        RunOutput({"xdotool", "windowfocus", "--sync", id}, &status);
        return status == 0 && TopInstallerDialog() == id;
      },
      15000);
  if (!focused) return "";
  RunOutput({"xdotool", "key", key});
  answered.insert(id);
  return id;
}

// The lines of a CR LF text.
std::vector<std::string> CrLfLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// The help engine with its file version raised to 9.0, put in place in one
// step (a running engine keeps its own file).
void MakeNewer(const fs::path& program) {
  std::string bytes = zt::test::ReadHostFile(program);
  const size_t key = bytes.rfind("VS_VERSION_INFO");
  ASSERT_NE(key, std::string::npos);
  const size_t versionMS = key + 16 + 8;  // past the key and its padding, signature, structure
  bytes[versionMS] = 0, bytes[versionMS + 1] = 0, bytes[versionMS + 2] = 9,
  bytes[versionMS + 3] = 0;
  const fs::path next = program.string() + ".new";
  zt::test::WriteHostFile(next, bytes);
  fs::permissions(next, fs::perms::owner_all);
  fs::rename(next, program);
}

class InstallFromDisk : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server_.running());
    ASSERT_TRUE(fs::exists(fs::path(ZT_DISK_DIR) / "INSTALL.EXE"));
    setenv("ZT_DRIVE_A", ZT_DISK_DIR, 1);
    setenv("ZT_DRIVE_C", drive_.path().c_str(), 1);
  }
  void TearDown() override {
    // The Program Manager an installer started stays for the display's
    // session; it ends on request.
    if (!WindowInfo("Program Manager").empty()) {
      EXPECT_TRUE(EndProgramManager(scratch_.path()));
    }
    unsetenv("ZT_DRIVE_A");
    unsetenv("ZT_DRIVE_C");
  }
  // Runs the installer to its end; the keys answer the dialogs in turn.
  void Install(const std::vector<std::string>& keys) {
    Child installer({(fs::path(ZT_DISK_DIR) / "INSTALL.EXE").string()});
    std::set<std::string> answered;
    for (const std::string& key : keys) ASSERT_FALSE(Answer(answered, key).empty()) << key;
    EXPECT_EQ(installer.Wait(15000), 0);
  }
  fs::path C(const std::string& relative) const { return drive_.path() / relative; }
  // The desktop's menu directories, which the test display points at a
  // directory of its own.
  static fs::path Data(const std::string& relative) {
    return fs::path(std::getenv("XDG_DATA_HOME")) / relative;
  }
  static fs::path Config(const std::string& relative) {
    return fs::path(std::getenv("XDG_CONFIG_HOME")) / relative;
  }
  // The desktop entry of the menu item called `title`; its file name.
  static fs::path MenuEntry(const std::string& title) {
    for (const auto& e : fs::directory_iterator(Data("applications")))
      if (Contains(zt::test::ReadHostFile(e.path()), "\nName=" + title + "\n")) return e.path();
    return {};
  }
  // The group file of the one group in PROGMAN.INI.
  std::string OnlyGroupFile() const {
    EXPECT_EQ(zt::test::ReadHostFile(C("WINDOWS/PROGMAN.INI")),
              "[Groups]\r\nGroup1=C:\\WINDOWS\\GROUP001.GRP\r\n");
    return zt::test::ReadHostFile(C("WINDOWS/GROUP001.GRP"));
  }
  // Sends `commands` to the display's Program Manager; its answer.
  std::string ToProgramManager(const std::string& commands) const {
    const fs::path file = scratch_.path() / "commands.txt";
    zt::test::WriteHostFile(file, commands);
    return RunOutput({zt::test::BinaryDir() + "/progman_client", "execute", file.string()});
  }

  zt::test::XvfbServer server_{kScreenWidth, kScreenHeight};
  zt::test::TempDir drive_;
  zt::test::TempDir scratch_;
};

// The group's item in the menu: Exec runs the installed clock, every word
// quoted, with drive C: as the test maps it and without the disk; its icon
// is the clock's. The entry's text.
std::string ExpectClockInMenu(const fs::path& entry, const fs::path& program) {
  EXPECT_FALSE(entry.empty()) << "no Zentraver in the desktop's menu";
  if (entry.empty()) return "";
  const std::string text = zt::test::ReadHostFile(entry);
  EXPECT_TRUE(Contains(text, "\nExec=\"env\" \"ZT_DRIVE_C=")) << text;
  EXPECT_TRUE(Contains(text, " \"" + program.string() + "\"\n")) << text;
  EXPECT_FALSE(Contains(text, "ZT_DRIVE_A")) << text;
  const std::string icon = entry.stem().string();
  EXPECT_TRUE(Contains(text, "\nIcon=" + icon + "\n")) << text;
  const fs::path png =
      fs::path(std::getenv("XDG_DATA_HOME")) / "icons/hicolor/32x32/apps" / (icon + ".png");
  EXPECT_EQ(zt::test::ReadHostFile(png).substr(0, 4), "\x89PNG") << png;
  return text;
}

TEST_F(InstallFromDisk, InstallsRunsAndInstallsAgainOverANewerHelpEngine) {
  // WELCOME Continue, TARGET Continue on C:\ZENTRAVE, Yes to create it, Yes
  // to a group, OK to the group offered (Zentraver), No to starting the
  // program now.
  Install({"Return", "Return", "Return", "Return", "Return", "n"});
  for (const char* file :
       {"ZENTRAVE/ZENTRAVE.EXE", "ZENTRAVE/ZENTRAVE.HLP", "ZENTRAVE/README.TXT",
        "WINDOWS/SYSTEM/WINHELP.EXE", "WINDOWS/SYSTEM/CONTROL.EXE", "WINDOWS/SYSTEM/PROGMAN.EXE"})
    EXPECT_EQ(zt::test::ReadHostFile(C(file)),
              zt::test::ReadHostFile(fs::path(ZT_DISK_DIR) / fs::path(file).filename()))
        << file;
  EXPECT_NE(fs::status(C("ZENTRAVE/ZENTRAVE.EXE")).permissions() & fs::perms::owner_exec,
            fs::perms::none);
  EXPECT_FALSE(fs::exists(C("Install.LOG")));  // deleted after a success
  // The installer started the Program Manager it installed, without a
  // window on the screen, and it holds the group on drive C: and in the menu.
  EXPECT_EQ(WindowInfo("Program Manager")["Map State"], "IsUnMapped");
  const std::string group = OnlyGroupFile();
  EXPECT_TRUE(Contains(group, "Name=Zentraver\r\nCount=1\r\n")) << group;
  EXPECT_TRUE(Contains(group, "Command=C:\\ZENTRAVE\\ZENTRAVE.EXE\r\n")) << group;
  const fs::path menuEntry = MenuEntry("Zentraver");
  ExpectClockInMenu(menuEntry, C("ZENTRAVE/ZENTRAVE.EXE"));
  EXPECT_FALSE(fs::exists(Config("autostart") / menuEntry.filename()));

  // A new user's clock: its strip, and its help from the installed engine.
  auto clock = std::make_unique<Child>(std::vector<std::string>{C("ZENTRAVE/ZENTRAVE.EXE")});
  ASSERT_TRUE(WaitUntilShown("Zentraver"));
  EXPECT_TRUE(WaitUntilShown("Zentraver Help"));

  MakeNewer(C("WINDOWS/SYSTEM/WINHELP.EXE"));
  const std::string newer = zt::test::ReadHostFile(C("WINDOWS/SYSTEM/WINHELP.EXE"));
  // WELCOME, OK to close the running clock, TARGET, OK to replace the
  // files there, Yes to a group, OK to Zentraver, No to starting it. The
  // running Program Manager answers this time, and keeps its own file.
  Install({"Return", "Return", "Return", "Return", "Return", "Return", "n"});
  EXPECT_EQ(clock->Wait(10000), 0);
  EXPECT_EQ(zt::test::ReadHostFile(C("WINDOWS/SYSTEM/WINHELP.EXE")), newer);
  EXPECT_FALSE(fs::exists(C("Install.LOG")));
  for (const auto& entry : fs::directory_iterator(C("WINDOWS/SYSTEM")))
    EXPECT_NE(entry.path().extension(), ".TMP") << entry.path();
  EXPECT_TRUE(Contains(OnlyGroupFile(), "Name=Zentraver\r\nCount=1\r\n")) << "the item replaced";
  EXPECT_EQ(MenuEntry("Zentraver"), menuEntry);
}

TEST_F(InstallFromDisk, IntoTheStartupGroupOfARunningProgramManager) {
  Child progman({zt::test::BinaryDir() + "/PROGMAN.EXE"});
  ASSERT_TRUE(
      Eventually([&] { return ToProgramManager("[CreateGroup(Startup)]") == "ack 32768\n"; }));

  Child installer({(fs::path(ZT_DISK_DIR) / "INSTALL.EXE").string()});
  // WELCOME, TARGET, Yes to create it, Yes to a group.
  std::set<std::string> answered;
  for (const char* key : {"Return", "Return", "Return", "Return"})
    ASSERT_FALSE(Answer(answered, key).empty()) << "no dialog for " << key;
  // The GROUP dialog: the log is kept under a second name before the
  // installer deletes it after its success.
  const fs::path log = scratch_.path() / "Install.LOG";
  ASSERT_TRUE(Eventually([&] {
    const std::string id = TopInstallerDialog();
    return !id.empty() && !answered.count(id);
  }));
  fs::create_hard_link(C("Install.LOG"), log);
  // Focused, with the offered name selected: typing replaces it.
  ASSERT_FALSE(Answer(answered, "shift").empty()) << "no GROUP dialog";
  RunOutput({"xdotool", "type", "Startup"});
  RunOutput({"xdotool", "key", "Return"});
  ASSERT_FALSE(Answer(answered, "n").empty()) << "no final message";
  EXPECT_EQ(installer.Wait(15000), 0);
  EXPECT_FALSE(fs::exists(C("Install.LOG")));

  const std::vector<std::string> lines = CrLfLines(zt::test::ReadHostFile(log));
  const auto step = std::find(lines.begin(), lines.end(), "SetUpPMGroup");
  ASSERT_NE(step, lines.end()) << zt::test::ReadHostFile(log);
  EXPECT_EQ(std::vector<std::string>(step, lines.end()),
            (std::vector<std::string>{
                "SetUpPMGroup",
                "  setting up PM group",
                "  DDE link established",
                "  GetPMGroups: OK",
                "  PM groups: 1",
                "  group 0: Startup",
                "  selected group: Startup",
                "  DoPMCmd: [CreateGroup(\"Startup\")]: OK",
                "  DoPMCmd: [ShowGroup(\"Startup\",1)]: OK",
                "  DoPMCmd: [ReplaceItem(\"Zentraver\")]: OK",
                "  DoPMCmd: [AddItem(\"C:\\ZENTRAVE\\ZENTRAVE.EXE\",\"Zentraver\")]: OK",
                "  DDE link closed",
                "End of installation",
            }));

  const std::string group = OnlyGroupFile();
  EXPECT_TRUE(Contains(group,
                       "Name=Startup\r\nCount=1\r\n[Item1]\r\nTitle=Zentraver\r\n"
                       "Command=C:\\ZENTRAVE\\ZENTRAVE.EXE\r\n"))
      << group;
  const fs::path entry = MenuEntry("Zentraver");
  const std::string text = ExpectClockInMenu(entry, C("ZENTRAVE/ZENTRAVE.EXE"));
  EXPECT_EQ(zt::test::ReadHostFile(Config("autostart") / entry.filename()), text)
      << "the clock starts with the next session";
  EXPECT_TRUE(EndProgramManager(scratch_.path()));
  EXPECT_EQ(progman.Wait(5000), 0);
}

}  // namespace
