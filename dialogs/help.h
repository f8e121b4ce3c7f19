// ShowHelp, the program's one way into its help file, and the seam to the
// help engine's entry that it calls.
#pragma once

#include "ruler/seams.h"
#include "winapi.h"

// The main dialog's help context: shown as the help file's index.
constexpr DWORD IndexHelpContext = 8;

struct HelpSeams {
  // WinHelp(owner, help file, command, data): TRUE when the request was
  // handed to the help engine. Empty: no help is shown, answers FALSE.
  BOOL (*winHelp)(HWND owner, LPCSTR helpFile, UINT command, DWORD data) = nullptr;
};

extern HelpSeams helpSeams;

// Asks the help engine, for the ruler window, to carry out `command` with
// `data` on the program's help file; HELP_CONTEXT 8 becomes HELP_INDEX.
// Sets helpUsed, whatever the answer, and hands the answer back.
BOOL ShowHelp(UINT command, DWORD data);
