// CopyFiles on the headless screen: a disk on drive A:, the target on
// drive C:, the log compared line by line, the message boxes answered by
// the test, and the user's Cancel, Enter and Esc queued as real input.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "dialog_fixture.h"
#include "headless_pump.h"
#include "host_files.h"
#include "install/copy_files.h"
#include "install/install_log.h"
#include "install/install_state.h"
#include "install/status_window.h"
#include "kernel/host.h"
#include "temp_drive.h"

namespace fs = std::filesystem;

namespace {

using zt::test::ReadHostFile;
using zt::test::WriteHostFile;

struct Box {
  std::string text, caption;
  UINT type;
};
std::vector<Box> boxes;
std::function<int(const Box&)> answer;

int RecordBox(HWND, LPCSTR text, LPCSTR caption, UINT type) {
  boxes.push_back({text, caption, type});
  return answer ? answer(boxes.back()) : IDOK;
}

POINT clickAt{};
constexpr UINT kClickLater = WM_USER + 1;

class Owner : public winobj::Window {
 public:
  Owner() : Window(nullptr, "Install") { style = WS_POPUP | WS_VISIBLE; }

 protected:
  // A click queued from here reaches the window under it now.
  bool Respond(winobj::Message& m) override {
    if (m.number != kClickLater) return false;
    zt::CurrentHeadless()->Click(clickAt.x, clickAt.y);
    return true;
  }
};

class CopyFilesTest : public zt::test::DialogTest {
 protected:
  zt::test::TempDrive driveC{'C'};
  zt::test::TempDrive driveA{'A'};
  Owner owner;

