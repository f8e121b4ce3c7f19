// The screen map and the desktop rules without a display: logical pixels
// against root pixels, the edge a window lies along, the space it
// reserves, where a docked strip goes when the monitors change, and the
// scale the X resources ask for.
#include <gtest/gtest.h>

#include <string>

#include "x11/x11_screen.h"

namespace zt::x11 {
namespace {

// Checks the pure geometry and resource parsing with tables of named cases, so no X server is
// needed. Rectangles are turned into "left,top,right,bottom" strings, which makes a failed
// comparison show all four numbers. SideBySide gives the shared layout: its second monitor is
// primary, so logical 0,0 is root 1920,0. The map tests check conversions both ways; the desktop
// rules then work on root rectangles and use the map to describe the monitors before and after a
// change.
std::string Text(const ScreenRect& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) +
         "," + std::to_string(r.bottom);
}

// Two monitors side by side, the right one primary.
ScreenMap SideBySide(int scale = 1) {
  return ScreenMap({{0, 0, 1920, 1080}, {1920, 0, 3840, 1080}}, 1, 3840, 1080, scale);
}

TEST(ScreenMap, ThePrimaryMonitorIsTheScreenAtTheOrigin) {
  struct Case {
    const char* what;
    ScreenMap map;
    int width, height;
    ScreenRect logical, root;
  };
  // Root is the primary's corner plus logical times scale: doubled, logical -10 becomes 1920 - 20
  // = 1900. In the last row the first monitor lies outside the 800 x 600 root, so nothing of it
  // remains after cutting and the 640 x 480 one serves as the screen, although index 0 named the
  // other.
  const Case cases[] = {
      {"one screen",
       ScreenMap({}, 0, 800, 600, 1),
       800,
       600,
       {5, 578, 795, 600},
       {5, 578, 795, 600}},
      {"primary on the right",
       SideBySide(),
       1920,
       1080,
       {5, 1058, 1915, 1080},
       {1925, 1058, 3835, 1080}},
      {"left of the primary", SideBySide(), 1920, 1080, {-1900, 10, -1800, 60}, {20, 10, 120, 60}},
      {"doubled",
       ScreenMap({}, 0, 1600, 1200, 2),
       800,
       600,
       {5, 578, 795, 600},
       {10, 1156, 1590, 1200}},
      {"doubled, left of the primary",
       SideBySide(2),
       960,
       540,
       {-10, 0, 0, 5},
       {1900, 0, 1920, 10}},
      {"monitor cut to the root",
       ScreenMap({{0, 0, 1920, 1080}}, 0, 1000, 700, 1),
       1000,
       700,
       {0, 0, 10, 10},
       {0, 0, 10, 10}},
      {"empty monitors are dropped",
       ScreenMap({{4000, 0, 5000, 100}, {0, 0, 640, 480}}, 0, 800, 600, 1),
       640,
       480,
       {0, 0, 10, 10},
       {0, 0, 10, 10}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.map.width(), c.width);
    EXPECT_EQ(c.map.height(), c.height);
    EXPECT_EQ(Text(c.map.ToRoot(c.logical)), Text(c.root));
    EXPECT_EQ(Text(c.map.FromRoot(c.root)), Text(c.logical));
  }
}

TEST(ScreenMap, RootPointsRoundTowardsTheTopLeftAndPartPixelsCountWhole) {
  ScreenMap map = SideBySide(2);
  // Root 1919 is half a logical pixel left of the origin. It must give -1; division that truncates
  // towards zero would give 0, the same as for 1921.
  EXPECT_EQ(map.XFromRoot(1921), 0);
  EXPECT_EQ(map.XFromRoot(1919), -1);
  EXPECT_EQ(map.YFromRoot(3), 1);
  // The area is 3 x 5 root pixels, or 1.5 x 2.5 logical ones, and comes out as 2 x 3.
  EXPECT_EQ(Text(map.FromRoot({1921, 1, 1924, 6})), "0,0,2,3");
}

TEST(DesktopRules, AWindowLiesAlongTheEdgeItsLongSideTouches) {
  const std::vector<ScreenRect> monitors{{0, 0, 1920, 1080}, {1920, 0, 3840, 1080}};
  struct Case {
    const char* what;
    ScreenRect window;
    Edge edge;
    int monitor;
    std::array<long, 12> strut;
  };
  // The strut follows _NET_WM_STRUT_PARTIAL: widths for left, right, top and bottom, then a start
  // and end for each in that order. Ends are inclusive, so a right side of 3835 gives 3834, and
  // the bottom width is 1080 - 1058 = 22.
  const Case cases[] = {
      {"bottom of the right monitor",
       {1925, 1058, 3835, 1080},
       Edge::Bottom,
       1,
       {0, 0, 0, 22, 0, 0, 0, 0, 0, 0, 1925, 3834}},
      {"top of the left monitor",
       {0, 0, 1920, 30},
       Edge::Top,
       0,
       {0, 0, 30, 0, 0, 0, 0, 0, 0, 1919, 0, 0}},
      {"left edge, standing", {0, 100, 40, 900}, Edge::Left, 0, {40, 0, 0, 0, 100, 899}},
      {"right edge, standing", {3800, 0, 3840, 500}, Edge::Right, 1, {0, 40, 0, 0, 0, 0, 0, 499}},
      {"lying, touching only a side", {0, 500, 300, 522}, Edge::NoEdge, -1, {}},
      {"away from every edge", {100, 300, 700, 322}, Edge::NoEdge, -1, {}},
      {"across two monitors", {1800, 1058, 2000, 1080}, Edge::NoEdge, -1, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Reset for each case, because the rows without an edge expect -1 afterwards.
    int monitor = -1;
    EXPECT_EQ(EdgeAlong(c.window, monitors, &monitor), c.edge);
    EXPECT_EQ(monitor, c.monitor);
    EXPECT_EQ(StrutFor(c.window, c.edge, 3840, 1080), c.strut);
  }
}

TEST(DesktopRules, ADockedStripKeepsItsMarginsOnTheNewBottom) {
  const ScreenRect strip{1925, 1058, 3835, 1080};
  struct Case {
    const char* what;
    ScreenMap after;
    ScreenRect placed;
  };
  // The strip is 22 high with 5 pixels free on either side. On a primary spanning 1920 to 3000
  // that gives 1925 to 2995. On one 30 wide the margins would leave 20 pixels, and the expected
  // width is 22, the strip's height.
  const Case cases[] = {
      {"shorter and narrower",
       ScreenMap({{0, 0, 1920, 900}, {1920, 0, 3000, 900}}, 1, 3000, 900, 1),
       {1925, 878, 2995, 900}},
      {"primary now on the left",
       ScreenMap({{0, 0, 1280, 1024}, {1280, 0, 3200, 1080}}, 0, 3200, 1080, 1),
       {5, 1002, 1275, 1024}},
      {"too narrow for the margins",
       ScreenMap({{0, 0, 30, 600}}, 0, 30, 600, 1),
       {5, 578, 27, 600}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Text(FollowBottomDock(strip, SideBySide(), c.after)), Text(c.placed));
  }
}

TEST(DesktopRules, XftDpiOf192OrMoreDoublesThePixels) {
  struct Case {
    const char* resources;
    int scale;
  };
  // The threshold is exact and the scale stops at 2, even for 288. The name must match from its
  // start, so XXft.dpi does not count; text that is no number leaves 1, and a number too large for
  // an integer still doubles.
  const Case cases[] = {
      {nullptr, 1},
      {"", 1},
      {"Xft.dpi:\t96\n", 1},
      {"Xft.dpi:\t191\n", 1},
      {"Xft.antialias:\t1\nXft.dpi:\t192\nXft.hinting:\t1\n", 2},
      {"Xft.dpi: 288", 2},
      {"Xft.dpi:\t192.5\n", 2},
      {"XXft.dpi:\t192\n", 1},
      {"Xft.dpi:\tlarge\n", 1},
      {"Xft.dpi:\t99999999999999999999\n", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.resources ? c.resources : "(none)");
    EXPECT_EQ(ScaleFromResources(c.resources), c.scale);
  }
}

}  // namespace
}  // namespace zt::x11
