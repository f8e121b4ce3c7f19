// Stock objects: made on first use, never deleted.
#pragma once

#include "gdi/objects.h"

namespace zt::gdi {

// The 1 x 1 monochrome bitmap a new memory DC holds.
constexpr int kStockBitmap = 100;

// Implemented by the font module: the stock fonts.
std::unique_ptr<Object> MakeStockFont(int index);

}  // namespace zt::gdi
