// The calls the ruler window and start-up make into modules built on top
// of them (the dialogs, help). The program's entry fills the seams
// (WireProgram); tests put stand-ins in. An empty seam does the harmless thing written
// beside it.
#pragma once

#include "winapi.h"

struct RulerSeams {
  // The main dialog "MainDialog", modal, owned by `owner`; its result
  // (1124: the user chose Exit). Empty: nothing opens, answers 0.
  int (*mainDialog)(HWND owner) = nullptr;
  // The choose-reminder dialog "ChooseRmdrDialog", modal; 1 after setting
  // selectedReminder. Empty: answers 0, nothing is edited.
  int (*chooseReminderDialog)(HWND owner) = nullptr;
  // ShowHelp(command, data) of the help module, which sets helpUsed.
  // Empty: no help is shown.
  void (*showHelp)(UINT command, DWORD data) = nullptr;
  // The first-time dialog "FirstTimeDialog", modal. Empty: not shown.
  void (*firstTimeDialog)(HWND owner) = nullptr;
  // The program's own full file name (GetModuleFileName), from which the
  // reminder and help file paths are made. Empty: GetModuleFileName.
  int (*programFileName)(HINSTANCE instance, LPSTR buffer, int size) = nullptr;
  // The integrity check of the program's own file; TRUE when intact.
  // Set to the platform's checksum check.
  BOOL (*programFileIntact)() = nullptr;
};

extern RulerSeams rulerSeams;

// The seams as the program calls them.
int SeamMainDialog(HWND owner);
int SeamChooseReminderDialog(HWND owner);
void SeamShowHelp(UINT command, DWORD data);
void SeamFirstTimeDialog(HWND owner);
// Empty: the file counts as intact.
BOOL SeamProgramFileIntact();
int SeamProgramFileName(HINSTANCE instance, LPSTR buffer, int size);
