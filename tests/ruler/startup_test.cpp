// Start-up, shut-down and the messages that end the program.
#include <sys/stat.h>

#include <climits>

#include <filesystem>
#include <fstream>

#include "settings_keys.h"
#include "data/reminders.h"
#include "data/settings.h"
#include "rsrc/checksum.h"
#include "ruler/messages.h"
#include "ruler/seams.h"
#include "ruler/startup.h"
#include "ruler/state.h"
#include "ruler_fixture.h"
#include "temp_dir.h"
#include "test_bitmaps.h"
#include "user/host.h"

namespace {

// Stored window edges and the rectangle they must become on a 1024 by 768 screen.
struct PlacementCase {
  const char* what;
  int l, t, r, b;
  RECT expected;
};

// The cases pin down two steps: the size is held between 40 by 10 and the whole screen, then the
// rectangle is moved, not clipped, onto it. Edges 900 to 1100 are 200 wide and stick out by 76, so
// they become 824 to 1024. Inverted edges count as too small and get the minimum size. At the
// type's limits, right minus left does not fit an int, so the plain subtraction would overflow. A
// left edge of -1 with zeros means never placed, while -50 is a real position.
TEST(RulerPlacement, BringsTheStoredRectangleOntoTheScreen) {
  const PlacementCase cases[] = {
      {"never placed: the strip along the bottom", -1, 0, 0, 0, {5, 746, 1019, 768}},
      {"partly off the right and bottom", 900, 750, 1100, 780, {824, 738, 1024, 768}},
      {"partly off the left and top", -50, -20, 150, 2, {0, 0, 200, 22}},
      {"too narrow and too low", 10, 10, 20, 15, {10, 10, 50, 20}},
      {"larger than the screen", -10, -10, 3000, 2000, {0, 0, 1024, 768}},
      {"inverted", 300, 300, 200, 200, {300, 300, 340, 310}},
      {"left and right at the limits", INT_MIN, 700, INT_MAX, 730, {0, 700, 1024, 730}},
      {"top and bottom at the limits", 100, INT_MIN, 600, INT_MAX, {100, 0, 600, 768}},
      {"all at the upper limit", INT_MAX, INT_MAX, INT_MAX, INT_MAX, {984, 758, 1024, 768}},
      {"all at the lower limit", INT_MIN, INT_MIN, INT_MIN, INT_MIN, {0, 0, 40, 10}},
      {"inverted across the limits", INT_MAX, INT_MAX, INT_MIN, INT_MIN, {984, 758, 1024, 768}},
      {"far off the left, reaching in", -2000000000, 700, 300, 730, {0, 700, 1024, 730}},
  };
  for (const auto& c : cases) {
    MainWndL = c.l, MainWndT = c.t, MainWndR = c.r, MainWndB = c.b;
    RECT r = RulerPlacement(1024, 768);
    EXPECT_TRUE(EqualRect(&r, &c.expected))
        << c.what << ": " << r.left << "," << r.top << "," << r.right << "," << r.bottom;
  }
  // The edges are globals that outlive this test, so they go back to the unplaced state for
  // whichever test runs next.
  MainWndL = MainWndT = MainWndR = MainWndB = -1;
}

class StartupTest : public RulerTest {};

TEST_F(StartupTest, FirstRunShowsTheTopmostStripTheNewUsersHelpAndMissingHelpFile) {
  ASSERT_TRUE(Start());
  const auto& s = RulerSurface();
  EXPECT_EQ(s.rect.left, 5);
  EXPECT_EQ(s.rect.top, kScreenHeight - 22);
  EXPECT_EQ(s.rect.right, kScreenWidth - 5);
  EXPECT_EQ(s.rect.bottom, kScreenHeight);
  EXPECT_TRUE(s.topmost);
  EXPECT_TRUE(s.visible);
  EXPECT_EQ(s.title, "Zentraver");
  // Windows adds the clip-siblings bit to top-level windows by itself, and showing the window sets
  // the visible bit; both are masked out so that the rest must be exactly WS_POPUP.
  EXPECT_EQ(GetWindowLong(rulerWindow, GWL_STYLE) & ~(WS_VISIBLE | WS_CLIPSIBLINGS), WS_POPUP);
  char cls[32];
  GetClassName(rulerWindow, cls, sizeof cls);
  EXPECT_STREQ(cls, "Zentraver");
  EXPECT_EQ(GetClassLong(rulerWindow, GCW_STYLE), CS_DBLCLKS);

  // A first run without a reminder file is silent; the help file is missing.
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, msgNoHelpFile);
  EXPECT_EQ(boxes[0].caption, "Zentraver");
  EXPECT_EQ(boxes[0].owner, rulerWindow);
  EXPECT_EQ(boxes[0].type, static_cast<UINT>(MB_OK | MB_ICONEXCLAMATION));
  EXPECT_EQ(boxes[0].beepsBefore, std::vector<UINT>{MB_ICONEXCLAMATION});
  ASSERT_EQ(helpCalls.size(), 1u);
  EXPECT_EQ(helpCalls[0].command, static_cast<UINT>(HELP_CONTEXT));
  EXPECT_EQ(helpCalls[0].data, 200u);
  EXPECT_TRUE(programFileChecked);  // the first tick ran at once
  EXPECT_FALSE(Quit());
}

