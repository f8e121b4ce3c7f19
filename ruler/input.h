// The ruler window's mouse and keyboard handlers, and the two ways into
// the dialogs they open.
#pragma once

#include "winapi.h"

void RulerMouseMove(HWND hwnd, int x, int y);
void RulerButtonDown(HWND hwnd, int x, int y);
void RulerHoldTimer(HWND hwnd);
void RulerButtonUp(HWND hwnd);
void RulerDoubleClick(HWND hwnd, int x);
BOOL RulerKeyDown(HWND hwnd, WPARAM key);
void RulerChar(HWND hwnd, WPARAM character);
void MainDialogPath(HWND hwnd);
void ChooseReminderPath(HWND hwnd);
