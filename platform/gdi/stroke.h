// Turning pen paths into pixel sets.
#pragma once

#include "gdi/scan.h"

namespace zt::gdi {

// The pixels a pen puts down along a path: `on` in the pen colour, `off`
// the gaps of a dashed pen (which an opaque background fills).
struct Stroke {
  Region on;
  Region off;
};

// A path from point to point (closed: back to the first), for a pen of
// `width` and `style`. Thin pens leave out the end point of an open path
// and may be dashed; wide pens are solid and put a round dot of their
// width on every point, both ends included.
Stroke StrokePath(const POINT* points, int count, bool closed, int width, int style);

}  // namespace zt::gdi
