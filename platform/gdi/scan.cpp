/*
 * Turns outlines into pixel spans by cutting them with a horizontal line through the middle of
 * each pixel row. Polygon edges are intersected and sorted for each row, and the spans go straight
 * into a region as one-row bands. Rows are walked from top to bottom because AppendBand only adds
 * below what is there. Ellipses are solved row by row from the circle equation into a Rows table,
 * which the caller converts with ToRegion.
 */
#include "gdi/scan.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace zt::gdi {

Region ScanPolygon(const POINT* points, int count, int fillMode) {
  Region region;
  if (!points || count < 3) return region;
  int minY = INT_MAX, maxY = INT_MIN;
  for (int i = 0; i < count; ++i) {
    minY = std::min(minY, points[i].y);
    maxY = std::max(maxY, points[i].y);
  }
  struct Crossing {
    double x;
    int direction;
  };
  std::vector<Crossing> crossings;
  std::vector<Span> row;
  for (int y = minY; y < maxY; ++y) {
    double cy = y + 0.5;
    crossings.clear();
    for (int i = 0; i < count; ++i) {
      POINT a = points[i];
      POINT b = points[(i + 1) % count];
      if (a.y == b.y) continue;
      int direction = a.y < b.y ? 1 : -1;
      if (direction < 0) std::swap(a, b);
      // Vertices have whole y values and cy lies halfway between two, so no row passes through a
      // vertex and a closed outline is crossed an even number of times.
      if (cy < a.y || cy >= b.y) continue;
      double x = a.x + (cy - a.y) * (b.x - a.x) / double(b.y - a.y);
      crossings.push_back({x, direction});
    }
    std::sort(crossings.begin(), crossings.end(),
              [](const Crossing& l, const Crossing& r) { return l.x < r.x; });
    row.clear();
    int winding = 0;
    for (size_t i = 0; i + 1 < crossings.size(); ++i) {
      winding += fillMode == WINDING ? crossings[i].direction : 1;
      bool inside = fillMode == WINDING ? winding != 0 : (winding & 1) != 0;
      if (!inside) continue;
      // Pixels whose centre x + 0.5 lies in [x0, x1).
      int left = static_cast<int>(std::ceil(crossings[i].x - 0.5));
      int right = static_cast<int>(std::ceil(crossings[i + 1].x - 0.5));
      if (left >= right) continue;
      // AppendBand needs spans that do not touch, so 2 to 5 followed by 5 to 8 becomes 2 to 8.
      if (!row.empty() && left <= row.back().right) {
        row.back().right = std::max(row.back().right, right);
      } else {
        row.push_back({left, right});
      }
    }
    region.AppendBand(y, y + 1, row);
  }
  return region;
}

Rows ScanEllipse(int left, int top, int right, int bottom) {
  Rows rows;
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  rows.top = top;
  double a = (right - left) / 2.0, b = (bottom - top) / 2.0;
  if (a <= 0 || b <= 0) return rows;
  double cx = (left + right) / 2.0, cy = (top + bottom) / 2.0;
  rows.spans.resize(static_cast<size_t>(bottom - top));
  for (int y = top; y < bottom; ++y) {
    double dy = (y + 0.5 - cy) / b;
    double t = 1.0 - dy * dy;
    if (t < 0) continue;
    double half = a * std::sqrt(t);
    // In a 4 x 4 box at 0, 0 the top row has half = 1.32, giving columns 1 and 2; the next has
    // 1.94 and gives all four.
    int x0 = static_cast<int>(std::ceil(cx - half - 0.5));
    int x1 = static_cast<int>(std::floor(cx + half - 0.5)) + 1;
    if (x0 < x1) rows.spans[static_cast<size_t>(y - top)].push_back({x0, x1});
  }
  return rows;
}

}  // namespace zt::gdi
