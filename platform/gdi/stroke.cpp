#include "gdi/stroke.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace zt::gdi {
namespace {

void AddPixel(Rows& rows, int x, int y, int width) {
  if (width <= 1) {
    // Consecutive pixels of a row grow one run instead of adding spans.
    auto& row = rows.spans[static_cast<size_t>(y - rows.top)];
    if (!row.empty() && row.back().right == x) {
      ++row.back().right;
    } else if (!row.empty() && row.back().left == x + 1) {
      --row.back().left;
    } else {
      row.push_back({x, x + 1});
    }
    return;
  }
  // A round dot of diameter `width` centred on the pixel.
  double r = width / 2.0;
  int reach = width / 2;
  for (int dy = -reach; dy <= reach; ++dy) {
    int row = y + dy - rows.top;
    if (row < 0 || row >= static_cast<int>(rows.spans.size())) continue;
    double h = std::max(0.0, r * r - dy * dy);
    int half = 0;
    while ((half + 1) * (half + 1) <= h) ++half;
    rows.spans[static_cast<size_t>(row)].push_back({x - half, x + half + 1});
  }
}

}  // namespace

Rows EmptyRows(int top, int bottom) {
  Rows rows;
  rows.top = top;
  rows.spans.resize(static_cast<size_t>(std::max(0, bottom - top + 1)));
  return rows;
}

void AddLine(Rows& rows, POINT from, POINT to, int width) {
  if (width <= 1 && from.y == to.y) {
    // A thin horizontal line is one run, end point left out.
    int left = from.x < to.x ? from.x : to.x + 1;
    int right = from.x < to.x ? to.x : from.x + 1;
    if (left < right) rows.spans[static_cast<size_t>(from.y - rows.top)].push_back({left, right});
    return;
  }
  // Bresenham's walk along the major axis; the last point is not drawn.
  int dx = std::abs(to.x - from.x), dy = std::abs(to.y - from.y);
  int sx = from.x < to.x ? 1 : -1, sy = from.y < to.y ? 1 : -1;
  int x = from.x, y = from.y;
  int steps = std::max(dx, dy);
  if (dx >= dy) {
    int error = 2 * dy - dx;
    for (int i = 0; i < steps; ++i) {
      AddPixel(rows, x, y, width);
      if (error > 0 || (error == 0 && sx < 0)) {
        y += sy;
        error -= 2 * dx;
      }
      error += 2 * dy;
      x += sx;
    }
  } else {
    int error = 2 * dx - dy;
    for (int i = 0; i < steps; ++i) {
      AddPixel(rows, x, y, width);
      if (error > 0 || (error == 0 && sy < 0)) {
        x += sx;
        error -= 2 * dy;
      }
      error += 2 * dx;
      y += sy;
    }
  }
  if (width > 1) AddPixel(rows, to.x, to.y, width);
}

Region StrokePath(const POINT* points, int count, bool closed, int width) {
  if (!points || count < 2) return Region();
  int top = INT_MAX, bottom = INT_MIN;
  for (int i = 0; i < count; ++i) {
    top = std::min(top, points[i].y);
    bottom = std::max(bottom, points[i].y);
  }
  int reach = width > 1 ? width / 2 : 0;
  Rows rows = EmptyRows(top - reach, bottom + reach);
  for (int i = 0; i + 1 < count; ++i) AddLine(rows, points[i], points[i + 1], width);
  if (closed) AddLine(rows, points[count - 1], points[0], width);
  return rows.ToRegion();
}

}  // namespace zt::gdi
