// Routines most of the program's dialogs share: placing a dialog by the
// ruler window, positions from hidden placeholder controls, and the
// background with the title logo.
#pragma once

#include "winapi.h"

// Moves the dialog next to the ruler window: centred on it, two pixels
// above it, or two pixels below when there is no room above; never left
// of the screen, and not beyond its right edge unless wider than it.
void PlaceDialog(HWND dialog);
// The top-left corner of a control in the dialog's client coordinates;
// the control, a placeholder, is hidden.
POINT MarkerPoint(HWND dialog, int id);
// Where the 126 x 28 title logo goes: centred on the placeholder control
// 1117 with its top edge there. The placeholder is hidden.
RECT LogoRect(HWND dialog);
// Fills the dialog's client area with the button face and copies the
// title logo to the top-left corner of `logo`.
void PaintLogoBackground(HDC dc, HWND dialog, const RECT* logo);
