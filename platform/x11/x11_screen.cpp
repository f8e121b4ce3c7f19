/*
 * Does the geometry of the screen without calling X. ScreenMap holds the monitors in root pixels
 * and converts to and from logical coordinates, whose origin is the primary monitor's top left
 * corner and whose unit is scale_ root pixels. The free functions work out which edge a dock lies
 * along, the space it reserves there and where it goes when the monitors change, and read the
 * scale from the resource text.
 */
#include "x11/x11_screen.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace zt::x11 {
namespace {

// Rounds towards minus infinity: windows left of the primary monitor have
// negative logical coordinates.
int FloorDiv(int a, int b) {
  // Plain division truncates towards zero: -3 / 2 is -1, but this gives -((3 + 1) / 2) = -2. b
  // must be positive.
  return a >= 0 ? a / b : -((-a + b - 1) / b);
}
int CeilDiv(int a, int b) {
  return -FloorDiv(-a, b);
}

// A rectangle wholly outside collapses onto the border, which Empty then detects: left -100 and
// right -10 both become 0.
ScreenRect Clip(const ScreenRect& r, int width, int height) {
  return {std::clamp(r.left, 0, width), std::clamp(r.top, 0, height), std::clamp(r.right, 0, width),
          std::clamp(r.bottom, 0, height)};
}

bool Empty(const ScreenRect& r) {
  return r.right <= r.left || r.bottom <= r.top;
}

bool Same(const ScreenRect& a, const ScreenRect& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

bool Inside(const ScreenRect& inner, const ScreenRect& outer) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom;
}

}  // namespace

ScreenMap::ScreenMap(std::vector<ScreenRect> monitors, int primary, int rootWidth, int rootHeight,
                     int scale)
    : rootWidth_(std::max(rootWidth, 1)),
      rootHeight_(std::max(rootHeight, 1)),
      scale_(scale == 2 ? 2 : 1) {
  monitors_.clear();
  for (size_t i = 0; i < monitors.size(); ++i) {
    ScreenRect clipped = Clip(monitors[i], rootWidth_, rootHeight_);
    if (Empty(clipped)) continue;
    // Dropped monitors shift the indexes, so primary is translated: if monitor 0 is dropped,
    // primary 1 becomes 0.
    if (static_cast<int>(i) == primary) primary_ = static_cast<int>(monitors_.size());
    monitors_.push_back(clipped);
  }
  // The list is never left empty, so there is a monitor to serve as primary.
  if (monitors_.empty()) monitors_.push_back({0, 0, rootWidth_, rootHeight_});
  if (primary_ >= static_cast<int>(monitors_.size())) primary_ = 0;
}

ScreenRect ScreenMap::ToRoot(const ScreenRect& r) const {
  return {XToRoot(r.left), YToRoot(r.top), XToRoot(r.right), YToRoot(r.bottom)};
}

int ScreenMap::XFromRoot(int x) const {
  // With the primary at 1920 and scale 2, root x 1919 gives -1; truncation would give 0, the same
  // as 1920.
  return FloorDiv(x - primary().left, scale_);
}
int ScreenMap::YFromRoot(int y) const {
  return FloorDiv(y - primary().top, scale_);
}

ScreenRect ScreenMap::FromRoot(const ScreenRect& r) const {
  // The size is converted by itself so that it does not depend on the position: a width of 3 at
  // scale 2 is always 2. Rounding both edges down would make 0..3 one unit wide but 1..4 two.
  int left = XFromRoot(r.left), top = YFromRoot(r.top);
  return {left, top, left + CeilDiv(r.right - r.left, scale_),
          top + CeilDiv(r.bottom - r.top, scale_)};
}

// The order of the monitors counts: the same ones listed differently compare unequal.
bool ScreenMap::operator==(const ScreenMap& o) const {
  if (scale_ != o.scale_ || rootWidth_ != o.rootWidth_ || rootHeight_ != o.rootHeight_ ||
      primary_ != o.primary_ || monitors_.size() != o.monitors_.size())
    return false;
  for (size_t i = 0; i < monitors_.size(); ++i)
    if (!Same(monitors_[i], o.monitors_[i])) return false;
  return true;
}