TEST_F(StartupTest, StoredPlacementWithoutStayOnTopIsNotTopmost) {
  CreateHelpFile();
  WriteSettings(
      "MainWndL=100\nMainWndT=200\nMainWndR=600\nMainWndB=230\nStayOnTop=0\n"
      "LastVersionRun=1\nDisplayFirstTimeMsg=0\n");
  // An empty file is enough: it counts as present, so no box asks about a missing one.
  WriteHostFile("ZT/ZENTRAVE.DAT", "");
  ASSERT_TRUE(Start());
  const auto& s = RulerSurface();
  EXPECT_EQ(s.rect.left, 100);
  EXPECT_EQ(s.rect.top, 200);
  EXPECT_EQ(s.rect.right, 600);
  EXPECT_EQ(s.rect.bottom, 230);
  EXPECT_FALSE(s.topmost);
  // A bare popup has no frame, so the client area is the full stored size: 600 - 100 by 230 - 200.
  EXPECT_EQ(clientWidth, 500);
  EXPECT_EQ(clientHeight, 30);
  EXPECT_TRUE(boxes.empty());
  EXPECT_TRUE(helpCalls.empty());  // no help for a user who has run it before
}

// Window keys at the limits of their type, from a hand-edited profile.
TEST_F(StartupTest, ExtremeStoredPlacementIsBroughtOntoTheScreen) {
  CreateHelpFile();
  WriteSettings(
      "MainWndL=-2147483648\nMainWndT=2147483647\nMainWndR=2147483647\n"
      "MainWndB=-2147483648\nLastVersionRun=1\nDisplayFirstTimeMsg=0\n");
  WriteHostFile("ZT/ZENTRAVE.DAT", "");
  ASSERT_TRUE(Start());
  const auto& s = RulerSurface();
  // Left and right span the whole int range, so the width is cut to the screen's. Top and bottom
  // are inverted, which leaves the minimum height of 10 pushed up from the bottom edge.
  EXPECT_EQ(s.rect.left, 0);
  EXPECT_EQ(s.rect.right, kScreenWidth);
  EXPECT_EQ(s.rect.top, kScreenHeight - 10);  // then grown for the date text
}

TEST_F(StartupTest, MissingReminderFileOkRunsOnAndCreatesTheFileAtExit) {
  CreateHelpFile();
  // An earlier run on record is what makes the missing reminder file worth a question; on a first
  // run it passes silently.
  WriteSettings("LastVersionRun=1\nDisplayFirstTimeMsg=0\n");
  boxAnswers = {IDOK};
  ASSERT_TRUE(Start());
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, msgNoReminderFile);
  EXPECT_EQ(boxes[0].type, static_cast<UINT>(MB_OKCANCEL | MB_ICONEXCLAMATION));
  EXPECT_EQ(boxes[0].beepsBefore, std::vector<UINT>{MB_ICONEXCLAMATION});
  EXPECT_FALSE(Quit());
  SendMessage(rulerWindow, WM_CLOSE, 0, 0);
  EXPECT_TRUE(Quit());
  EXPECT_TRUE(HostFileExists("ZT/ZENTRAVE.DAT"));
}

