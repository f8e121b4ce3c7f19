// "MainDialog": the program's control centre, opened from the ruler
// window. A month calendar (calendar.h) in which the user picks the day
// the ruler shows, and the ways into the reminder editor, the configure
// dialog, About, help and the end of the program.
#pragma once

#include "winapi.h"

// The dialogs the main dialog opens that live in modules of their own,
// modal and owned by `owner`. Empty: nothing opens.
struct MainDialogSeams {
  int (*configureDialog)(HWND owner) = nullptr;
  int (*aboutDialog)(HWND owner) = nullptr;
};

extern MainDialogSeams mainDialogSeams;

// The result of a confirmed Exit; Close (and Escape) give 2.
constexpr int MainDialogExit = 1124;

INT_PTR CALLBACK MainDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// The dialog, modal, owned by `owner` (the ruler window); its result.
int MainDialog(HWND owner);
