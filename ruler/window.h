// The ruler window: its class and its window procedure, which hands the
// messages to the painting (paint.h), the mouse and keyboard handlers
// (input.h) and the main tick (tick.h).
#pragma once

#include "winapi.h"

extern const char rulerClassName[];  // "Zentraver", also the window's title

LRESULT CALLBACK RulerWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
