// Start-up, message loop and shut-down of the clock program.
#include "ruler/startup.h"

#include <algorithm>

#include "data/daynumber.h"
#include "data/reminder_file.h"
#include "data/reminders.h"
#include "data/settings.h"
#include "ruler/bitmaps.h"
#include "ruler/drawing.h"
#include "ruler/geometry.h"
#include "ruler/messages.h"
#include "ruler/seams.h"
#include "ruler/state.h"
#include "ruler/tick.h"
#include "ruler/window.h"

namespace {

// A running copy's window (or the popup it last had active) comes to the
// top; TRUE when there is a running copy.
BOOL RaiseRunningCopy(HINSTANCE previous) {
  // Class name and title are the same string, and both must match.
  HWND first = FindWindow(rulerClassName, rulerClassName);
  if (first) {
    HWND popup = GetLastActivePopup(first);
    BringWindowToTop(popup ? popup : first);
  }
  // A nonzero previous instance counts as a running copy even when no window was found to raise.
  return first != nullptr || previous != nullptr;
}

void MakeProgramPaths() {
  // Starts empty, so a name call that writes nothing still leaves a terminated string for the two
  // paths.
  char programPath[256] = "";
  SeamProgramFileName(programInstance, programPath, sizeof programPath);
  MakeSiblingPath(reminderFilePath, sizeof reminderFilePath, programPath, ".DAT");
  MakeSiblingPath(helpFilePath, sizeof helpFilePath, programPath, ".HLP");
}

// Must run before CreateRulerWindow, which puts borderBrush into the window class. EndProgram
// calls the colour and font functions with the first two flags swapped.
void CreateDrawingObjects() {
  UpdateColourObjects(FALSE, TRUE, FALSE);
  CreateSystemObjects();
  UpdateFonts(FALSE, TRUE);
}

BOOL CreateRulerWindow() {
  WNDCLASS wc{};
  // Without this style Windows sends no double-click messages to the window.
  wc.style = CS_DBLCLKS;
  wc.lpfnWndProc = RulerWndProc;
  wc.hInstance = programInstance;
  wc.hIcon = LoadIcon(programInstance, "CLOCK");
  wc.hbrBackground = borderBrush;
  wc.lpszClassName = rulerClassName;
  if (!RegisterClass(&wc)) return FALSE;
  // Created hidden at a provisional 40 by 10; PlaceRulerWindow sizes and shows it. Messages sent
  // during this call arrive while rulerWindow is still null.
  rulerWindow = CreateWindow(rulerClassName, rulerClassName, WS_POPUP, 0, 0, 40, 10, nullptr,
                             nullptr, programInstance, nullptr);
  return rulerWindow != nullptr;
}

void PlaceRulerWindow() {
  SetCursor(LoadCursor(nullptr, IDC_ARROW));
  const RECT r = RulerPlacement(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
  const int width = r.right - r.left, height = r.bottom - r.top;
  if (StayOnTop)
    SetWindowPos(rulerWindow, HWND_TOPMOST, r.left, r.top, width, height, SWP_NOACTIVATE);
  else
    SetWindowPos(rulerWindow, nullptr, r.left, r.top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
  // The layout is set by hand before the window shows, because WM_SIZE is not taken in until
  // sizingEnabled is set.
  leftMargin = rightMargin = 4;
  SetRect(&textRect, 0, 0, 1, 1);
  clientWidth = width;
  clientHeight = height;
  ShowWindow(rulerWindow, SW_SHOWNORMAL);
}

void CheckReminderFile(int loadResult) {
  // A load result of 0 means there is nothing to report; a LastVersionRun of -1 suppresses the
  // question.
  if (loadResult == 0 || LastVersionRun == -1) return;
  if (ShowProgramMessage(rulerWindow, msgNoReminderFile, MB_OKCANCEL | MB_ICONEXCLAMATION) ==
      IDCANCEL) {
    // Posted, so start-up carries on and the window closes only when a message loop takes the
    // message.
    PostMessage(rulerWindow, WM_CLOSE, 0, 0);
    savingDisabled = TRUE;  // keep the missing file restorable
  }
}

// Opens the file only to learn whether it is there. A missing help file brings a message but does
// not stop start-up.
void CheckHelpFile() {
  OFSTRUCT of{};
  HFILE file = OpenFile(helpFilePath, &of, OF_READ);
  if (file == HFILE_ERROR)
    ShowProgramMessage(rulerWindow, msgNoHelpFile, MB_OK | MB_ICONEXCLAMATION);
  else _lclose(file);
}

BOOL LoadBitmaps() {
  LoadButtonBitmaps();
  if (!roundButtonsBitmap) return FALSE;
  cpButtonsBitmap = LoadBitmap(programInstance, "CPButtons");
  return cpButtonsBitmap && qzBitmap;
}

void StartMainTick() {
  if (SetTimer(rulerWindow, MainTickTimer, MainTickMs, nullptr) == 0) {
    ShowProgramMessage(rulerWindow, msgNoTimers, MB_OK | MB_ICONHAND);
    PostMessage(rulerWindow, WM_CLOSE, 0, 0);
  }
  // Queues a first tick at once; otherwise the clock and the scheduler would wait 5000 ms for the
  // timer.
  PostMessage(rulerWindow, WM_TIMER, MainTickTimer, 0);
}

// A stored window coordinate kept within one screen size either side of
// the screen, so that nothing computed from it overflows. A rectangle that
// reaches the screen is placed as it would be unclamped.
int ToScreenBand(int value, int screenSize) {
  // On a screen 1024 wide the band is -1024 to 2048, so a stored 30000 becomes 2048.
  return std::clamp(value, -screenSize, 2 * screenSize);
}

}  // namespace

RECT RulerPlacement(int sw, int sh) {
  RECT r = {ToScreenBand(MainWndL, sw), ToScreenBand(MainWndT, sh), ToScreenBand(MainWndR, sw),
            ToScreenBand(MainWndB, sh)};
  // A stored left edge of -1 selects the default strip along the bottom: on 1024 by 768 it is 5,
  // 746, 1019, 768.
  if (MainWndL == -1) r = {5, sh - 22, sw - 5, sh};
  // The minimum is applied last, so an inverted stored rectangle, whose width is negative, still
  // gets 40 by 10.
  const int width = std::max(std::min(r.right - r.left, sw), 40);
  const int height = std::max(std::min(r.bottom - r.top, sh), 10);
  // Moves the window back without shrinking it: stored edges 900 and 1100 on a 1024 screen give
  // width 200 and x 824. The outer maximum keeps the left edge from going below 0.
  const int x = std::max(std::min(r.left, sw - width), 0);
  const int y = std::max(std::min(r.top, sh - height), 0);
  return RECT{x, y, x + width, y + height};
}

BOOL StartProgram(HINSTANCE instance, HINSTANCE previous) {
  // Comes first, so a second copy ends before it has made anything.
  if (RaiseRunningCopy(previous)) return FALSE;
  programInstance = instance;
  Ctl3dRegister(instance);
  Ctl3dAutoSubclass(instance);
  // Settings come before the steps that use them, such as the repeat alarm range, StayOnTop and
  // the stored placement.
  LoadSettings();
  BringRepeatAlarmIntoRange();
  if (!AllocateReminderTable()) {
    ShowProgramMessage(nullptr, msgNoMemory, MB_OK | MB_ICONEXCLAMATION);
    return FALSE;
  }
  MakeProgramPaths();
  // The result is kept until the ruler window exists, since the question about a missing file is
  // owned by that window.
  const int loadResult = LoadReminders();
  waveDevicePresent = waveOutGetNumDevs() != 0;
  displayedDay = TodayDayNumber();
  // Fills the tick state before the window is shown, so that the first paint has a current time.
  ReadClock();
  CreateDrawingObjects();
  if (!CreateRulerWindow()) return FALSE;
  PlaceRulerWindow();
  CheckReminderFile(loadResult);
  installerMessage = RegisterWindowMessage("QEV_INSTALL_0");
  CheckHelpFile();
  if (LastVersionRun < 1 || DisplayFirstTimeMsg) SeamShowHelp(HELP_CONTEXT, 200);
  if (!LoadBitmaps()) return FALSE;
  if (DisplayFirstTimeMsg) {
    SeamFirstTimeDialog(rulerWindow);
    SetFocus(rulerWindow);
  }
  // Left to the end, so the timer does not run while the first-time dialog is open.
  StartMainTick();
  return TRUE;
}

int RunMessageLoop() {
  MSG msg;
  while (GetMessage(&msg, nullptr, 0, 0)) {
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  return static_cast<int>(msg.wParam);
}

void EndProgram() {
  Ctl3dUnregister(programInstance);
  UpdateFonts(TRUE, FALSE);
  // The border brush stays: the window class still holds it.
  UpdateColourObjects(TRUE, FALSE, FALSE);
  DeleteSystemObjects();
  DeleteBitmaps();
  DeleteSymbolShapes();
  FreeReminderTable();
}
