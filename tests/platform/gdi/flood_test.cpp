#include <gtest/gtest.h>

#include "canvas.h"

namespace {

const COLORREF kYellow = RGB(255, 255, 0), kGrey = RGB(192, 192, 192);
const COLORREF kBlack = RGB(0, 0, 0), kBlue = RGB(0, 0, 255);

// Draws a picture from characters: 'y' yellow, '#' black, 'b' blue.
void Paint(Canvas& c, std::initializer_list<const char*> rows) {
  int y = 0;
  for (const char* row : rows) {
    for (int x = 0; row[x]; ++x) {
      COLORREF color = row[x] == 'y' ? kYellow : row[x] == '#' ? kBlack : kBlue;
      SetPixel(c.dc(), x, y, color);
    }
    ++y;
  }
}

const std::map<COLORREF, char> kLegend{{kYellow, 'y'}, {kBlack, '#'}, {kBlue, 'b'}, {kGrey, 'g'}};

TEST(FloodFill, SurfaceFillTakesOnlyTheConnectedArea) {
  // Like a button bitmap: yellow margin, a frame, yellow inside the frame
  // (not connected to the seed), and a diagonal yellow touch that does
  // not connect either (fills are 4-connected).
  Canvas c(7, 6);
  Paint(c, {"yyyyyyy", "y#####y", "y#yyy#y", "y#####y", "yyyyy#b", "bbbb#yb"});
  HBRUSH face = CreateSolidBrush(kGrey);
  HGDIOBJ old = SelectObject(c.dc(), face);
  EXPECT_TRUE(ExtFloodFill(c.dc(), 0, 0, kYellow, FLOODFILLSURFACE));
  EXPECT_EQ(c.Picture(kLegend),
            Rows({"ggggggg", "g#####g", "g#yyy#g", "g#####g", "ggggg#b", "bbbb#yb"}));
  SelectObject(c.dc(), old);
  DeleteObject(face);
}

TEST(FloodFill, SeedOfAnotherColourFillsNothing) {
  Canvas c(3, 3);
  Paint(c, {"y#y", "###", "y#y"});
  EXPECT_FALSE(ExtFloodFill(c.dc(), 1, 1, kYellow, FLOODFILLSURFACE));
  EXPECT_FALSE(ExtFloodFill(c.dc(), 5, 5, kYellow, FLOODFILLSURFACE));  // outside
  EXPECT_EQ(c.Count(kYellow), 4);
}

TEST(FloodFill, BorderFillStopsAtTheBorderColour) {
  Canvas c(6, 5);
  Paint(c, {"bbbbbb", "b####b", "b#yb#b", "b####b", "bbbbbb"});
  HBRUSH face = CreateSolidBrush(kGrey);
  SelectObject(c.dc(), face);
  EXPECT_TRUE(ExtFloodFill(c.dc(), 2, 2, kBlack, FLOODFILLBORDER));
  EXPECT_EQ(c.Picture(kLegend), Rows({"bbbbbb", "b####b", "b#gg#b", "b####b", "bbbbbb"}));
  EXPECT_FALSE(FloodFill(c.dc(), 1, 1, kBlack));  // seed on the border
  SelectObject(c.dc(), GetStockObject(WHITE_BRUSH));
  DeleteObject(face);
}

TEST(FloodFill, RespectsTheClipRegion) {
  Canvas c(6, 2);
  Paint(c, {"yyyyyy", "yyyyyy"});
  HBRUSH face = CreateSolidBrush(kGrey);
  SelectObject(c.dc(), face);
  IntersectClipRect(c.dc(), 0, 0, 3, 2);
  EXPECT_TRUE(ExtFloodFill(c.dc(), 0, 0, kYellow, FLOODFILLSURFACE));
  SelectClipRgn(c.dc(), nullptr);
  EXPECT_EQ(c.Picture(kLegend), Rows({"gggyyy", "gggyyy"}));
  SelectObject(c.dc(), GetStockObject(WHITE_BRUSH));
  DeleteObject(face);
}

}  // namespace