  void SetUp() override {
    DialogTest::SetUp();
    zt::InitKernel();
    installLogFailed = [](int) { FAIL() << "log failed"; };
    copyFilesMessageBox = RecordBox;
    boxes.clear();
    answer = nullptr;
    installState = InstallState{};
    installState.sourceDir = "A:";
    installState.targetDir = "C:\\ZENTRAVE\\";
    fs::create_directories(driveC.HostPath("ZENTRAVE"));
    ASSERT_TRUE(owner.Create());
    zt::headless::PumpUntilIdle();
    OpenInstallLog();
  }
  void TearDown() override {
    copyFilesMessageBox = MessageBox;
    answer = nullptr;
    DialogTest::TearDown();
  }
  void Files(const std::vector<std::string>& program, const std::vector<std::string>& system) {
    int k = 0;
    for (const auto& name : program) {
      installState.files[k++] = {name, name};
      if (!fs::exists(driveA.HostPath(name))) WriteHostFile(driveA.HostPath(name), name + " data");
    }
    for (const auto& name : system) {
      installState.files[k++] = {name, name};
      if (!fs::exists(driveA.HostPath(name))) WriteHostFile(driveA.HostPath(name), name + " data");
    }
    installState.programFiles = static_cast<int>(program.size());
    installState.systemFiles = static_cast<int>(system.size());
  }
  // The log's lines after "Started ..." and before "End of installation".
  std::vector<std::string> LogLines() {
    CloseInstallLog();
    const std::string log = ReadHostFile(driveC.HostPath("Install.LOG"));
    std::vector<std::string> lines;
    for (size_t pos = 0; pos < log.size();) {
      const size_t end = log.find("\r\n", pos);
      lines.push_back(log.substr(pos, end - pos));
      pos = end == std::string::npos ? log.size() : end + 2;
    }
    if (lines.size() >= 2) lines = {lines.begin() + 1, lines.end() - 1};
    return lines;
  }
  std::string CurrentDir() {
    char dir[64] = {};
    DosGetCurrentDir(0, dir, sizeof dir);
    return dir;
  }
};

TEST_F(CopyFilesTest, ProgramAndSystemFilesWithTheirLogLines) {
  Files({"ZENTRAVE.EXE", "README.TXT"}, {"WINHELP.EXE"});
  EXPECT_TRUE(CopyFiles(owner));
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(LogLines(), (std::vector<std::string>{
                            "CopyFiles", "  VerInstallFile(ZENTRAVE.EXE): 0",
                            "  VerInstallFile(README.TXT): 0", "  VerFindFile(WINHELP.EXE): 0",
                            "    CurDir  = ", "    DestDir = C:\\WINDOWS\\SYSTEM",
                            "  VerInstallFile(WINHELP.EXE): 0"}));
  EXPECT_EQ(ReadHostFile(driveC.HostPath("ZENTRAVE/ZENTRAVE.EXE")), "ZENTRAVE.EXE data");
  EXPECT_EQ(ReadHostFile(driveC.HostPath("WINDOWS/SYSTEM/WINHELP.EXE")), "WINHELP.EXE data");
  EXPECT_EQ(statusWindow, nullptr);
  EXPECT_TRUE(IsWindowEnabled(owner.Handle()));
  EXPECT_EQ(CurrentDir(), "C:\\ZENTRAVE");
}

TEST_F(CopyFilesTest, NoFilesShowsAndClosesTheWindowAndLogsOnlyTheStep) {
  Files({}, {});
  EXPECT_TRUE(CopyFiles(owner));
  EXPECT_EQ(LogLines(), std::vector<std::string>{"CopyFiles"});
  EXPECT_EQ(statusWindow, nullptr);
  EXPECT_TRUE(IsWindowEnabled(owner.Handle()));
}

// A shared file of which a newer copy is there stays as it is: the
// service's refusal is logged, its temporary copy deleted, and the step
// goes on. A program file over a newer copy is forced.
TEST_F(CopyFilesTest, NewerSharedFileIsKeptAndItsTemporaryCopyDeleted) {
  fs::copy_file(ZT_VER_FIXTURE_V1, driveA.HostPath("WINHELP.EXE"));
  fs::copy_file(ZT_VER_FIXTURE_V1, driveA.HostPath("ZENTRAVE.EXE"));
  fs::create_directories(driveC.HostPath("WINDOWS/SYSTEM"));
  fs::copy_file(ZT_VER_FIXTURE_V2, driveC.HostPath("WINDOWS/SYSTEM/WINHELP.EXE"));
  fs::copy_file(ZT_VER_FIXTURE_V2, driveC.HostPath("ZENTRAVE/ZENTRAVE.EXE"));
  Files({"ZENTRAVE.EXE"}, {"WINHELP.EXE"});
  EXPECT_TRUE(CopyFiles(owner));
  EXPECT_TRUE(boxes.empty());
  const auto lines = LogLines();
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines[1], "  VerInstallFile(ZENTRAVE.EXE): 0");
  EXPECT_EQ(lines[3], "    CurDir  = C:\\WINDOWS\\SYSTEM");
  EXPECT_EQ(lines[5], "  VerInstallFile(WINHELP.EXE): 7");  // older, mismatch, temporary file
  EXPECT_EQ(lines[6].rfind("    deleting temporary file: C:\\WINDOWS\\SYSTEM\\ZV", 0), 0u)
      << lines[6];
  EXPECT_EQ(ReadHostFile(driveC.HostPath("WINDOWS/SYSTEM/WINHELP.EXE")),
            ReadHostFile(ZT_VER_FIXTURE_V2));
  EXPECT_EQ(ReadHostFile(driveC.HostPath("ZENTRAVE/ZENTRAVE.EXE")),
            ReadHostFile(ZT_VER_FIXTURE_V1));
  for (const auto& entry : fs::directory_iterator(driveC.HostPath("WINDOWS/SYSTEM")))
    EXPECT_NE(entry.path().extension(), ".TMP") << entry.path();
}

