// Bitmap objects: true-colour pixels (0x00RRGGBB) like the screen's, or
// monochrome, kept as pixels that are exactly black (0) or white (0xFFFFFF).
#pragma once

#include <vector>

#include "backend/backend.h"
#include "gdi/objects.h"

namespace zt::gdi {

struct BitmapObject : Object {
  BitmapObject(int width, int height, bool monochrome);
  PixelBuffer View() { return PixelBuffer{width, height, width, pixels.data()}; }

  int width;
  int height;
  bool monochrome;
  std::vector<uint32_t> pixels;
  uintptr_t selectedInto = 0;  // the memory DC holding it, 0 for none
};

BitmapObject* FindBitmap(HBITMAP handle);
HBITMAP NewBitmap(int width, int height, bool monochrome);

}  // namespace zt::gdi
