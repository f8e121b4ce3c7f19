// Program-wide run-time state of the clock program: the values start-up
// sets, the ruler window's layout, and the state the main tick keeps
// between ticks. One copy each, shared by the ruler window and the
// dialogs.
#pragma once

#include <cstdint>

#include "winapi.h"

// ---- Set at start-up ----
extern HINSTANCE programInstance;
extern char helpFilePath[256];  // ZENTRAVE.HLP beside the program
extern BOOL waveDevicePresent;  // at least one wave output device
extern UINT installerMessage;   // the registered "QEV_INSTALL_0", 0 if none
extern WORD displayedDay;       // the day the main dialog's calendar picked
extern BOOL todayShown;         // the ruler shows today's reminders
extern BOOL helpUsed;           // set by every ShowHelp call
// The ruler window has been destroyed or the session is ending: a popup
// or box that ends now was not answered by the user.
extern BOOL programEnding;

// ---- Windows of later modules, read here ----
extern HWND mainDialogWindow;  // the main dialog while it is open
extern HWND dragPopup;         // the popup of a held or dragged reminder
extern int selectedReminder;   // slot picked in the choose-reminder dialog

// ---- Ruler layout (client coordinates, pixels) ----
extern int clientWidth, clientHeight;  // W and H as last taken in
extern int leftMargin, rightMargin;
extern RECT textRect;  // where the date and time text was last drawn
extern int lastTextWidth;
extern int shownHour, shownMinute;  // the time the text shows
extern int elapsedWidth;            // E, the filled part of the ruler
extern BOOL rulerActive;
extern BOOL sizingEnabled;   // WM_SIZE is taken in once this is set
extern UINT pendingCommand;  // move or size command of the edge under the pointer
extern int pressX;
extern BOOL holdTimerRunning;  // timer 2

// ---- Main tick ----
extern int tickHour, tickMinute;
extern int64_t tickSeconds;  // the latest tick's local time as seconds
extern int hourAtLastPaint;
extern int64_t timeAtLastPaint;
extern BOOL flashTimerRunning;   // timer 3
extern BOOL blinkPhaseOn;        // flashing symbols are drawn while on
extern BOOL programFileChecked;  // the first tick checked the program file
// A reminder symbol's triangle and its outline for the window's height,
// made once and moved to each symbol's place (see SymbolShape).
struct SymbolShapes {
  HRGN triangle;
  HRGN outline;
  int height;
  int x;
};
extern SymbolShapes symbolShapes;
extern BOOL programFileCorrupt;  // ... and found it corrupt: ticks are ignored

// Timer ids of the ruler window.
constexpr UINT MainTickTimer = 1;
constexpr UINT HoldTimer = 2;
constexpr UINT FlashTimer = 3;
constexpr UINT MainTickMs = 5000;

// The caption of every message box of the program.
extern const char programCaption[];  // "Zentraver"

// Every value above back to what it is before start-up.
void ResetRulerState();
