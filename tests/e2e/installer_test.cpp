// INSTALL.EXE for real on a display of its own, run from a distribution
// directory mapped as drive A:, with drive C: in the test's directory. The
// dialogs and boxes are answered with keys, as a user would. The disk
// carries Program Manager as its system file, so the installer copies the
// program, starts Program Manager from the system directory when asked for
// a group, and names the group in its success message.
// With ZT_INSTALL_SCREENSHOTS naming a directory, a screenshot of every
// stage is written there.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "child_program.h"
#include "crlf_lines.h"
#include "data/daynumber.h"
#include "data/reminders.h"
#include "e2e_support.h"
#include "host_files.h"
#include "screenshot.h"
#include "temp_dir.h"
#include "xvfb.h"

namespace fs = std::filesystem;
using zt::test::Child;
using zt::test::RunOutput;

namespace {

using namespace zt::e2e;
using zt::test::CrLfLines;

// A top-level window of the display as xwininfo lists it.
struct TopWindow {
  std::string id;
  std::string title;  // empty when it has none
  std::string program;
  std::string windowClass;  // "#32770" for dialogs and message boxes
  int x = 0, y = 0, width = 0, height = 0;
};

// The display's top-level windows that a program of ours made, top first.
std::vector<TopWindow> TopWindows() {
  std::vector<TopWindow> found;
  std::istringstream lines(RunOutput({"xwininfo", "-root", "-children"}));
  for (std::string line; std::getline(lines, line);) {
    const size_t id = line.find("0x");
    const size_t classes = line.find(": (\"");
    if (id == std::string::npos || classes == std::string::npos) continue;
    TopWindow w;
    w.id = line.substr(id, line.find(' ', id) - id);
    const size_t open = line.find(" \"", id);
    const size_t close = line.find("\": (");
    if (open != std::string::npos && close != std::string::npos && open < classes)
      w.title = line.substr(open + 2, close - open - 2);
    const size_t programStart = classes + 4;
    w.program = line.substr(programStart, line.find('"', programStart) - programStart);
    const size_t classStart = line.find(" \"", programStart) + 2;
    w.windowClass = line.substr(classStart, line.find('"', classStart) - classStart);
    const size_t shape = line.find(')', programStart);
    std::sscanf(line.c_str() + shape + 1, " %dx%d+%d+%d", &w.width, &w.height, &w.x, &w.y);
    found.push_back(w);
  }
  return found;
}

// The top window of INSTALL.EXE; an empty id when there is none. The
// STATUS window, small and without a caption, shows while the files are
// copied; it is passed over, as the keys of a test are meant for the
// question that follows it.
TopWindow TopInstallerWindow() {
  for (const TopWindow& w : TopWindows()) {
    if (w.program != "INSTALL.EXE") continue;
    if (w.windowClass == "#32770" && w.title.empty() && w.width < 300) return {};
    return w;
  }
  return {};
}

// Whether the window is on the screen; its place then in `w`. A dialog's
// window exists (unmapped, at its template's place) before it is placed
// and shown.
bool Shown(TopWindow& w) {
  std::istringstream lines(RunOutput({"xwininfo", "-id", w.id}));
  bool viewable = false;
  for (std::string line; std::getline(lines, line);) {
    viewable |= line.find("Map State: IsViewable") != std::string::npos;
    std::sscanf(line.c_str(), " Absolute upper-left X: %d", &w.x);
    std::sscanf(line.c_str(), " Absolute upper-left Y: %d", &w.y);
  }
  return viewable;
}

// The dialogs and boxes a test has waited for. A dialog that ended (TARGET,
// after its question) can still be listed for a moment on a busy machine,
// so no earlier one counts as the next.
std::set<std::string> windowsSeen;

// Waits for the top window of INSTALL.EXE to be a new dialog or box (not
// `previous`, nor one seen before) on the screen; an empty id after 20 s.
TopWindow WaitForInstallerWindow(const std::string& previous) {
  TopWindow top;
  Eventually(
      [&] {
        TopWindow w = TopInstallerWindow();
        if (w.windowClass != "#32770" || w.id == previous || windowsSeen.count(w.id) || !Shown(w))
          return false;
        top = w;
        return true;
      },
      20000);
  windowsSeen.insert(top.id);
  return top;
}

// Gives `window` the keyboard and presses `keys`.
void Press(const TopWindow& window, const std::string& keys) {
  RunOutput({"xdotool", "windowfocus", "--sync", window.id});
  RunOutput({"xdotool", "key", "--delay", "50", keys});
}

void KeepScreenshot(const char* name) {
  if (const char* dir = std::getenv("ZT_INSTALL_SCREENSHOTS"))
    RunOutput({zt::test::BinaryDir() + "/zt_screenshot", std::string(dir) + "/" + name + ".png"});
}

// A distribution directory as drive A: (INSTALL.EXE, INSTALL.INF and the
// files it names), and drive C: with the returning user's settings.
class InstallerOnTheDisplay : public ::testing::Test {
 protected:
  const ClockStartsAt start{"2027-03-10 10:00"};
  zt::test::TempDir dir;
  zt::test::XvfbServer server{kScreenWidth, kScreenHeight};
  fs::path disk = dir.path() / "A";
  fs::path driveC = dir.path() / "C";

