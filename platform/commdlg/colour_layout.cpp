/*
 * Turns cell indexes into rectangles in dialog units on a fixed pitch that leaves a gap of 3
 * between cells, and derives each grid control's bounds from its last cell.
 */
#include "commdlg/colour_layout.h"

namespace zt::cdlg {

namespace {
constexpr int kCellW = 14, kCellH = 11, kPitchX = 17, kPitchY = 14;
constexpr int kGridX = 6, kBasicY = 15, kCustomY = 117;

RECT Cell(int column, int row, int top) {
  int x = kGridX + column * kPitchX, y = top + row * kPitchY;
  return RECT{x, y, x + kCellW, y + kCellH};
}
}  // namespace

RECT BasicCellUnits(int index) {
  return Cell(index % kBasicColumns, index / kBasicColumns, kBasicY);
}
RECT CustomCellUnits(int index) {
  return Cell(index % kBasicColumns, index / kBasicColumns, kCustomY);
}
// Cell 47 lies in column 7, row 5 and ends at 139, 96, so the margin of 4 makes the grid 2, 11,
// 143, 100.
RECT BasicGridUnits() {
  RECT last = BasicCellUnits(kBasicColumns * kBasicRows - 1);
  return RECT{kGridX - 4, kBasicY - 4, last.right + 4, last.bottom + 4};
}
RECT CustomGridUnits() {
  RECT last = CustomCellUnits(kCustomCount - 1);
  return RECT{kGridX - 4, kCustomY - 4, last.right + 4, last.bottom + 4};
}
RECT RainbowUnits() {
  return RECT{154, 6, 270, 118};
}
RECT LuminosityUnits() {
  return RECT{278, 6, 286, 118};
}
RECT LuminosityArrowUnits() {
  return RECT{286, 2, 296, 122};
}
RECT CurrentUnits() {
  return RECT{154, 124, 194, 148};
}

}  // namespace zt::cdlg
