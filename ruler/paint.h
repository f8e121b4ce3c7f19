// Painting the ruler window.
#pragma once

#include "winapi.h"

// WM_PAINT: the date and time text, the ruler, its hours and symbols, and
// the frame.
void PaintRuler(HWND hwnd);
// The one-pixel frame (also drawn on WM_ACTIVATE).
void DrawFrame(HDC dc);