// Cancel, Enter and Esc each ask the question after the file being
// installed; No goes on with the next file, Yes stops.
TEST_F(CopyFilesTest, CancelEnterEscAskBetweenFilesNoGoesOnYesQuits) {
  // Where the Cancel button will be: the window is placed the same way
  // every time.
  POINT cancel{};
  {
    StatusWindow probe(&owner);
    ASSERT_TRUE(probe.Create());
    cancel = clickAt = CentreOf(GetDlgItem(probe.Handle(), IDCANCEL));
    probe.Destroy();
    zt::headless::PumpUntilIdle();
  }
  const std::function<void()> presses[] = {
      [&] { Screen().Click(cancel.x, cancel.y); },
      [&] { Screen().Type(VK_RETURN, '\r'); },
      [&] { Screen().Type(VK_ESCAPE, 27); },
  };
  const char* names[] = {"Cancel", "Enter", "Esc"};
  for (int k = 0; k < 3; ++k) {
    SCOPED_TRACE(names[k]);
    boxes.clear();
    fs::remove_all(driveC.HostPath("ZENTRAVE"));
    fs::create_directories(driveC.HostPath("ZENTRAVE"));
    OpenInstallLog();
    Files({"ONE.EXE", "TWO.EXE", "THREE.EXE"}, {});
    // The mouse goes to the window under it when pressed, so the first
    // click waits for the status window: a message for the first pump.
    if (k == 0) {
      PostMessage(owner.Handle(), kClickLater, 0, 0);
    } else {
      presses[k]();
    }
    answer = [&](const Box& box) {
      if (boxes.size() > 1) return IDYES;
      presses[k]();  // pressed again while the second file is installed
      return box.type == (MB_YESNO | MB_ICONQUESTION) ? IDNO : IDOK;
    };
    EXPECT_FALSE(CopyFiles(owner));
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text,
              "Do you really want to quit the installation before it has been completed?\r\n\r\n"
              "Press Yes to quit now.\r\n\r\nPress No to complete the installation.");
    EXPECT_EQ(boxes[0].caption, "Install");
    EXPECT_TRUE(fs::exists(driveC.HostPath("ZENTRAVE/TWO.EXE")));
    EXPECT_FALSE(fs::exists(driveC.HostPath("ZENTRAVE/THREE.EXE")));
    const auto lines = LogLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "  user asked to quit");
    EXPECT_EQ(lines.size(), 4u);
    EXPECT_EQ(statusWindow, nullptr);
    EXPECT_TRUE(IsWindowEnabled(owner.Handle()));
  }
}

TEST_F(CopyFilesTest, FailedProgramFileShowsTheUnableBoxAndStops) {
  Files({"ZENTRAVE.EXE", "ZENTRAVE.HLP"}, {});
  WriteHostFile(driveC.HostPath("ZENTRAVE/ZENTRAVE.EXE"), "old");
  fs::permissions(driveC.HostPath("ZENTRAVE/ZENTRAVE.EXE"), fs::perms::owner_read);
  EXPECT_FALSE(CopyFiles(owner));
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text,
            "The install program was unable to install the file ZENTRAVE.EXE, which means that "
            "product installation cannot be completed.\r\n\r\nYour product documentation or "
            "README.TXT file will tell you how to obtain support.");
  EXPECT_EQ(boxes[0].caption, "Installation error");
  EXPECT_EQ(boxes[0].type, static_cast<UINT>(MB_OK | MB_ICONSTOP));
  EXPECT_EQ(LogLines(),
            (std::vector<std::string>{"CopyFiles", "  VerInstallFile(ZENTRAVE.EXE): 64"}));
  EXPECT_FALSE(fs::exists(driveC.HostPath("ZENTRAVE/ZENTRAVE.HLP")));
}

