/*
 * Holds the single copy of the state that start-up, painting, the main tick and the dialogs share
 * through plain globals. Start-up fills in the instance, paths and clock before showing the
 * window; after that, ticks compare the current reading with what was last painted to decide what
 * to redraw.
 */
#include "ruler/state.h"

HINSTANCE programInstance = nullptr;
char helpFilePath[256] = "";
BOOL waveDevicePresent = FALSE;
UINT installerMessage = 0;
WORD displayedDay = 0;
BOOL todayShown = TRUE;
BOOL helpUsed = FALSE;
BOOL programEnding = FALSE;

HWND mainDialogWindow = nullptr;
HWND dragPopup = nullptr;
int selectedReminder = -1;

int clientWidth = 0, clientHeight = 0;
int leftMargin = 4, rightMargin = 4;
RECT textRect = {0, 0, 1, 1};
int lastTextWidth = 0;
// No clock reading equals -1, so until a text has been drawn the tick finds it out of date.
int shownHour = -1, shownMinute = -1;
int elapsedWidth = 0;
BOOL rulerActive = FALSE;
BOOL sizingEnabled = FALSE;
UINT pendingCommand = 0;
int pressX = 0;
BOOL holdTimerRunning = FALSE;

int tickHour = 0, tickMinute = 0;
int64_t tickSeconds = 0;
int hourAtLastPaint = 0;
int64_t timeAtLastPaint = 0;
BOOL flashTimerRunning = FALSE;
BOOL blinkPhaseOn = TRUE;
BOOL programFileChecked = FALSE;
BOOL programFileCorrupt = FALSE;
SymbolShapes symbolShapes = {nullptr, nullptr, -1, 0};

const char programCaption[] = "Zentraver";

// Only assigns: windows, timers and regions are not released here, so the symbol regions must be
// deleted first, as EndProgram does. A variable added above needs its start value here too.
void ResetRulerState() {
  programInstance = nullptr;
  helpFilePath[0] = '\0';
  waveDevicePresent = FALSE;
  installerMessage = 0;
  displayedDay = 0;
  todayShown = TRUE;
  helpUsed = FALSE;
  programEnding = FALSE;
  mainDialogWindow = dragPopup = nullptr;
  selectedReminder = -1;
  clientWidth = clientHeight = 0;
  leftMargin = rightMargin = 4;
  textRect = {0, 0, 1, 1};
  lastTextWidth = 0;
  shownHour = shownMinute = -1;
  elapsedWidth = 0;
  rulerActive = sizingEnabled = FALSE;
  pendingCommand = 0;
  pressX = 0;
  holdTimerRunning = FALSE;
  tickHour = tickMinute = 0;
  tickSeconds = 0;
  hourAtLastPaint = 0;
  timeAtLastPaint = 0;
  flashTimerRunning = FALSE;
  blinkPhaseOn = TRUE;
  programFileChecked = programFileCorrupt = FALSE;
  symbolShapes = {nullptr, nullptr, -1, 0};
}
