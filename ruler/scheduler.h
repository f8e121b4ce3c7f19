// The reminder scheduler: the pass over the reminder table that the main
// tick makes, the flashing of early-warned symbols (timer 3) and the
// playing of the program's sounds; and the run-time state it shares with
// the alert popup and the reminder editor.
#pragma once

#include "winapi.h"

// ---- Shared with the reminder editor and the alert popup ----
extern int editingIndex;       // slot open in the reminder editor, -1: none
extern HWND editorOpen;        // the reminder editor's window while it exists
extern BOOL alertPopupOpen;    // the scheduler's modal alert popup is up
extern int repeatAlarmArmed;   // seconds between alarm repeats of the alert, 0: none
extern HWND popupFocusWindow;  // had the focus as the alert came up; it gets it back

// Modes of the alert popup, the low word of its creation parameter.
constexpr int PopupDue = -999;
constexpr int PopupMissedOnce = -998;
constexpr int PopupMissedRepeating = -997;

// The popups live in the dialogs module, which is built on this one; the
// program wires them in at start-up, tests put stand-ins in.
struct SchedulerSeams {
  // DialogBoxParam on "PopupDialog", owned by `owner`, with
  // param = MAKELPARAM(mode, slot); 1 (OK, or Escape without Skip) or 2
  // (Skip). Whatever it answers, a popup that ended because the program
  // is ending (programEnding) stops the pass.
  // Empty: answers 1, as if the user had pressed OK at once.
  int (*alertPopup)(HWND owner, LPARAM param) = nullptr;
  // CreateDialogParam on "PopupDialog" as the drag popup, with
  // param = MAKELPARAM(press x, slot). Empty: no popup, so no drag.
  HWND (*createDragPopup)(HWND owner, LPARAM param) = nullptr;
  // sndPlaySound(name, flags). Empty: sndPlaySound itself.
  BOOL (*playSound)(LPCSTR name, UINT flags) = nullptr;
};

extern SchedulerSeams schedulerSeams;

// The shared state above and the seams back to their start-up values.
void ResetSchedulerState();

int SeamAlertPopup(HWND owner, LPARAM param);
HWND SeamCreateDragPopup(HWND owner, LPARAM param);
BOOL SeamPlaySound(LPCSTR name, UINT flags);

// One pass over the reminder table: alarms, missed reminders, early
// warnings, and the moving on or deleting of reminders that went off.
void SchedulerPass();
// Plays a wave file with sndPlaySound when there is a wave device and a
// name, and returns its result; else the default beep, and 1.
int PlaySlotSound(LPCSTR fileName, UINT flags);
// Timer 3 of the ruler window: the blink phase of flashing symbols.
void FlashTick(HWND hwnd);