TEST_F(StartupTest, MissingReminderFileCancelEndsWithSettingsWrittenAndNoFile) {
  CreateHelpFile();
  WriteSettings("LastVersionRun=1\nDisplayFirstTimeMsg=0\nGranularity=15\n");
  boxAnswers = {IDCANCEL};
  // Start still returns true after Cancel; the end shows in Quit() and the destroyed window
  // instead.
  ASSERT_TRUE(Start());
  EXPECT_TRUE(Quit());
  EXPECT_FALSE(IsWindow(rulerWindow));
  EXPECT_FALSE(HostFileExists("ZT/ZENTRAVE.DAT"));
  EXPECT_EQ(SettingText("Granularity"), "15");
  // No window edges were in the settings, so this 5 is the default strip's left edge, worked out
  // at start-up and then saved.
  EXPECT_EQ(SettingText("MainWndL"), "5");
}

TEST_F(StartupTest, SecondCopyRaisesTheFirstAndEnds) {
  // A bare window with the program's class name and title plays the copy already running.
  WNDCLASS wc{};
  wc.lpfnWndProc = DefWindowProc;
  wc.lpszClassName = "Zentraver";
  ASSERT_TRUE(RegisterClass(&wc));
  HWND first = CreateWindow("Zentraver", "Zentraver", WS_POPUP | WS_VISIBLE, 0, 0, 50, 20, nullptr,
                            nullptr, nullptr, nullptr);
  wc.lpszClassName = "Other";
  ASSERT_TRUE(RegisterClass(&wc));
  HWND other = CreateWindow("Other", "Other", WS_POPUP | WS_VISIBLE, 0, 0, 50, 20, nullptr, nullptr,
                            nullptr, nullptr);
  // The other window must be in front beforehand, or finding the first copy there later would
  // prove nothing.
  BringWindowToTop(other);
  ASSERT_EQ(Screen().StackOrder().front(), HandleValue(other));

  EXPECT_FALSE(Start());
  EXPECT_EQ(Screen().StackOrder().front(), HandleValue(first));
  EXPECT_EQ(rulerWindow, nullptr);
  EXPECT_TRUE(boxes.empty());
}

TEST_F(StartupTest, AMissingButtonBitmapEndsSilentlyButAMissingTickDoesNot) {
  CreateHelpFile();
  WriteSettings("LastVersionRun=1\nDisplayFirstTimeMsg=0\n");
  WriteHostFile("ZT/ZENTRAVE.DAT", "");
  for (const char* name : {"RoundButtons", "CPButtons", "QZ", "TICK"}) {
    SCOPED_TRACE(name);
    // Replaces the previous name, so just one resource is missing in each round.
    missingResources = {name};
    const bool runs = std::string(name) == "TICK";
    EXPECT_EQ(StartProgram(HandleFromValue<HINSTANCE>(1), nullptr), runs ? TRUE : FALSE);
    EXPECT_TRUE(boxes.empty());
    // Every round is shut down in full, including those whose start failed, so that the next start
    // in the same process begins afresh.
    zt::user::ShutdownUser();
    EndProgram();
  }
}

// The installer's message is handled exactly as WM_CLOSE.
class ClosingTest : public RulerTest, public ::testing::WithParamInterface<bool> {};

// The parameter picks the message: true for the installer's, false for WM_CLOSE.
TEST_P(ClosingTest, SavesEverythingAndEnds) {
  ASSERT_TRUE(Start());
  reminderTable[0] = ReminderRecord{};
  reminderTable[0].date = 5000;
  reminderTable[0].time = 600;
  reminderCount = 1;
  // Registering the same string again yields the same message number, so this matches the one the
  // program knows.
  UINT message = GetParam() ? RegisterWindowMessage("QEV_INSTALL_0") : WM_CLOSE;
  EXPECT_EQ(SendMessage(rulerWindow, message, 0, 0), 0);
  EXPECT_FALSE(IsWindow(rulerWindow));
  EXPECT_TRUE(Quit());
  // One reminder makes a file of exactly one record, so nothing else, such as a header, may be
  // written.
  EXPECT_EQ(std::filesystem::file_size(root_ / "ZT/ZENTRAVE.DAT"), sizeof(ReminderRecord));
  EXPECT_EQ(SettingText("LastVersionRun"), "1");
  for (const char* key : zt::test::kEverySettingsKey) EXPECT_NE(SettingText(key), "<none>") << key;
}

INSTANTIATE_TEST_SUITE_P(InstallerAndClose, ClosingTest, ::testing::Bool(),
                         [](const auto& p) { return p.param ? "Installer" : "Close"; });

