#include "gdi/raster.h"

#include <algorithm>

namespace zt::gdi {
namespace {

void PaintSpan(const PixelBuffer& target, int y, int left, int right, uint32_t pixel, int rop2) {
  uint32_t* p = PixelAt(target, left, y);
  uint32_t* end = p + (right - left);
  switch (rop2) {
    case R2_COPYPEN: std::fill(p, end, pixel); return;
    case R2_NOP: return;
    case R2_XORPEN:
      for (; p < end; ++p) *p ^= pixel;
      return;
    case R2_NOT:
      for (; p < end; ++p) *p ^= kWhite;
      return;
    default:
      for (; p < end; ++p) *p = ApplyRop2(rop2, pixel, *p);
  }
}

// Rows y0..y1 of the columns x0..x1. A plain copy, the common case, writes
// the pixels row by row without a call per row (a tick fills ~30 short rows).
void PaintBlock(const PixelBuffer& target, int x0, int y0, int x1, int y1, uint32_t pixel,
                int rop2) {
  if (rop2 != R2_COPYPEN) {
    for (int y = y0; y < y1; ++y) PaintSpan(target, y, x0, x1, pixel, rop2);
    return;
  }
  const int width = x1 - x0;
  uint32_t* row = PixelAt(target, x0, y0);
  for (int y = y0; y < y1; ++y, row += target.stride) {
    uint32_t* p = row;
    uint32_t* const end = row + width;
    for (; end - p >= 4; p += 4) p[0] = p[1] = p[2] = p[3] = pixel;
    for (; p < end; ++p) *p = pixel;
  }
}

}  // namespace

void PaintRegion(DeviceContext& dc, const Region& shape, uint32_t pixel, int rop2, int dx, int dy) {
  PixelBuffer target = dc.Target();
  if (!target.pixels || shape.Empty()) return;
  RECT box = shape.Box();
  box = RECT{box.left + dx, box.top + dy, box.right + dx, box.bottom + dy};
  if (!dc.Clip().Intersects(box)) return;
  ForEachClippedSpan(
      dc, shape,
      [&](int y, int left, int right) { PaintSpan(target, y, left, right, pixel, rop2); }, dx, dy);
}

// The rectangle cut by the clip's bands directly, with no region built;
// every pixel is painted once, as through PaintRegion.
void PaintRect(DeviceContext& dc, int left, int top, int right, int bottom, uint32_t pixel,
               int rop2) {
  if (left >= right || top >= bottom) return;
  PixelBuffer target = dc.Target();
  if (!target.pixels) return;
  for (const Band& band : dc.Clip().Bands()) {
    if (band.top >= bottom) break;
    const int y0 = std::max(band.top, top), y1 = std::min(band.bottom, bottom);
    if (y0 >= y1) continue;
    for (const Span& span : band.spans) {
      const int x0 = std::max(span.left, left), x1 = std::min(span.right, right);
      if (x0 >= x1) continue;
      PaintBlock(target, x0, y0, x1, y1, pixel, rop2);
    }
  }
}

}  // namespace zt::gdi
