// The colour dialog's state while it is open, shared by its procedure
// (colour_dialog.cpp) and its painting (colour_paint.cpp).
#pragma once

#include "commdlg/colour_layout.h"
#include "commdlg/colour_model.h"
#include "commdlg/common.h"

namespace zt::cdlg {

struct ColourState {
  CHOOSECOLOR* cc = nullptr;
  CallerParts parts;
  COLORREF custom[kCustomCount] = {};
  COLORREF current = RGB(0, 0, 0);
  Hls hls;
  int basicSelected = -1;   // the cell framed as chosen, or -1
  int customSelected = -1;  // likewise among the custom colours
  int basicFocus = 0;       // the cell the keyboard is on in each grid
  int customFocus = 0;
  int nextCustom = 0;  // where "Add to Custom Colors" goes without a choice
  bool fullOpen = false;
  bool settingEdits = false;         // the dialog is writing the edits itself
  int dragging = 0;                  // COLOR_RAINBOW or COLOR_LUMSCROLL while the mouse is held
  HBITMAP rainbow = nullptr;         // the hue and saturation field, made once
  WNDPROC gridButtonProc = nullptr;  // the BUTTON procedure under the grids
};

extern const COLORREF kBasicColours[kBasicColumns * kBasicRows];

// Pixels of a layout rectangle of the dialog.
RECT Pixels(HWND dialog, RECT units);

void PaintColourDialog(HWND dialog, ColourState& s, HDC dc);
// One of the two grids (COLOR_BOX1 basic, COLOR_CUSTOM1 custom), drawn
// into its owner-drawn control.
void DrawGrid(HWND dialog, const ColourState& s, const DRAWITEMSTRUCT& d);
// The parts that show the current colour: its box, the luminosity bar and
// arrow, the field's cross.
void InvalidateCurrent(HWND dialog, const ColourState& s);
void InvalidateCells(HWND dialog);

}  // namespace zt::cdlg
