// Arrow buttons: small owner-drawn push buttons that step a value at the
// press and, while held, again after 500 ms and then every 50 ms.
//
// A dialog with arrow buttons subclasses each of them on WM_INITDIALOG
// (SubclassArrowButton), hands WM_DRAWITEM to DrawArrowButton with its
// image-cell rule and its step action, and supplies the step action as a
// timer procedure that starts with ArrowRepeatSwitch and then performs
// one step for arrowPressedId.
#pragma once

#include "winapi.h"

enum ArrowRepeatPhase { ArrowIdle, ArrowFirstDelay, ArrowRepeating };

// One set for all dialogs: only one arrow button can be held at a time.
extern UINT arrowPressedId;
extern UINT arrowRepeatTimer;  // what SetTimer returned for timer 4
extern ArrowRepeatPhase arrowRepeatPhase;
extern WNDPROC savedButtonProc;  // the push buttons' own procedure

// The four values above back to theirs before any dialog.
void ResetArrowButtons();

constexpr UINT ArrowTimer = 4;
constexpr UINT ArrowFirstDelayMs = 500;
constexpr UINT ArrowRepeatMs = 50;

// The image cell (0 double left, 1 left, 2 right, 3 double right) of a
// dialog's arrow button id.
using ArrowCellRule = int (*)(UINT id);

// Puts ArrowButtonProc in place of the button's procedure.
void SubclassArrowButton(HWND dialog, int id);
// Passes everything on to the saved procedure, a double-click as a
// second press.
LRESULT CALLBACK ArrowButtonProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// WM_DRAWITEM of an arrow button: draws its image and starts or stops the
// repeat. FALSE when the item is not a button.
BOOL DrawArrowButton(const DRAWITEMSTRUCT* item, ArrowCellRule cell, TIMERPROC stepAction);
// The first thing a step action does: after the first delay the repeat
// goes on at the fast rate.
void ArrowRepeatSwitch(HWND dialog, TIMERPROC stepAction);
