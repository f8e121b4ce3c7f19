#include "ruler_fixture.h"

#include <cstdlib>
#include <span>

#include "kernel/host.h"
#include "ruler/entry/wiring.h"
#include "data/datetext.h"
#include "data/reminder_file.h"
#include "data/reminders.h"
#include "data/seams.h"
#include "data/settings.h"
#include "gdi/gdi_internal.h"
#include "ruler/chimes.h"
#include "ruler/drag.h"
#include "host_files.h"
#include "ruler/drawing.h"
#include "ruler/seams.h"
#include "ruler/scheduler.h"
#include "ruler/startup.h"
#include "ruler/state.h"
#include "test_bitmaps.h"
#include "user/host.h"

std::vector<RecordedBox> boxes;
std::deque<int> boxAnswers;
std::function<void()> duringBox;
std::vector<RecordedHelp> helpCalls;
std::vector<LPARAM> editorCalls;
std::deque<int> editorAnswers;
std::vector<WORD> calendarRefreshes;
int mainDialogCalls = 0;
int mainDialogAnswer = 0;
int chooseDialogCalls = 0;
int chooseDialogAnswer = 0;
BOOL programFileIntactAnswer = TRUE;
void (*editorAction)(LPARAM param) = nullptr;
// Empty means that the program's own TICK resource is used.
std::vector<uint8_t> tickOverride;
std::vector<std::string> missingResources;

namespace {

// Beeps not yet assigned to a box; Box moves them into its record, so each beep counts for one
// box.
std::vector<UINT> pendingBeeps;

void Beep(UINT type) {
  pendingBeeps.push_back(type);
}

// The box is recorded before duringBox runs, so the callback can find it at the end of boxes. The
// answer is taken afterwards, so the callback can still queue one.
int Box(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
  boxes.push_back({owner, text, caption, type, pendingBeeps});
  pendingBeeps.clear();
  if (duringBox) duringBox();
  if (boxAnswers.empty()) return IDOK;
  int answer = boxAnswers.front();
  boxAnswers.pop_front();
  return answer;
}

int Editor(HWND, LPARAM param) {
  editorCalls.push_back(param);
  // Runs before the answer is chosen, so the record is changed even when the editor then returns
  // IDCANCEL.
  if (editorAction) editorAction(param);
  if (editorAnswers.empty()) return IDCANCEL;
  int answer = editorAnswers.front();
  editorAnswers.pop_front();
  return answer;
}

void Refresh(WORD day) {
  calendarRefreshes.push_back(day);
}
void Help(UINT command, DWORD data) {
  // Sets the program's own flag besides recording the call, so code that reads it sees that help
  // was opened.
  helpUsed = TRUE;
  helpCalls.push_back({command, data});
}
int MainDialog(HWND) {
  ++mainDialogCalls;
  // Unlike the box and editor answers this one is not used up: it is returned on each call until
  // the test changes it.
  return mainDialogAnswer;
}
int ChooseDialog(HWND) {
  ++chooseDialogCalls;
  return chooseDialogAnswer;
}
BOOL Intact() {
  return programFileIntactAnswer;
}

int ProgramName(HINSTANCE, LPSTR buffer, int size) {
  // Names the ZT directory that SetUp creates. A name too long for the buffer is cut and
  // terminated, and the length returned is that of the cut name.
  lstrcpyn(buffer, "C:\\ZT\\ZENTRAVE.EXE", size);
  return lstrlen(buffer);
}

// The program's own resources, as the platform finds them; TICK can be
// replaced by a test picture.
std::span<const uint8_t> Resources(HINSTANCE instance, LPCSTR name, LPCSTR type) {
  // Integer resource names are not string pointers, so they must not reach the comparisons. A name
  // listed as missing is refused before the TICK replacement is considered.
  if (!IS_INTRESOURCE(name)) {
    for (const std::string& missing : missingResources)
      if (lstrcmpi(name, missing.c_str()) == 0) return {};
    if (!tickOverride.empty() && lstrcmpi(name, "TICK") == 0) return tickOverride;
  }
  HRSRC found = FindResource(instance, name, type);
  if (!found) return {};
  HGLOBAL loaded = LoadResource(instance, found);
  auto* bytes = static_cast<const uint8_t*>(LockResource(loaded));
  return bytes ? std::span<const uint8_t>(bytes, SizeofResource(instance, found))
               : std::span<const uint8_t>();
}

// Every module's program-wide state back to its start-up values, then the
// seams wired as the program does or to the recording stand-ins.
void ResetProgramState() {
  ResetIntlFormats();
  ResetSettings();
  ResetReminders();
  ResetReminderFileState();
  ResetRulerState();
  ResetDrawingObjects();
  ResetSchedulerState();
  ResetDragState();
  ResetChimeLatch();
  // Assigning a default table first drops whatever an earlier test had put into entries that are
  // not set below.
  dataSeams = DataSeams{};
  dataSeams.messageBeep = Beep;
  dataSeams.messageBox = Box;
  dataSeams.reminderEditor = Editor;
  dataSeams.refreshCalendarDay = Refresh;
  WireWindowCalls();
  rulerSeams = RulerSeams{};
  rulerSeams.showHelp = Help;
  rulerSeams.mainDialog = MainDialog;
  rulerSeams.chooseReminderDialog = ChooseDialog;
  rulerSeams.programFileIntact = Intact;
  rulerSeams.programFileName = ProgramName;
  boxes.clear();
  boxAnswers.clear();
  duringBox = nullptr;
  pendingBeeps.clear();
  helpCalls.clear();
  editorCalls.clear();
  editorAnswers.clear();
  calendarRefreshes.clear();
  mainDialogCalls = chooseDialogCalls = 0;
  mainDialogAnswer = chooseDialogAnswer = 0;
  programFileIntactAnswer = TRUE;
  editorAction = nullptr;
  tickOverride.clear();
  missingResources.clear();
}

}  // namespace

