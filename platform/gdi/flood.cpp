// Flood fills: the 4-connected area around a seed, bounded by a colour
// (FLOODFILLBORDER) or made of one colour (FLOODFILLSURFACE), painted with
// the selected brush.
#include <vector>

#include "gdi/paint.h"
#include "gdi/scan.h"

using namespace zt::gdi;
using zt::PixelBuffer;

namespace {

struct Seed {
  int x, y;
};

}  // namespace

BOOL ExtFloodFill(HDC handle, int x, int y, COLORREF color, UINT type) {
  DeviceContext* dc = FindDC(handle);
  if (!dc || (type != FLOODFILLBORDER && type != FLOODFILLSURFACE)) return FALSE;
  PixelBuffer target = dc->Target();
  const Region& clip = dc->Clip();
  int sx = x + dc->originX, sy = y + dc->originY;
  if (!target.pixels || !clip.Contains(sx, sy)) return FALSE;
  uint32_t match = DevicePixel(*dc, color);
  bool surface = type == FLOODFILLSURFACE;
  auto fillable = [&](int px, int py) {
    bool same = *PixelAt(target, px, py) == match;
    return surface ? same : !same;
  };
  if (!fillable(sx, sy)) return FALSE;

  // Scan-line fill over a visited map; the painting happens afterwards, so
  // the brush colour never changes what counts as the area.
  const int w = target.width, h = target.height;
  std::vector<uint8_t> visited(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
  auto seen = [&](int px, int py) -> uint8_t& {
    return visited[static_cast<size_t>(py) * static_cast<size_t>(w) + static_cast<size_t>(px)];
  };
  auto inside = [&](int px, int py) {
    return px >= 0 && py >= 0 && px < w && py < h && !seen(px, py) && clip.Contains(px, py) &&
           fillable(px, py);
  };
  Rows rows;
  rows.top = 0;
  rows.spans.resize(static_cast<size_t>(h));
  std::vector<Seed> stack{{sx, sy}};
  while (!stack.empty()) {
    Seed s = stack.back();
    stack.pop_back();
    if (!inside(s.x, s.y)) continue;
    int left = s.x, right = s.x;
    while (inside(left - 1, s.y)) --left;
    while (inside(right + 1, s.y)) ++right;
    for (int px = left; px <= right; ++px) seen(px, s.y) = 1;
    rows.spans[static_cast<size_t>(s.y)].push_back({left, right + 1});
    for (int ny : {s.y - 1, s.y + 1}) {
      bool inRun = false;
      for (int px = left; px <= right; ++px) {
        bool in = inside(px, ny);
        if (in && !inRun) stack.push_back({px, ny});
        inRun = in;
      }
    }
  }
  auto brush = SelectedBrushPixel(*dc);
  if (brush) PaintRegion(*dc, rows.ToRegion(), *brush, R2_COPYPEN);
  return TRUE;
}

BOOL FloodFill(HDC handle, int x, int y, COLORREF border) {
  return ExtFloodFill(handle, x, y, border, FLOODFILLBORDER);
}