  void SetUp() override {
    ASSERT_TRUE(server.running());
    windowsSeen.clear();
    fs::create_directories(disk);
    fs::create_directories(driveC / "WINDOWS");
    std::ofstream(driveC / "WINDOWS" / "ZENTRAVE.INI") << kReturningUser;
    fs::copy_file(fs::path(zt::test::BinaryDir()) / "INSTALL.EXE", disk / "INSTALL.EXE");
    fs::copy_file(fs::path(zt::test::BinaryDir()) / "ZENTRAVE.EXE", disk / "ZENTRAVE.EXE");
    fs::copy_file(fs::path(zt::test::BinaryDir()) / "PROGMAN.EXE", disk / "PROGMAN.EXE");
    setenv("ZT_DRIVE_A", disk.c_str(), 1);
    setenv("ZT_DRIVE_C", driveC.c_str(), 1);
  }
  void TearDown() override {
    if (!WindowInfo("Program Manager").empty()) {
      EXPECT_TRUE(EndProgramManager(dir.path()));
    }
    unsetenv("ZT_DRIVE_A");
    unsetenv("ZT_DRIVE_C");
  }
  // INSTALL.INF naming the program and `more` further files, and, when
  // asked, Program Manager as its system file.
  void WriteControlFile(const std::vector<std::string>& more = {}, bool withProgMan = false) {
    std::ostringstream inf;
    inf << "[Install2]\r\nProduct=Zentraver\r\nProgram=ZENTRAVE.EXE\r\nFiles=" << 1 + more.size()
        << "\r\nSource1=ZENTRAVE.EXE\r\nTarget1=ZENTRAVE.EXE\r\n";
    for (size_t k = 0; k < more.size(); ++k)
      inf << "Source" << k + 2 << "=" << more[k] << "\r\nTarget" << k + 2 << "=" << more[k]
          << "\r\n";
    if (withProgMan) inf << "[System]\r\nFiles=1\r\nSource1=PROGMAN.EXE\r\nTarget1=PROGMAN.EXE\r\n";
    zt::test::WriteHostFile(disk / "INSTALL.INF", inf.str());
  }
  std::vector<std::string> Log() const {
    return CrLfLines(zt::test::ReadHostFile(driveC / "Install.LOG"));
  }
  // Waits for WELCOME, once the show is over; its window.
  TopWindow Welcome() {
    const TopWindow welcome = WaitForInstallerWindow("");
    EXPECT_TRUE(welcome.title.empty()) << welcome.title;
    return welcome;
  }
};

// How many pixels of the screen rectangle are pure yellow.
int YellowIn(const zt::test::Screenshot& shot, int left, int top, int w, int h) {
  int yellow = 0;
  for (int y = top; y < top + h; ++y)
    for (int x = left; x < left + w; ++x) yellow += (shot.At(x, y) & 0xFFFFFF) == 0xFFFF00;
  return yellow;
}

TEST_F(InstallerOnTheDisplay, ClosesTheRunningClockCreatesTheTargetAndStartsTheProgram) {
  WriteControlFile({}, true);
  // The running clock, with one reminder and a partial record that only
  // its save drops.
  const fs::path running = InstallProgram(driveC, kReturningUser);
  const fs::path reminders = running.parent_path() / "ZENTRAVE.DAT";
  ReminderRecord kept{};
  kept.date = DayNumberFromDate(2027, 3, 20);
  kept.time = 9 * 60;
  std::strcpy(kept.text, "Kept");
  std::ofstream(reminders, std::ios::binary)
      .write(reinterpret_cast<const char*>(&kept), sizeof kept);
  std::ofstream(reminders, std::ios::binary | std::ios::app) << std::string(100, 'x');
  Child clock({running.string()});
  ASSERT_TRUE(WaitUntilShown("Zentraver"));

  Child installer({(disk / "INSTALL.EXE").string()});
  const TopWindow welcome = Welcome();
  ASSERT_FALSE(welcome.id.empty()) << "no WELCOME";
  EXPECT_EQ(welcome.x, (kScreenWidth - welcome.width) / 2);
  EXPECT_EQ(welcome.y, (kScreenHeight + 92 - welcome.height) / 2);
  const zt::test::Screenshot shot = zt::test::TakeScreenshot();
  EXPECT_GT(YellowIn(shot, 20, 20, 235, 52), 500) << "no title picture";
  EXPECT_GT(YellowIn(shot, 25, 72, 342, 20), 300) << "no subtitle picture";
  EXPECT_EQ(YellowIn(shot, 0, 100, kScreenWidth, welcome.y - 100), 0);
  KeepScreenshot("1-welcome");
  EXPECT_FALSE(fs::exists(driveC / "Install.LOG")) << "a log before Continue";

  // Tell me more! and its OK come back to WELCOME.
  Press(welcome, "alt+t");
  const TopWindow more = WaitForInstallerWindow(welcome.id);
  ASSERT_FALSE(more.id.empty()) << "no TELLMEMORE";
  KeepScreenshot("2-tellmemore");
  Press(more, "Return");
  ASSERT_TRUE(Eventually([&] { return TopInstallerWindow().id == welcome.id; }));
  Press(welcome, "Return");

  const TopWindow question = WaitForInstallerWindow(welcome.id);
  ASSERT_EQ(question.title, "Install") << "no running-copy question";
  KeepScreenshot("3-running-copy");
  Press(question, "Return");
  EXPECT_EQ(clock.Wait(10000), 0) << "the clock did not end";
  EXPECT_EQ(fs::file_size(reminders), sizeof(ReminderRecord)) << "the reminders were not saved";

  // TARGET with its default, which does not exist yet: created on Yes.
  const TopWindow target = WaitForInstallerWindow(question.id);
  ASSERT_TRUE(target.title.empty()) << "no TARGET: " << target.title;
  EXPECT_EQ(target.x, (kScreenWidth - target.width) / 2);
  EXPECT_EQ(target.y, (kScreenHeight + 92 - target.height) / 2);
  KeepScreenshot("4-target");
  Press(target, "Return");
  const TopWindow create = WaitForInstallerWindow(target.id);
  ASSERT_EQ(create.title, "Install") << "no question about the missing directory";
  KeepScreenshot("5-create");
  Press(create, "Return");
  // The files copied, the group question; Yes starts Program Manager from
  // the system directory (none runs on this display), and GROUP offers
  // the product's name.
  const TopWindow groupQuestion = WaitForInstallerWindow(create.id);
  ASSERT_EQ(groupQuestion.title, "Install") << "no group question";
  const fs::path installed = driveC / "ZENTRAVE" / "ZENTRAVE.EXE";
  EXPECT_EQ(zt::test::ReadHostFile(installed), zt::test::ReadHostFile(disk / "ZENTRAVE.EXE"));
  KeepScreenshot("6-group-question");
  Press(groupQuestion, "Return");
  const TopWindow group = WaitForInstallerWindow(groupQuestion.id);
  ASSERT_EQ(group.title, "Select Program Manager Group") << "no GROUP";
  EXPECT_EQ(group.x, (kScreenWidth - group.width) / 2);
  EXPECT_EQ(WindowInfo("Program Manager")["Map State"], "IsUnMapped");
  KeepScreenshot("7-group");
  Press(group, "Return");
  const TopWindow done = WaitForInstallerWindow(group.id);
  ASSERT_EQ(done.title, "Install") << "no success message";
  KeepScreenshot("8-success");
  EXPECT_FALSE(fs::exists(driveC / "Install.LOG")) << "the log of a success stays";
  const std::string groupFile = zt::test::ReadHostFile(driveC / "WINDOWS" / "GROUP001.GRP");
  EXPECT_NE(groupFile.find("Name=Zentraver\r\nCount=1\r\n"), std::string::npos) << groupFile;
  EXPECT_TRUE(fs::exists(driveC / "WINDOWS" / "SYSTEM" / "PROGMAN.EXE"));

  // Yes starts the installed program.
  std::ofstream(driveC / "ZENTRAVE" / "ZENTRAVE.DAT");
  Press(done, "Return");
  EXPECT_EQ(installer.Wait(10000), 0) << "the installer did not end";
  ASSERT_TRUE(WaitUntilShown("Zentraver")) << "the installed program did not start";
  // It is the installed copy that runs; it ends on the installer's message.
  const std::string id =
      RunOutput({"sh", "-c", "xdotool search --name '^Zentraver$' | head -n 1 | tr -d '\\n'"});
  const std::string pid =
      RunOutput({"sh", "-c", "xprop -id " + id + " _NET_WM_PID | cut -d' ' -f3"});
  std::error_code error;
  EXPECT_TRUE(fs::equivalent(
      fs::read_symlink("/proc/" + pid.substr(0, pid.find('\n')) + "/exe", error), installed, error))
      << "pid " << pid;
  int status = -1;
  EXPECT_EQ(RunOutput({zt::test::BinaryDir() + "/send_installer_message"}, &status), "sent 0\n");
  EXPECT_TRUE(EndProgramManager(dir.path()));
  EXPECT_TRUE(Eventually([&] { return TopWindows().empty(); }));
  EXPECT_TRUE(fs::exists(driveC / "ZENTRAVE" / "ZENTRAVE.DAT"));
}

// The failures: each leaves the log with "End of installation" last and
// ends the installer after the failure message.
TEST_F(InstallerOnTheDisplay, AMissingSourceFileEndsWithTheLogKept) {
  WriteControlFile({"ZENTRAVE.HLP"});
  Child installer({(disk / "INSTALL.EXE").string()});
  const TopWindow welcome = Welcome();
  ASSERT_FALSE(welcome.id.empty());
  Press(welcome, "Return");
  const TopWindow error = WaitForInstallerWindow(welcome.id);
  ASSERT_EQ(error.title, "Installation error");
  KeepScreenshot("9-missing-file");
  Press(error, "Return");
  const TopWindow failed = WaitForInstallerWindow(error.id);
  ASSERT_EQ(failed.title, "Install");
  KeepScreenshot("10-not-completed");
  Press(failed, "Return");
  EXPECT_EQ(installer.Wait(10000), 0);
  const std::vector<std::string> log = Log();
  ASSERT_GE(log.size(), 4u);
  EXPECT_EQ(log[log.size() - 4], "CheckSourceFiles");
  EXPECT_EQ(log[log.size() - 3], "  Found A:\\ZENTRAVE.EXE");
  EXPECT_EQ(log[log.size() - 2], "  Failed to find A:\\ZENTRAVE.HLP");
  EXPECT_EQ(log.back(), "End of installation");
}

TEST_F(InstallerOnTheDisplay, ExitInTargetEndsWithTheLogKept) {
  WriteControlFile();
  // The right button held as the installer starts takes the short show.
  RunOutput({"xdotool", "mousemove", "700", "500", "mousedown", "3"});
  Child installer({(disk / "INSTALL.EXE").string()});
  const TopWindow welcome = Welcome();
  RunOutput({"xdotool", "mouseup", "3"});
  ASSERT_FALSE(welcome.id.empty());
  Press(welcome, "Return");
  const TopWindow target = WaitForInstallerWindow(welcome.id);
  ASSERT_TRUE(target.title.empty()) << target.title;
  Press(target, "alt+e");
  const TopWindow failed = WaitForInstallerWindow(target.id);
  ASSERT_EQ(failed.title, "Install");
  Press(failed, "Return");
  EXPECT_EQ(installer.Wait(10000), 0);
  const std::vector<std::string> log = Log();
  ASSERT_GE(log.size(), 3u);
  EXPECT_EQ(log[log.size() - 3], "  Found A:\\ZENTRAVE.EXE");
  EXPECT_EQ(log[log.size() - 2], "CheckTargetDir");
  EXPECT_EQ(log.back(), "End of installation");
  EXPECT_FALSE(fs::exists(driveC / "ZENTRAVE"));
}

}  // namespace