void RulerTest::SetUp() {
  // With an empty root the path below would be relative, and ZT would be created in the current
  // directory.
  ASSERT_FALSE(root_.empty());
  std::filesystem::create_directories(root_ / "ZT");
  zt::InitKernel();
  // Tuesday 12 March 1996, 10:30.
  zt::UseVirtualClock({1996, 3, 12, 10, 30, 0, 2});
  zt::SetBackend(zt::CreateHeadlessBackend(kScreenWidth, kScreenHeight));
  zt::user::InitUser();
  zt::gdi::SetResourceLoader(&Resources);
  ResetProgramState();
}

void RulerTest::TearDown() {
  // The program ends while its windows and the loader still exist. The state is reset only after
  // that, because EndProgram works on it.
  if (started_) EndProgram();
  zt::user::ShutdownUser();
  zt::gdi::SetResourceLoader(nullptr);
  ResetProgramState();
  zt::UseSystemClock();
}

void RulerTest::WriteHostFile(const std::string& relative, const std::string& bytes) const {
  zt::test::WriteHostFile(root_ / relative, bytes);
}

bool RulerTest::HostFileExists(const std::string& relative) const {
  return std::filesystem::exists(root_ / relative);
}

void RulerTest::WriteSettings(const std::string& lines) const {
  WriteHostFile("WINDOWS/ZENTRAVE.INI", "[Zentraver]\n" + lines);
}

std::string RulerTest::SettingText(const char* key) const {
  char value[256];
  GetPrivateProfileString("Zentraver", key, "<none>", value, sizeof value, "ZENTRAVE.INI");
  return value;
}

BOOL RulerTest::Start() {
  BOOL run = StartProgram(HandleFromValue<HINSTANCE>(1), nullptr);
  // Set whatever StartProgram returned, so TearDown calls EndProgram even after a start-up that
  // declined to run.
  started_ = true;
  zt::headless::PumpUntilIdle();
  return run;
}

bool RulerTest::Quit() const {
  // The start value is not zero, and a pending quit with any other exit code than 0 gives false.
  int code = -1;
  return zt::user::QuitPending(&code) && code == 0;
}

const zt::HeadlessBackend::SurfaceInfo& RulerTest::RulerSurface() const {
  const auto* surface = Screen().Surface(static_cast<zt::SurfaceId>(HandleValue(rulerWindow)));
  // Once the program has closed its window there is no surface, and the test fails with this
  // message instead of following a null pointer.
  if (!surface) throw std::runtime_error("no ruler window");
  return *surface;
}

uint32_t RulerTest::Pixel(int x, int y) const {
  const auto& s = RulerSurface();
  // Pixels are stored row by row: in a window 1014 wide, (2, 1) is element 1016. The mask drops
  // the top byte, so results compare directly with ScreenColour. x must stay below the width, or
  // the index falls in the next row.
  return s.pixels.at(static_cast<size_t>(y) * static_cast<size_t>(s.width) +
                     static_cast<size_t>(x)) &
         0xFFFFFF;
}

int RulerTest::CountPixels(uint32_t rrggbb) const {
  int count = 0;
  for (uint32_t p : RulerSurface().pixels) count += (p & 0xFFFFFF) == rrggbb;
  return count;
}

void RulerTest::SavePng(const char* name) const {
  // Only on request: ZT_RULER_PNG_DIR names a directory to look at them in.
  if (const char* dir = std::getenv("ZT_RULER_PNG_DIR"))
    Screen().WriteScreenPng((std::filesystem::path(dir) / name).string());
}
