/*
 * Checks region handles, and the Region class beneath them, against pixel pictures, boxes and
 * result codes worked out by hand. Tests build regions from rectangles, polygons or an ellipse,
 * apply an operation and often render the outcome through Pixels, which hit-tests cell by cell, so
 * a wrong picture can come from the operation or from PtInRegion. Coordinates name the corners
 * between pixels: right and bottom edges are exclusive. Tests share no state, and the handles made
 * in a test are deleted at its end.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gdi/gdi_internal.h"
#include "gdi/region.h"
#include "winapi/gdi.h"

namespace {

// The region's pixels within 0..w-1 x 0..h-1 as '#' and '.'.
std::string Pixels(HRGN region, int w, int h) {
  // Each row ends in a newline, the last one too, so expected strings need it as well. Pixels
  // beyond the window go unseen, so w and h should reach past the shape.
  std::string out;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) out += PtInRegion(region, x, y) ? '#' : '.';
    out += '\n';
  }
  return out;
}

// One row of the table: the RGN_ mode, the result code CombineRgn must return, and the 6 by 4
// picture of the destination.
struct CombineCase {
  int mode;
  int type;
  const char* pixels;
};

// A covers columns 0..2 and rows 0..2, B columns 2..4 and rows 1..3. They share only column 2 of
// rows 1 and 2, one rectangle, hence SIMPLEREGION for RGN_AND. RGN_COPY takes A and ignores B.
TEST(Region, CombineModesGivePixelsAndType) {
  // Two overlapping squares: A = (0,0)-(3,3), B = (2,1)-(5,4).
  const CombineCase cases[] = {
      {RGN_AND, SIMPLEREGION, "......\n..#...\n..#...\n......\n"},
      {RGN_OR, COMPLEXREGION, "###...\n#####.\n#####.\n..###.\n"},
      {RGN_XOR, COMPLEXREGION, "###...\n##.##.\n##.##.\n..###.\n"},
      {RGN_DIFF, COMPLEXREGION, "###...\n##....\n##....\n......\n"},
      {RGN_COPY, SIMPLEREGION, "###...\n###...\n###...\n......\n"},
  };
  for (const CombineCase& c : cases) {
    HRGN a = CreateRectRgn(0, 0, 3, 3);
    HRGN b = CreateRectRgn(2, 1, 5, 4);
    // CombineRgn writes into an existing region, so an empty one is made first, and a new one per
    // mode keeps results apart.
    HRGN d = CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(CombineRgn(d, a, b, c.mode), c.type) << c.mode;
    EXPECT_EQ(Pixels(d, 6, 4), c.pixels) << c.mode;
    DeleteObject(a);
    DeleteObject(b);
    DeleteObject(d);
  }
}

TEST(Region, EmptyResultsAndBadHandles) {
  HRGN a = CreateRectRgn(0, 0, 2, 2);
  HRGN b = CreateRectRgn(5, 5, 6, 6);
  HRGN d = CreateRectRgn(0, 0, 0, 0);
  EXPECT_EQ(CombineRgn(d, a, b, RGN_AND), NULLREGION);
  EXPECT_EQ(CombineRgn(d, a, a, RGN_DIFF), NULLREGION);
  EXPECT_EQ(CombineRgn(d, a, nullptr, RGN_OR), ERROR);
  EXPECT_EQ(CombineRgn(d, a, b, 99), ERROR);
  RECT box{1, 1, 1, 1};
  // The last successful call left d empty; the two refused calls after it must not have changed
  // that.
  EXPECT_EQ(GetRgnBox(d, &box), NULLREGION);
  EXPECT_EQ(box.right - box.left, 0);
  DeleteObject(a);
  DeleteObject(b);
  DeleteObject(d);
}

TEST(Region, CombiningWithAnEmptyRegionOrEdgeToEdge) {
  // A: an L of two rectangles; E: empty.
  HRGN a = CreateRectRgn(0, 0, 3, 1);
  HRGN lower = CreateRectRgn(0, 1, 1, 3);
  // The destination is also the first source here, so the result must not overwrite input that is
  // still being read.
  CombineRgn(a, a, lower, RGN_OR);
  HRGN e = CreateRectRgn(0, 0, 0, 0);
  HRGN d = CreateRectRgn(0, 0, 0, 0);
  const std::string l = "###.\n#...\n#...\n";
  // Both operand orders are listed because RGN_DIFF depends on them: L minus nothing is L, nothing
  // minus L is empty.
  const struct {
    HRGN first, second;
    int mode, type;
    std::string pixels;
  } cases[] = {
      {a, e, RGN_OR, COMPLEXREGION, l},
      {e, a, RGN_OR, COMPLEXREGION, l},
      {a, e, RGN_XOR, COMPLEXREGION, l},
      {e, a, RGN_XOR, COMPLEXREGION, l},
      {a, e, RGN_DIFF, COMPLEXREGION, l},
      {e, a, RGN_DIFF, NULLREGION, "....\n....\n....\n"},
      {a, e, RGN_AND, NULLREGION, "....\n....\n....\n"},
      {e, a, RGN_AND, NULLREGION, "....\n....\n....\n"},
  };
  // One destination serves all cases, so the empty result after five L-shaped ones also shows that
  // old contents are replaced.
  for (const auto& c : cases) {
    EXPECT_EQ(CombineRgn(d, c.first, c.second, c.mode), c.type) << c.mode;
    EXPECT_EQ(Pixels(d, 4, 3), c.pixels) << c.mode;
  }
  // Rectangles that only touch along an edge have no pixel in common.
  HRGN left = CreateRectRgn(0, 0, 2, 2), right = CreateRectRgn(2, 0, 4, 2);
  EXPECT_EQ(CombineRgn(d, left, right, RGN_AND), NULLREGION);
  for (HRGN r : {a, lower, e, d, left, right}) DeleteObject(r);
}

TEST(Region, BoxOffsetSetAndHitTests) {
  HRGN r = CreateRectRgn(10, 20, 30, 25);
  RECT box;
  EXPECT_EQ(OffsetRgn(r, -5, 5), SIMPLEREGION);
  EXPECT_EQ(GetRgnBox(r, &box), SIMPLEREGION);
  EXPECT_EQ(box.left, 5);
  EXPECT_EQ(box.top, 25);
  EXPECT_EQ(box.right, 25);
  EXPECT_EQ(box.bottom, 30);
  EXPECT_TRUE(PtInRegion(r, 5, 25));
  EXPECT_FALSE(PtInRegion(r, 25, 25));  // right edge is outside
  EXPECT_FALSE(PtInRegion(r, 5, 30));   // bottom edge is outside
  // The region now spans columns 5..24 and rows 25..29. The first rectangle starts at column 25
  // and misses it; the second shares the single pixel (24, 29).
  RECT touching{25, 25, 30, 30}, overlapping{24, 29, 40, 40};
  EXPECT_FALSE(RectInRegion(r, &touching));
  EXPECT_TRUE(RectInRegion(r, &overlapping));
  SetRectRgn(r, 3, 3, 1, 1);  // corners in either order
  EXPECT_EQ(GetRgnBox(r, &box), SIMPLEREGION);
  EXPECT_EQ(box.left, 1);
  EXPECT_EQ(box.bottom, 3);
  DeleteObject(r);
}

// SetRect reuses a region's storage (a DC's clip every paint); whatever the
// region held before, it becomes exactly the rectangle.
TEST(Region, SetRectReplacesAnyRegionWithTheRectangle) {
  using zt::gdi::Region;
  // An empty region, a single rectangle and a square frame with a 2 by 2 hole give SetRect
  // different storage to reuse.
  const Region before[] = {Region(), Region::FromRect(0, 0, 2, 2),
                           Region::Combine(Region::FromRect(0, 0, 4, 4),
                                           Region::FromRect(1, 1, 3, 3), zt::gdi::SetOp::Diff)};
  // An ordinary rectangle, one of zero width, one with left and right swapped, and one with
  // negative coordinates.
  const RECT rects[] = {{1, 2, 5, 3}, {0, 0, 0, 4}, {3, 3, 1, 5}, {-4, -4, -1, -1}};
  for (const Region& start : before) {
    for (const RECT& r : rects) {
      Region region = start;
      region.SetRect(r.left, r.top, r.right, r.bottom);
      // FromRect is the reference, so both ways of making a rectangle must agree on empty and
      // swapped input too.
      EXPECT_TRUE(region == Region::FromRect(r.left, r.top, r.right, r.bottom))
          << start.Bands().size() << " bands to " << r.left << "," << r.top << "," << r.right << ","
          << r.bottom;
    }
  }
}

TEST(Region, RectanglesOfARegionCoverItExactly) {
  HRGN a = CreateRectRgn(0, 0, 4, 2);
  HRGN b = CreateRectRgn(2, 1, 6, 3);
  CombineRgn(a, a, b, RGN_OR);
  // The list runs from top to bottom. The three rows have different spans, so no two of them can
  // merge into one rectangle.
  std::vector<RECT> rects = zt::gdi::RegionRectangles(a);
  ASSERT_EQ(rects.size(), 3u);
  EXPECT_EQ(rects[0].right, 4);  // row 0: 0..4
  EXPECT_EQ(rects[1].right, 6);  // row 1: 0..6
  EXPECT_EQ(rects[2].left, 2);   // row 2: 2..6
  EXPECT_TRUE(zt::gdi::RegionRectangles(nullptr).empty());
  DeleteObject(a);
  DeleteObject(b);
}

TEST(Region, EqualRgnComparesPixelsNotHistory) {
  // The same set built two ways: one rectangle, and two halves joined.
  HRGN whole = CreateRectRgn(0, 0, 4, 4);
  HRGN left = CreateRectRgn(0, 0, 2, 4);
  HRGN right = CreateRectRgn(2, 0, 4, 4);
  HRGN joined = CreateRectRgn(0, 0, 0, 0);
  // The halves meet at x = 2 and must be merged into one rectangle, otherwise the result would
  // count as COMPLEXREGION.
  EXPECT_EQ(CombineRgn(joined, left, right, RGN_OR), SIMPLEREGION);
  EXPECT_TRUE(EqualRgn(whole, joined));
  EXPECT_FALSE(EqualRgn(whole, left));
  for (HRGN r : {whole, left, right, joined}) DeleteObject(r);
}

TEST(Region, PolygonRegionOfTheRulerSymbol) {
  // The ruler's symbol for x = 4, H = 8: (4, 2), (2, 7), (6, 7). Pixels
  // whose centres lie inside: the apex row holds none, the rows are
  // symmetric about x = 4, and the base row 7 is left out.
  POINT triangle[3] = {{4, 2}, {2, 7}, {6, 7}};
  HRGN r = CreatePolygonRgn(triangle, 3, ALTERNATE);
  // In row 3 the centre line y = 3.5 cuts the sides at x = 3.4 and 4.6, so the centres 3.5 and 4.5
  // are inside. In row 2 the cut runs from 3.8 to 4.2 and holds no centre.
  EXPECT_EQ(Pixels(r, 8, 8),
            "........\n"
            "........\n"
            "........\n"
            "...##...\n"
            "...##...\n"
            "...##...\n"
            "..####..\n"
            "........\n");
  DeleteObject(r);
}

TEST(Region, PolygonRectangleExcludesRightAndBottom) {
  POINT square[4] = {{1, 1}, {4, 1}, {4, 3}, {1, 3}};
  HRGN r = CreatePolygonRgn(square, 4, ALTERNATE);
  RECT box;
  EXPECT_EQ(GetRgnBox(r, &box), SIMPLEREGION);
  EXPECT_EQ(box.left, 1);
  EXPECT_EQ(box.top, 1);
  EXPECT_EQ(box.right, 4);
  EXPECT_EQ(box.bottom, 3);
  DeleteObject(r);
}

TEST(Region, AlternateAndWindingDifferForAStar) {
  // A pentagram: its centre is inside under WINDING only.
  POINT star[5] = {{10, 0}, {16, 19}, {0, 7}, {20, 7}, {4, 19}};
  HRGN alternate = CreatePolygonRgn(star, 5, ALTERNATE);
  HRGN winding = CreatePolygonRgn(star, 5, WINDING);
  // The outline circles the centre twice in the same direction. Two is even, so ALTERNATE leaves
  // it out, and nonzero, so WINDING takes it in. The tips are circled once and belong to both.
  EXPECT_FALSE(PtInRegion(alternate, 10, 10));
  EXPECT_TRUE(PtInRegion(winding, 10, 10));
  EXPECT_TRUE(PtInRegion(alternate, 10, 3));  // a point of the star
  DeleteObject(alternate);
  DeleteObject(winding);
}

TEST(Region, EllipticRegionIsSymmetric) {
  HRGN r = CreateEllipticRgn(0, 0, 7, 5);
  // The box covers columns 0..6 and rows 0..4, and only its four corner pixels fall outside the
  // ellipse.
  EXPECT_EQ(Pixels(r, 7, 5),
            ".#####.\n"
            "#######\n"
            "#######\n"
            "#######\n"
            ".#####.\n");
  DeleteObject(r);
}

}  // namespace
