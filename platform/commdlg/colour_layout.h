// Where the colour dialog's cells and fields lie, in dialog units; the
// dialog and the tests map them with MapDialogRect.
#pragma once

#include "winapi.h"

namespace zt::cdlg {

constexpr int kBasicColumns = 8;
constexpr int kBasicRows = 6;
constexpr int kCustomCount = 16;

RECT BasicCellUnits(int index);   // 0..47, row by row
RECT CustomCellUnits(int index);  // 0..15, two rows of eight
RECT BasicGridUnits();            // the control holding the basic cells
RECT CustomGridUnits();           // the control holding the custom cells
RECT RainbowUnits();              // hue across, saturation up
RECT LuminosityUnits();           // luminosity up
RECT LuminosityArrowUnits();      // the strip right of the bar
RECT CurrentUnits();              // the colour being defined

constexpr int kCompactWidth = 150;
constexpr int kFullWidth = 300;
constexpr int kHeight = 186;

}  // namespace zt::cdlg
