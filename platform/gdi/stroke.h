// Turning pen paths into pixel sets.
#pragma once

#include "gdi/scan.h"

namespace zt::gdi {

// The pixels of a line from `from` to `to` (end point left out for thin
// pens; wide pens put a round dot of their width on every point, both ends
// included). Adds them to `rows` (which must span the line's rows).
void AddLine(Rows& rows, POINT from, POINT to, int width);
// Rows covering y from `top` to `bottom` inclusive, empty.
Rows EmptyRows(int top, int bottom);
// The pixels of a closed or open path stroked with a pen of `width`.
Region StrokePath(const POINT* points, int count, bool closed, int width);

}  // namespace zt::gdi
