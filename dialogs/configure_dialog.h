// "ConfigureDialog": every setting of the profile in one modal dialog.
// Colour and font choices show on the ruler at once and Cancel undoes
// them; everything else is held in the dialog until OK, which applies it
// and saves the whole profile.
#pragma once

#include "winapi.h"

// The system's common dialogs and the start of a Control Panel applet,
// called through here so that tests can stand in for them. The program's
// entry wires the real calls.
struct ConfigureSeams {
  // ChooseColor, ChooseFont, GetOpenFileName. Empty: answer FALSE, as a
  // cancelled dialog does.
  BOOL (*chooseColor)(CHOOSECOLOR* cc) = nullptr;
  BOOL (*chooseFont)(CHOOSEFONT* cf) = nullptr;
  BOOL (*getOpenFileName)(OPENFILENAME* ofn) = nullptr;
  // WinExec. Empty: nothing is started, answers 0.
  UINT (*winExec)(LPCSTR commandLine, UINT show) = nullptr;
};

extern ConfigureSeams configureSeams;

// The Control Panel applets of buttons 7 and 8 (keys M and O).
extern const char dateTimeAppletCommand[];  // "control.exe main.cpl date/time"
extern const char dateTimeAppletTitle[];    // "Date & Time"
extern const char intlAppletCommand[];      // "control.exe main.cpl international"
extern const char intlAppletTitle[];        // "International"

// Brings the top-level window titled exactly `title` to the top, or, when
// there is none, runs `commandLine`. A start that fails is not reported.
void OpenControlPanel(LPCSTR commandLine, LPCSTR title);

INT_PTR CALLBACK ConfigureDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// Modal, owned by `owner` (the main dialog); 1 for OK, 2 for Cancel.
int ConfigureDialog(HWND owner);