// A full disk: the file-size limit makes the copy fail as a full disk
// does.
TEST_F(CopyFilesTest, FullDiskShowsTheInsufficientSpaceBox) {
  WriteHostFile(driveA.HostPath("BIG.EXE"), std::string(512 * 1024, 'x'));
  Files({"BIG.EXE"}, {});
  std::signal(SIGXFSZ, SIG_IGN);
  rlimit old{};
  getrlimit(RLIMIT_FSIZE, &old);
  rlimit small = old;
  small.rlim_cur = 64 * 1024;
  setrlimit(RLIMIT_FSIZE, &small);
  const bool installed = CopyFiles(owner);
  setrlimit(RLIMIT_FSIZE, &old);
  EXPECT_FALSE(installed);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text,
            "There is insufficient free space on your disk drive to complete the installation."
            "\r\n\r\nDelete some unwanted files and then try again.");
  EXPECT_FALSE(fs::exists(driveC.HostPath("ZENTRAVE/BIG.EXE")));
}

TEST(ProgressFor, FiguresOfTheBar) {
  struct Case {
    int32_t done, total, width, fill, percent;
  };
  const Case cases[] = {
      {1, 3, 200, 66, 33}, {3, 3, 200, 200, 100},
      {0, 0, 200, 1, 0},   {500, 1000, 20, 10, 50},  // above ten times the width: the quotient form
      {5, 50, 4, 1, 5},                              // a tiny bar divides by no zero
  };
  for (const Case& c : cases) {
    const ProgressFigures f = ProgressFor(c.done, c.total, c.width);
    EXPECT_EQ(f.fill, c.fill) << c.done << "/" << c.total;
    EXPECT_EQ(f.percent, c.percent) << c.done << "/" << c.total;
  }
}

// The bar as drawn: 25 average characters of the system font, centred;
// the done part in the button face, the rest in its complement, the
// percentage in white on it.
TEST_F(CopyFilesTest, DrawProgressOneOfThreeAndThreeOfThree) {
  StatusWindow window(&owner);
  ASSERT_TRUE(window.Create());
  zt::headless::PumpUntilIdle();
  statusWindow = &window;
  TEXTMETRIC tm{};
  HDC dc = GetDC(window.Handle());
  GetTextMetrics(dc, &tm);
  ReleaseDC(window.Handle(), dc);
  RECT client{};
  GetClientRect(window.Handle(), &client);
  EXPECT_EQ(window.barWidth, 25 * tm.tmAveCharWidth);
  EXPECT_EQ(window.barLeft, (client.right - window.barWidth) / 2);
  EXPECT_EQ(window.barTop, 3 * tm.tmHeight + 4);
  EXPECT_EQ(window.barBottom, window.barTop + 5 * tm.tmHeight / 4);

  POINT origin{0, 0};
  ClientToScreen(window.Handle(), &origin);
  std::vector<uint32_t> screen;
  const auto pixel = [&](int x, int y) {
    return screen[static_cast<size_t>((origin.y + y) * kScreenW + origin.x + x)] & 0xFFFFFF;
  };
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  const uint32_t facePixel = (GetRValue(face) << 16) | (GetGValue(face) << 8) | GetBValue(face);
  const uint32_t restPixel = 0xFFFFFF ^ facePixel;
  const int y = window.barBottom - 2;
  for (const auto& [done, fill] : {std::pair{1, window.barWidth / 3}, std::pair{3, 0}}) {
    DrawProgress(done, 3);
    screen = Screen().ComposeScreen();
    const int filled = done == 3 ? window.barWidth : fill;
    SCOPED_TRACE(done);
    EXPECT_EQ(pixel(window.barLeft + 2, y), facePixel);
    EXPECT_EQ(pixel(window.barLeft + filled - 2, y), facePixel);
    if (done == 1) {
      EXPECT_EQ(pixel(window.barLeft + filled + 2, y), restPixel);
    }
    EXPECT_EQ(pixel(window.barLeft, y), 0u);  // the outline, in the default black pen
    int white = 0;
    for (int x = window.barLeft + 1; x < window.barRight - 1; ++x)
      for (int row = window.barTop + 2; row < window.barBottom - 1; ++row)
        white += pixel(x, row) == 0xFFFFFF;
    EXPECT_GT(white, 10);  // the percentage
  }
  statusWindow = nullptr;
  window.Destroy();
}

}  // namespace
