// The ruler window: its class, its window procedure and the handlers the
// procedure calls.
#pragma once

#include "winapi.h"

extern const char rulerClassName[];  // "Zentraver", also the window's title

LRESULT CALLBACK RulerWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// Painting (WM_PAINT) and the one-pixel frame (also drawn on WM_ACTIVATE).
void PaintRuler(HWND hwnd);
void DrawFrame(HDC dc);

// Mouse and keyboard.
void RulerMouseMove(HWND hwnd, int x, int y);
void RulerButtonDown(HWND hwnd, int x, int y);
void RulerHoldTimer(HWND hwnd);
void RulerButtonUp(HWND hwnd);
void RulerDoubleClick(HWND hwnd, int x);
BOOL RulerKeyDown(HWND hwnd, WPARAM key);
void RulerChar(HWND hwnd, WPARAM character);
void MainDialogPath(HWND hwnd);
void ChooseReminderPath(HWND hwnd);

// The main tick (timer 1).
void MainTick(HWND hwnd);