// Another program can still call off the end of the session, so agreeing to it must save without
// closing the window.
TEST_F(StartupTest, QueryEndSessionSavesAndAgreesButKeepsRunning) {
  ASSERT_TRUE(Start());
  EXPECT_EQ(SendMessage(rulerWindow, WM_QUERYENDSESSION, 0, 0), 1);
  EXPECT_TRUE(IsWindow(rulerWindow));
  EXPECT_FALSE(Quit());
  EXPECT_TRUE(HostFileExists("ZT/ZENTRAVE.DAT"));
  EXPECT_EQ(SettingText("LastVersionRun"), "1");
}

TEST_F(StartupTest, FailedSaveWithCancelKeepsTheProgramAndItsTimers) {
  ASSERT_TRUE(Start());
  // The file is created and made read-only only after the start, so that loading is undisturbed
  // and just the later saves fail.
  WriteHostFile("ZT/ZENTRAVE.DAT", "");
  ASSERT_EQ(chmod((root_ / "ZT/ZENTRAVE.DAT").c_str(), 0444), 0);
  // One Cancel for each of the two attempts below, the session's end and the close.
  boxAnswers = {IDCANCEL, IDCANCEL};
  // The start has already shown a box for the missing help file, which would spoil the count.
  boxes.clear();
  // Zero refuses the end of the session. The settings must stay unwritten too, as the next check
  // shows.
  EXPECT_EQ(SendMessage(rulerWindow, WM_QUERYENDSESSION, 0, 0), 0);
  EXPECT_EQ(SettingText("LastVersionRun"), "<none>");
  SendMessage(rulerWindow, WM_CLOSE, 0, 0);
  EXPECT_TRUE(IsWindow(rulerWindow));
  EXPECT_EQ(boxes.size(), 2u);
  // The main tick still runs: a clock change shows at the next tick.
  programFileChecked = FALSE;
  // The flag was cleared just before, so finding it set again proves that a main tick ran in this
  // time.
  zt::headless::RunFor(5000);
  EXPECT_TRUE(programFileChecked);
  EXPECT_FALSE(Quit());
  EXPECT_EQ(SettingText("LastVersionRun"), "<none>");
}

TEST_F(StartupTest, CorruptProgramFileIsReportedOnceAndEndsTheProgram) {
  // Must be set before Start, because the first tick, which checks the program file, runs inside
  // it.
  programFileIntactAnswer = FALSE;
  CreateHelpFile();
  ASSERT_TRUE(Start());
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, msgCorruptProgram);
  EXPECT_EQ(boxes[0].type, static_cast<UINT>(MB_OK | MB_ICONEXCLAMATION));
  EXPECT_EQ(boxes[0].beepsBefore, std::vector<UINT>{MB_ICONEXCLAMATION});
  EXPECT_TRUE(Quit());
  // A tick that still arrives after the program has decided to end must not bring up a second box.
  SendMessage(rulerWindow, WM_TIMER, MainTickTimer, 0);
  EXPECT_EQ(boxes.size(), 1u);
}

// The build stamps the program file; one changed byte breaks the check.
TEST(ProgramFileChecksum, BuiltProgramVerifiesAndAFlippedByteDoesNot) {
  const std::filesystem::path built = ZT_PROGRAM_FILE;
  // The untouched file has to pass first; otherwise the failure of the changed copy would say
  // nothing about the flipped byte.
  ASSERT_TRUE(zt::rsrc::VerifyFileChecksum(built.string()));
  const zt::test::TempDir dir;
  ASSERT_FALSE(dir.path().empty());
  // The byte is changed in a copy, which leaves the built program as it was.
  const std::filesystem::path copy = dir.path() / "ZENTRAVE.EXE";
  std::filesystem::copy_file(built, copy);
  {
    // The inner scope closes the stream, so the changed byte has reached the file before the check
    // reads it.
    std::fstream f(copy, std::ios::in | std::ios::out | std::ios::binary);
    f.seekg(4096);
    char byte = 0;
    f.read(&byte, 1);
    // Reading moved the file position on to 4097, and a file stream needs a seek between a read
    // and a write anyway.
    f.seekp(4096);
    // Flipping a bit changes the byte whatever its value, which writing a fixed value would not
    // ensure.
    byte = static_cast<char>(byte ^ 0x01);
    f.write(&byte, 1);
  }
  EXPECT_FALSE(zt::rsrc::VerifyFileChecksum(copy.string()));
}

}  // namespace