// The longer side decides which pair of edges is tried, and a square counts as horizontal. Bottom
// is tried before Top, so a wide window filling its monitor gives Bottom. `monitor` is written
// only on a match.
Edge EdgeAlong(const ScreenRect& r, const std::vector<ScreenRect>& monitors, int* monitor) {
  if (Empty(r)) return Edge::NoEdge;
  bool horizontal = r.right - r.left >= r.bottom - r.top;
  for (size_t i = 0; i < monitors.size(); ++i) {
    const ScreenRect& m = monitors[i];
    if (!Inside(r, m)) continue;
    Edge edge = Edge::NoEdge;
    if (horizontal && r.bottom == m.bottom) edge = Edge::Bottom;
    else if (horizontal && r.top == m.top) edge = Edge::Top;
    else if (!horizontal && r.left == m.left) edge = Edge::Left;
    else if (!horizontal && r.right == m.right) edge = Edge::Right;
    if (edge == Edge::NoEdge) continue;
    if (monitor) *monitor = static_cast<int>(i);
    return edge;
  }
  return Edge::NoEdge;
}

// Four widths (left, right, top, bottom), then a start and end pair for each in the same order.
// Widths count from the root's edge, not the monitor's: with a root height of 1080, a bottom dock
// whose top is 860 on a monitor ending at 900 reserves 220. Ends are inclusive, hence the - 1.
std::array<long, 12> StrutFor(const ScreenRect& r, Edge edge, int rootWidth, int rootHeight) {
  std::array<long, 12> s{};
  switch (edge) {
    case Edge::Left: s = {r.right, 0, 0, 0, r.top, r.bottom - 1}; break;
    case Edge::Right: s = {0, rootWidth - r.left, 0, 0, 0, 0, r.top, r.bottom - 1}; break;
    case Edge::Top: s = {0, 0, r.bottom, 0, 0, 0, 0, 0, r.left, r.right - 1}; break;
    case Edge::Bottom:
      s = {0, 0, 0, rootHeight - r.top, 0, 0, 0, 0, 0, 0, r.left, r.right - 1};
      break;
    case Edge::NoEdge: break;
  }
  return s;
}

// Keeps the gaps to the primary's left and right edges, so the width follows the monitor:
// 100..1820 on 0..1920 becomes 100..2460 on 0..2560.
ScreenRect FollowBottomDock(const ScreenRect& r, const ScreenMap& before, const ScreenMap& after) {
  const ScreenRect& was = before.primary();
  const ScreenRect& now = after.primary();
  int height = std::min(r.bottom - r.top, now.bottom - now.top);
  int left = now.left + (r.left - was.left);
  int right = now.right - (was.right - r.right);
  // On a much narrower monitor the two gaps can meet or cross; the dock then stays at least as
  // wide as it is high.
  if (right - left < height) right = left + height;
  // Limiting the width first keeps the clamp's upper bound from falling below its lower one.
  int width = std::min(right - left, now.right - now.left);
  left = std::clamp(left, now.left, now.right - width);
  return {left, now.bottom - height, left + width, now.bottom};
}

int ScaleFromResources(const char* resources) {
  if (!resources) return 1;
  std::string_view text(resources);
  constexpr std::string_view kKey = "Xft.dpi:";
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(at, end - at);
    at = end + 1;
    // The first line that begins with the key decides; later ones are not read.
    if (line.substr(0, kKey.size()) != kKey) continue;
    line.remove_prefix(kKey.size());
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    int dpi = 0;
    for (char c : line) {
      // Checked before multiplying, so dpi cannot overflow. A fraction is cut off: "191.9" reads
      // as 191 and gives 1, as does a value without digits.
      if (c < '0' || c > '9' || dpi > 100000) break;
      dpi = dpi * 10 + (c - '0');
    }
    return dpi >= 192 ? 2 : 1;
  }
  return 1;
}

}  // namespace zt::x11
