// Scan conversion of filled shapes into rows of spans. A pixel belongs to a
// shape when its centre does, so right and bottom edges are exclusive.
#pragma once

#include <vector>

#include "gdi/region.h"

namespace zt::gdi {

struct Rows {
  int top = 0;
  std::vector<std::vector<Span>> spans;  // one entry per row from `top`
  Region ToRegion() const { return Region::FromRows(top, spans); }
};

// fillMode ALTERNATE (even-odd) or WINDING (non-zero).
Region ScanPolygon(const POINT* points, int count, int fillMode);
// The ellipse inscribed in the box [left, right) x [top, bottom).
Rows ScanEllipse(int left, int top, int right, int bottom);

}  // namespace zt::gdi
