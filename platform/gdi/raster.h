// Pixel-level drawing into a DC's target: colour conversion, the binary
// raster operations, and painting clipped spans.
#pragma once

#include <algorithm>

#include "gdi/dc.h"

namespace zt::gdi {

constexpr uint32_t kWhite = 0xFFFFFF;

inline uint32_t ToPixel(COLORREF c) {
  return (static_cast<uint32_t>(GetRValue(c)) << 16) | (static_cast<uint32_t>(GetGValue(c)) << 8) |
         GetBValue(c);
}
inline COLORREF ToColorRef(uint32_t p) {
  return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
}
// Black or white for a monochrome target: the nearer one by intensity.
inline uint32_t ToMonoPixel(uint32_t p) {
  unsigned sum = ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF);
  return sum >= 384 ? kWhite : 0;
}
// The pixel value a colour takes in a DC's target.
inline uint32_t DevicePixel(const DeviceContext& dc, COLORREF c) {
  uint32_t p = ToPixel(c);
  return dc.Monochrome() ? ToMonoPixel(p) : p;
}

// R2_BLACK .. R2_WHITE: bit (2 * pen + dst) of (mode - 1) gives the result.
inline uint32_t ApplyRop2(int mode, uint32_t pen, uint32_t dst) {
  unsigned t = static_cast<unsigned>(mode - 1);
  uint32_t r = 0;
  if (t & 1) r |= ~pen & ~dst;
  if (t & 2) r |= ~pen & dst;
  if (t & 4) r |= pen & ~dst;
  if (t & 8) r |= pen & dst;
  return r & kWhite;
}

// Calls fn(y, left, right) for every run of `shape` (device coordinates,
// or moved there by dx, dy) inside the DC's clip.
template <typename Fn>
void ForEachClippedSpan(DeviceContext& dc, const Region& shape, Fn&& fn, int dx = 0, int dy = 0) {
  const Region& clip = dc.Clip();
  const auto& clipBands = clip.Bands();
  if (clipBands.size() == 1 && clipBands[0].spans.size() == 1) {
    // A rectangle clip (most paints): each band cut to it directly.
    const Band& cb = clipBands[0];
    const Span cs = cb.spans[0];
    for (const Band& band : shape.Bands()) {
      const int y0 = std::max(band.top + dy, cb.top), y1 = std::min(band.bottom + dy, cb.bottom);
      for (int y = y0; y < y1; ++y) {
        for (const Span& s : band.spans) {
          const int left = std::max(s.left + dx, cs.left), right = std::min(s.right + dx, cs.right);
          if (left < right) fn(y, left, right);
        }
      }
    }
    return;
  }
  size_t c = 0;
  for (const Band& band : shape.Bands()) {
    const int bottom = band.bottom + dy;
    for (int y = band.top + dy; y < bottom; ++y) {
      while (c < clipBands.size() && clipBands[c].bottom <= y) ++c;
      if (c == clipBands.size()) return;
      if (clipBands[c].top > y) {
        y = clipBands[c].top - 1;  // skip to the clip's next band
        if (y + 1 >= bottom) break;
        continue;
      }
      const auto& cs = clipBands[c].spans;
      size_t i = 0, j = 0;
      while (i < band.spans.size() && j < cs.size()) {
        const int spanRight = band.spans[i].right + dx;
        int left = std::max(band.spans[i].left + dx, cs[j].left);
        int right = std::min(spanRight, cs[j].right);
        if (left < right) fn(y, left, right);
        if (spanRight < cs[j].right) ++i;
        else ++j;
      }
    }
  }
}

// Paints the pixels of `shape` (device coordinates, or moved there by dx,
// dy: a region object painted where it is, without a moved copy) with the
// raster operation `rop2` and the pen or brush pixel `pixel`.
void PaintRegion(DeviceContext& dc, const Region& shape, uint32_t pixel, int rop2, int dx = 0,
                 int dy = 0);
void PaintRect(DeviceContext& dc, int left, int top, int right, int bottom, uint32_t pixel,
               int rop2);

inline uint32_t* PixelAt(const PixelBuffer& b, int x, int y) {
  return b.pixels + static_cast<ptrdiff_t>(y) * b.stride + x;
}

}  // namespace zt::gdi
