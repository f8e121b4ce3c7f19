// Block transfers with ternary raster operations, and the monochrome /
// colour conversions between source and destination.
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "gdi/paint.h"

using namespace zt::gdi;
using zt::PixelBuffer;

namespace {

// Bit (4 * pattern + 2 * source + destination) of the operation code is
// the result for those input bits.
uint32_t Rop3(unsigned code, uint32_t p, uint32_t s, uint32_t d) {
  switch (code) {
    case 0xCC: return s;
    case 0xF0: return p;
    case 0x88: return s & d;
    case 0xEE: return s | d;
    case 0x66: return s ^ d;
    case 0xC0: return p & s;
    case 0x55: return ~d & kWhite;
    case 0x00: return 0;
    case 0xFF: return kWhite;
    default: break;
  }
  uint32_t r = 0;
  for (unsigned i = 0; i < 8; ++i) {
    if (!((code >> i) & 1)) continue;
    r |= ((i & 4) ? p : ~p) & ((i & 2) ? s : ~s) & ((i & 1) ? d : ~d);
  }
  return r & kWhite;
}

bool UsesSource(unsigned code) {
  return (((code >> 2) ^ code) & 0x33) != 0;
}
bool UsesPattern(unsigned code) {
  return (((code >> 4) ^ code) & 0x0F) != 0;
}

// A source pixel in the destination's format: a monochrome source's white
// takes the destination's background colour and its black the text
// colour; a colour source going to a monochrome destination is white
// where it has the source's background colour and black elsewhere.
uint32_t Convert(uint32_t pixel, DeviceContext& source, DeviceContext& dest) {
  bool sourceMono = source.Monochrome(), destMono = dest.Monochrome();
  if (sourceMono && !destMono) {
    return ToPixel(pixel ? dest.state.bkColor : dest.state.textColor);
  }
  if (!sourceMono && destMono) return pixel == ToPixel(source.state.bkColor) ? kWhite : 0;
  return pixel;
}

// The source rectangle, sampled (nearest pixel) to the destination size
// and converted; `valid` marks pixels that lie inside the source.
struct Sampled {
  std::vector<uint32_t> pixels;
  std::vector<uint8_t> valid;
};

// Only destination pixels [x0, x1) x [y0, y1) (relative to the
// destination rectangle) are sampled; the rest stay invalid.
Sampled Sample(DeviceContext& source, DeviceContext& dest, int sx, int sy, int sw, int sh, int dw,
               int dh, RECT visible) {
  const size_t count = static_cast<size_t>(visible.right - visible.left) *
                       static_cast<size_t>(visible.bottom - visible.top);
  Sampled out{std::vector<uint32_t>(count), std::vector<uint8_t>(count)};
  PixelBuffer src = source.Target();
  for (int y = visible.top; y < visible.bottom; ++y) {
    int yy = sy + static_cast<int>((static_cast<long long>(y) * std::abs(sh)) / dh);
    if (sh < 0) yy = sy - 1 - (yy - sy);
    yy += source.originY;
    for (int x = visible.left; x < visible.right; ++x) {
      int xx = sx + static_cast<int>((static_cast<long long>(x) * std::abs(sw)) / dw);
      if (sw < 0) xx = sx - 1 - (xx - sx);
      xx += source.originX;
      size_t i =
          static_cast<size_t>(y - visible.top) * static_cast<size_t>(visible.right - visible.left) +
          static_cast<size_t>(x - visible.left);
      if (src.pixels && xx >= 0 && yy >= 0 && xx < src.width && yy < src.height) {
        out.pixels[i] = Convert(*PixelAt(src, xx, yy), source, dest);
        out.valid[i] = 1;
      }
    }
  }
  return out;
}

BOOL Transfer(HDC destHandle, int x, int y, int w, int h, HDC sourceHandle, int sx, int sy, int sw,
              int sh, DWORD rop) {
  DeviceContext* dest = FindDC(destHandle);
  if (!dest || w == 0 || h == 0) return dest != nullptr;
  unsigned code = (rop >> 16) & 0xFF;
  // A negative destination size mirrors: flip it onto the source.
  if (w < 0) {
    x += w;
    w = -w;
    sx += sw;
    sw = -sw;
  }
  if (h < 0) {
    y += h;
    h = -h;
    sy += sh;
    sh = -sh;
  }
  int left = x + dest->originX, top = y + dest->originY;
  // The part of the destination rectangle the clip lets through.
  RECT clip = dest->Clip().Box();
  RECT visible{std::max(left, clip.left) - left, std::max(top, clip.top) - top,
               std::min(left + w, clip.right) - left, std::min(top + h, clip.bottom) - top};
  if (visible.left >= visible.right || visible.top >= visible.bottom) return TRUE;
  const bool withSource = UsesSource(code);
  Sampled source;
  if (withSource) {
    DeviceContext* src = FindDC(sourceHandle);
    if (!src || sw == 0 || sh == 0) return FALSE;
    source = Sample(*src, *dest, sx, sy, sw, sh, w, h, visible);
  }
  uint32_t pattern = 0;
  if (UsesPattern(code)) {
    auto brush = SelectedBrushPixel(*dest);
    if (!brush) return TRUE;  // a null brush paints nothing
    pattern = *brush;
  }
  PixelBuffer target = dest->Target();
  if (!target.pixels) return FALSE;
  Region area = Region::FromRect(left + visible.left, top + visible.top, left + visible.right,
                                 top + visible.bottom);
  const size_t stride = static_cast<size_t>(visible.right - visible.left);
  ForEachClippedSpan(*dest, area, [&](int py, int x0, int x1) {
    uint32_t* p = PixelAt(target, x0, py);
    size_t row = static_cast<size_t>(py - top - visible.top) * stride;
    for (int px = x0; px < x1; ++px, ++p) {
      uint32_t s = 0;
      if (withSource) {
        size_t i = row + static_cast<size_t>(px - left - visible.left);
        if (!source.valid[i]) continue;
        s = source.pixels[i];
      }
      *p = Rop3(code, pattern, s, *p);
    }
  });
  return TRUE;
}

}  // namespace

BOOL BitBlt(HDC destination, int x, int y, int width, int height, HDC source, int sourceX,
            int sourceY, DWORD rop) {
  return Transfer(destination, x, y, width, height, source, sourceX, sourceY, width, height, rop);
}

BOOL StretchBlt(HDC destination, int x, int y, int width, int height, HDC source, int sourceX,
                int sourceY, int sourceWidth, int sourceHeight, DWORD rop) {
  return Transfer(destination, x, y, width, height, source, sourceX, sourceY, sourceWidth,
                  sourceHeight, rop);
}

BOOL PatBlt(HDC dc, int x, int y, int width, int height, DWORD rop) {
  if (UsesSource((rop >> 16) & 0xFF)) return FALSE;
  return Transfer(dc, x, y, width, height, nullptr, 0, 0, width, height, rop);
}
