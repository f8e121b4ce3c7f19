// How the interface's screen lies on the X screen: the primary monitor's
// origin is the interface's 0,0 and its size the screen's size, and on a
// high-density screen every logical pixel is `scale` pixels wide and
// high. Also the desktop rules that follow from the monitors: which edge
// a window lies along, the space it reserves there, and where a docked
// window goes when the monitors change. Internal to platform/x11; no X
// headers. Rectangles named `root` are in the X root window's pixels.
#pragma once

#include <array>
#include <vector>

#include "backend/backend.h"

namespace zt::x11 {

class ScreenMap {
 public:
  ScreenMap() = default;
  // `monitors` in root pixels, clipped here to the root's size; the one at
  // `primary` is the interface's screen. No monitors: the whole root.
  ScreenMap(std::vector<ScreenRect> monitors, int primary, int rootWidth, int rootHeight,
            int scale);

  int scale() const { return scale_; }
  int rootWidth() const { return rootWidth_; }
  int rootHeight() const { return rootHeight_; }
  const ScreenRect& primary() const { return monitors_[primary_]; }
  int primaryIndex() const { return primary_; }
  const std::vector<ScreenRect>& monitors() const { return monitors_; }
  int width() const { return (primary().right - primary().left) / scale_; }
  int height() const { return (primary().bottom - primary().top) / scale_; }

  ScreenRect ToRoot(const ScreenRect& logical) const;
  // A root rectangle in logical pixels: the corner rounded towards the
  // top left, a part of a pixel of the size counted whole.
  ScreenRect FromRoot(const ScreenRect& root) const;
  int XToRoot(int x) const { return primary().left + x * scale_; }
  int YToRoot(int y) const { return primary().top + y * scale_; }
  int XFromRoot(int x) const;
  int YFromRoot(int y) const;

  bool operator==(const ScreenMap& other) const;

 private:
  std::vector<ScreenRect> monitors_{ScreenRect{0, 0, 1, 1}};
  int primary_ = 0;
  int rootWidth_ = 1, rootHeight_ = 1;
  int scale_ = 1;
};

enum class Edge { NoEdge, Left, Right, Top, Bottom };

// The edge of a monitor that a window (root pixels) lies along: it is
// inside the monitor, touches the edge, and its longer side runs along
// it. `monitor` receives the monitor's index.
Edge EdgeAlong(const ScreenRect& root, const std::vector<ScreenRect>& monitors,
               int* monitor = nullptr);

// _NET_WM_STRUT_PARTIAL for a window lying along `edge`: left, right,
// top, bottom widths from the root's edges, then the start and end of
// each along its edge. All zero for Edge::NoEdge.
std::array<long, 12> StrutFor(const ScreenRect& root, Edge edge, int rootWidth, int rootHeight);

// Where a window docked at the bottom of the primary monitor of `before`
// goes in `after` (root pixels): its bottom on the new bottom, the same
// distances from the left and right edges (at least as wide as it is
// high), inside the monitor.
ScreenRect FollowBottomDock(const ScreenRect& root, const ScreenMap& before,
                            const ScreenMap& after);

// The scale the X resources ask for: 2 when Xft.dpi is 192 or more, else
// 1. `resources` is the RESOURCE_MANAGER text (may be null).
int ScaleFromResources(const char* resources);

}  // namespace zt::x11
