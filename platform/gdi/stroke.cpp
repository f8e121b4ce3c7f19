#include "gdi/stroke.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "winapi/gdi.h"

namespace zt::gdi {
namespace {

// Adds one pixel (or a round dot for wide pens) to `rows`.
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

// The on and off runs of the dashed styles, in pixels; it carries on from
// segment to segment of one path.
class Dashes {
 public:
  explicit Dashes(int style) {
    static constexpr int kDash[] = {18, 6}, kDot[] = {3, 3}, kDashDot[] = {9, 6, 3, 6},
                         kDashDotDot[] = {9, 3, 3, 3, 3, 3};
    switch (style) {
      case PS_DASH: Use(kDash); break;
      case PS_DOT: Use(kDot); break;
      case PS_DASHDOT: Use(kDashDot); break;
      case PS_DASHDOTDOT: Use(kDashDotDot); break;
      default: break;
    }
  }
  bool Dashed() const { return count_ > 0; }
  // Whether the next pixel is drawn.
  bool Next() {
    if (!Dashed()) return true;
    bool on = index_ % 2 == 0;
    if (++used_ == runs_[index_]) {
      used_ = 0;
      index_ = (index_ + 1) % count_;
    }
    return on;
  }

 private:
  template <size_t N>
  void Use(const int (&runs)[N]) {
    runs_ = runs;
    count_ = static_cast<int>(N);
  }
  const int* runs_ = nullptr;
  int count_ = 0, index_ = 0, used_ = 0;
};

struct Pixels {
  Rows on, off;
};

Rows EmptyRows(int top, int bottom) {
  Rows rows;
  rows.top = top;
  rows.spans.resize(static_cast<size_t>(std::max(0, bottom - top + 1)));
  return rows;
}

void AddLine(Pixels& out, POINT from, POINT to, int width, Dashes& dashes) {
  if (width <= 1 && from.y == to.y && !dashes.Dashed()) {
    // A thin solid horizontal line is one run, end point left out.
    int left = from.x < to.x ? from.x : to.x + 1;
    int right = from.x < to.x ? to.x : from.x + 1;
    if (left < right)
      out.on.spans[static_cast<size_t>(from.y - out.on.top)].push_back({left, right});
    return;
  }
  auto plot = [&](int x, int y) { AddPixel(dashes.Next() ? out.on : out.off, x, y, width); };
  // Bresenham's walk along the major axis; the last point is not drawn.
  int dx = std::abs(to.x - from.x), dy = std::abs(to.y - from.y);
  int sx = from.x < to.x ? 1 : -1, sy = from.y < to.y ? 1 : -1;
  int x = from.x, y = from.y;
  int steps = std::max(dx, dy);
  if (dx >= dy) {
    int error = 2 * dy - dx;
    for (int i = 0; i < steps; ++i) {
      plot(x, y);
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
      plot(x, y);
      if (error > 0 || (error == 0 && sy < 0)) {
        x += sx;
        error -= 2 * dy;
      }
      error += 2 * dx;
      y += sy;
    }
  }
  if (width > 1) AddPixel(out.on, to.x, to.y, width);
}

}  // namespace

Stroke StrokePath(const POINT* points, int count, bool closed, int width, int style) {
  if (!points || count < 2) return Stroke{};
  int top = INT_MAX, bottom = INT_MIN;
  for (int i = 0; i < count; ++i) {
    top = std::min(top, points[i].y);
    bottom = std::max(bottom, points[i].y);
  }
  int reach = width > 1 ? width / 2 : 0;
  Dashes dashes(width > 1 ? PS_SOLID : style);
  Pixels pixels{EmptyRows(top - reach, bottom + reach), Rows{}};
  if (dashes.Dashed()) pixels.off = EmptyRows(top, bottom);
  for (int i = 0; i + 1 < count; ++i) AddLine(pixels, points[i], points[i + 1], width, dashes);
  if (closed) AddLine(pixels, points[count - 1], points[0], width, dashes);
  Stroke stroke{pixels.on.ToRegion(), Region()};
  if (dashes.Dashed()) stroke.off = pixels.off.ToRegion();
  return stroke;
}

}  // namespace zt::gdi
