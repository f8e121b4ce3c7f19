/*
 * Draws lines, figures, frames and raster operations on small canvases and compares the result
 * with pictures or with rules checked pixel by pixel. A Canvas starts out filled with one colour,
 * white unless another is given, and its DC draws with a black pen until a test selects something
 * else. Tests that select a brush or pen of their own put another object in its place before
 * deleting it, because a GDI object should not be deleted while a DC still holds it. Further tests
 * cover coordinates far outside the canvas and dotted pens.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "canvas.h"

namespace {

const COLORREF kWhite = RGB(255, 255, 255), kBlack = RGB(0, 0, 0);

TEST(Lines, EveryOctantLeavesOutTheEndPoint) {
  const POINT ends[] = {{9, 7}, {9, 4}, {9, 1}, {7, 1}, {1, 1}, {1, 4},
                        {1, 7}, {3, 7}, {8, 0}, {2, 8}, {5, 0}, {5, 8}};
  for (POINT end : ends) {
    Canvas c(11, 9);
    MoveTo(c.dc(), 5, 4);
    LineTo(c.dc(), end.x, end.y);
    // A line has one pixel per step along its longer axis, counting the start but not the end.
    // From (5, 4) to (9, 1) the distances are 4 and 3, so 4 pixels are black.
    int major = std::max(std::abs(end.x - 5), std::abs(end.y - 4));
    EXPECT_EQ(c.Count(kBlack), major) << end.x << "," << end.y;
    EXPECT_EQ(GetPixel(c.dc(), 5, 4), kBlack);
    EXPECT_EQ(GetPixel(c.dc(), end.x, end.y), kWhite);
    POINT p;
    GetCurrentPositionEx(c.dc(), &p);
    // The position moves to the end point although that pixel is left blank, so a following LineTo
    // starts there and fills it.
    EXPECT_EQ(p.x, end.x);
    EXPECT_EQ(p.y, end.y);
  }
}

TEST(Lines, ShallowLinePixels) {
  Canvas c(8, 5);
  MoveTo(c.dc(), 1, 1);
  LineTo(c.dc(), 6, 3);
  // Five steps across and two down: y runs 1, 1.4, 1.8, 2.2, 2.6 and rounds to 1, 1, 2, 2, 3 for
  // columns 1 to 5. Column 6 is the end point.
  EXPECT_EQ(c.Picture(), Rows({"........", ".##.....", "...##...", ".....#..", "........"}));
}

TEST(Lines, PolylineJointsAreDrawnOnceUnderXor) {
  // The ruler's sunken border as a path: under R2_XORPEN a pixel drawn
  // twice would vanish.
  Canvas c(6, 4);
  // White XOR white is black, so '#' marks pixels drawn an odd number of times.
  SetROP2(c.dc(), R2_XORPEN);
  HPEN white = static_cast<HPEN>(GetStockObject(WHITE_PEN));
  SelectObject(c.dc(), white);
  MoveTo(c.dc(), 0, 3);
  LineTo(c.dc(), 0, 0);
  LineTo(c.dc(), 5, 0);
  LineTo(c.dc(), 5, 3);
  // The path closes at its starting point. The omitted end pixel is the one the first segment
  // drew, so (0, 3) is inverted just once.
  LineTo(c.dc(), 0, 3);
  EXPECT_EQ(c.Picture(), Rows({"######", "#....#", "#....#", "######"}));
}

TEST(Lines, NullPenDrawsNothingButMoves) {
  Canvas c(4, 4);
  SelectObject(c.dc(), GetStockObject(NULL_PEN));
  MoveTo(c.dc(), 0, 0);
  LineTo(c.dc(), 3, 3);
  EXPECT_EQ(c.Count(kBlack), 0);
  // The packed form holds x in the low word and y in the high word.
  EXPECT_EQ(GetCurrentPosition(c.dc()), static_cast<DWORD>(MAKELONG(3, 3)));
}

TEST(Lines, WidePenIsThicker) {
  Canvas c(12, 9);
  HPEN pen = CreatePen(PS_SOLID, 3, kBlack);
  HGDIOBJ old = SelectObject(c.dc(), pen);
  MoveTo(c.dc(), 2, 4);
  LineTo(c.dc(), 9, 4);
  SelectObject(c.dc(), old);
  DeleteObject(pen);
  // Three pixels centred on y = 4 cover rows 3 to 5. The probes sit at x = 5, well away from the
  // line's ends, whose shape is not tested.
  EXPECT_EQ(GetPixel(c.dc(), 5, 3), kBlack);
  EXPECT_EQ(GetPixel(c.dc(), 5, 5), kBlack);
  EXPECT_EQ(GetPixel(c.dc(), 5, 2), kWhite);
  EXPECT_EQ(GetPixel(c.dc(), 5, 6), kWhite);
}

TEST(Figures, RectangleOutlineAndInterior) {
  Canvas c(7, 6);
  HBRUSH grey = CreateSolidBrush(RGB(128, 128, 128));
  SelectObject(c.dc(), grey);
  // The box covers columns 1..5 and rows 1..4, and the outline runs along the inside of it.
  Rectangle(c.dc(), 1, 1, 6, 5);
  std::map<COLORREF, char> legend{{kWhite, '.'}, {kBlack, '#'}, {RGB(128, 128, 128), 'o'}};
  EXPECT_EQ(c.Picture(legend),
            Rows({".......", ".#####.", ".#ooo#.", ".#ooo#.", ".#####.", "......."}));
  // With the null pen the filled area is one pixel smaller both ways.
  c.Clear(kWhite);
  SelectObject(c.dc(), GetStockObject(NULL_PEN));
  Rectangle(c.dc(), 1, 1, 6, 5);
  EXPECT_EQ(c.Picture(legend),
            Rows({".......", ".oooo..", ".oooo..", ".oooo..", ".......", "......."}));
  SelectObject(c.dc(), GetStockObject(WHITE_BRUSH));
  DeleteObject(grey);
}

TEST(Figures, NullBrushLeavesTheInside) {
  Canvas c(5, 5, RGB(0, 0, 255));
  SelectObject(c.dc(), GetStockObject(NULL_BRUSH));
  Rectangle(c.dc(), 0, 0, 5, 5);
  EXPECT_EQ(GetPixel(c.dc(), 2, 2), RGB(0, 0, 255));
  // The corner (5, 5) is exclusive, so (4, 4) is the last outline pixel.
  EXPECT_EQ(GetPixel(c.dc(), 4, 4), kBlack);
}

TEST(Figures, SmallFilledCircleOfTheListMark) {
  // The repeating-reminder mark: box (2, 3)-(7, 8), brush and pen alike.
  Canvas c(9, 10);
  HBRUSH brush = CreateSolidBrush(kBlack);
  SelectObject(c.dc(), brush);
  // The box covers columns 2..6 and rows 3..7, a 5 by 5 square that loses only its corners.
  Ellipse(c.dc(), 2, 3, 7, 8);
  EXPECT_EQ(c.Picture(), Rows({".........", ".........", ".........", "...###...", "..#####..",
                               "..#####..", "..#####..", "...###...", ".........", "........."}));
  SelectObject(c.dc(), GetStockObject(WHITE_BRUSH));
  DeleteObject(brush);
}

TEST(Figures, EllipseOutlineSurroundsBrush) {
  Canvas c(12, 10);
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  SelectObject(c.dc(), red);
  Ellipse(c.dc(), 0, 0, 12, 10);
  // Every row: outline pixels at both ends, brush between them.
  for (int y = 0; y < 10; ++y) {
    int first = -1, last = -1;
    for (int x = 0; x < 12; ++x) {
      if (GetPixel(c.dc(), x, y) != kWhite) {
        if (first < 0) first = x;
        last = x;
      }
    }
    // Stops at a blank row, where first would still be -1 and the reads below would fall off the
    // canvas.
    ASSERT_GE(first, 0) << y;
    EXPECT_EQ(GetPixel(c.dc(), first, y), kBlack) << y;
    EXPECT_EQ(GetPixel(c.dc(), last, y), kBlack) << y;
    // Column x mirrors to 11 - x on a figure 12 pixels wide, so the two ends of each row add up to
    // 11.
    EXPECT_EQ(first + last, 11) << "symmetric row " << y;
  }
  EXPECT_EQ(GetPixel(c.dc(), 6, 5), RGB(255, 0, 0));
  SelectObject(c.dc(), GetStockObject(WHITE_BRUSH));
  DeleteObject(red);
}

TEST(Figures, PolygonFillsInsideAndOutlinesEdges) {
  Canvas c(8, 8);
  HBRUSH grey = CreateSolidBrush(RGB(128, 128, 128));
  SelectObject(c.dc(), grey);
  POINT square[4] = {{1, 1}, {6, 1}, {6, 6}, {1, 6}};
  // The outline passes through the vertices themselves, so column 6 and row 6 are painted. A
  // region made from the same points would leave them out.
  Polygon(c.dc(), square, 4);
  std::map<COLORREF, char> legend{{kWhite, '.'}, {kBlack, '#'}, {RGB(128, 128, 128), 'o'}};
  EXPECT_EQ(c.Picture(legend), Rows({"........", ".######.", ".#oooo#.", ".#oooo#.", ".#oooo#.",
                                     ".#oooo#.", ".######.", "........"}));
  SelectObject(c.dc(), GetStockObject(WHITE_BRUSH));
  DeleteObject(grey);
}

TEST(Regions, FrameRgnOfTheRulerSymbolIsOnePixelInside) {
  // SymbolRegion for x = 8, H = 12: (8, 4), (5, 11), (11, 11).
  Canvas c(16, 12);
  POINT triangle[3] = {{8, 4}, {5, 11}, {11, 11}};
  HRGN symbol = CreatePolygonRgn(triangle, 3, ALTERNATE);
  HBRUSH fill = CreateSolidBrush(RGB(255, 0, 0));
  HBRUSH outline = CreateSolidBrush(kBlack);
  FillRgn(c.dc(), symbol, fill);
  // The frame is drawn over the fill, so it has to come second.
  FrameRgn(c.dc(), symbol, outline, 1, 1);
  std::map<COLORREF, char> legend{{kWhite, '.'}, {kBlack, '#'}, {RGB(255, 0, 0), 'r'}};
  std::string picture = c.Picture(legend);
  // Nothing outside the region is touched; every region pixel with a
  // 4-neighbour outside it is framed, the others keep the fill.
  for (int y = 0; y < 12; ++y) {
    for (int x = 0; x < 16; ++x) {
      // Each picture row is 16 pixels plus a newline, hence the stride of 17.
      char p = picture[static_cast<size_t>(y * 17 + x)];
      bool inside = PtInRegion(symbol, x, y);
      // Only the four direct neighbours count; a pixel that touches the outside merely at a corner
      // keeps the fill.
      bool edge = inside && (!PtInRegion(symbol, x - 1, y) || !PtInRegion(symbol, x + 1, y) ||
                             !PtInRegion(symbol, x, y - 1) || !PtInRegion(symbol, x, y + 1));
      EXPECT_EQ(p, !inside ? '.' : edge ? '#' : 'r') << x << "," << y << "\n" << picture;
    }
  }
  // Without this the loop would also pass for a region too thin to have an interior, and the
  // unframed case would go untested.
  EXPECT_GT(c.Count(RGB(255, 0, 0)), 0);
  DeleteObject(symbol);
  DeleteObject(fill);
  DeleteObject(outline);
}

TEST(Rects, FrameRectAndInvertRect) {
  Canvas c(6, 5);
  RECT r{1, 1, 5, 4};
  FrameRect(c.dc(), &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  EXPECT_EQ(c.Picture(), Rows({"......", ".####.", ".#..#.", ".####.", "......"}));
  // Columns 1..4 and rows 1..3 are inverted: the black frame turns white and the two white pixels
  // inside it turn black.
  InvertRect(c.dc(), &r);
  EXPECT_EQ(c.Picture(), Rows({"......", "......", "..##..", "......", "......"}));
}

TEST(Rects, DrawFocusRectIsDottedAndUndoesItself) {
  Canvas c(6, 5);
  RECT r{0, 0, 6, 5};
  DrawFocusRect(c.dc(), &r);
  // Along the border the pixels with an even x + y are set: (5, 1) has sum 6 and is set, (5, 2)
  // has 7 and is not.
  EXPECT_EQ(c.Picture(), Rows({"#.#.#.", ".....#", "#.....", ".....#", "#.#.#."}));
  // The dots are drawn by XOR, so a second identical call restores the canvas.
  DrawFocusRect(c.dc(), &r);
  EXPECT_EQ(c.Count(kBlack), 0);
}

TEST(Rects, FillRectHonoursClipAndExclusiveEdges) {
  Canvas c(6, 4);
  IntersectClipRect(c.dc(), 2, 0, 6, 4);
  RECT r{0, 1, 4, 3};
  EXPECT_TRUE(FillRect(c.dc(), &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))));
  // The clip admits columns 2..5 and the rectangle covers 0..3, so only columns 2 and 3 are
  // painted. The clip is removed before the canvas is read back.
  SelectClipRgn(c.dc(), nullptr);
  EXPECT_EQ(c.Picture(), Rows({"......", "..##..", "..##..", "......"}));
}

TEST(Rop2, TruthTableOnColourChannels) {
  // Pen 0x0F0F0F over destination 0x00FF33, for every mix mode.
  struct Case {
    int mode;
    COLORREF expect;
  };
  // In blue, pen 0x0F meets destination 0x33, which covers all four pairings of pen and
  // destination bits; XOR gives 0x3C there.
  const COLORREF pen = RGB(0x0F, 0x0F, 0x0F), dst = RGB(0x00, 0xFF, 0x33);
  auto rgb = [](unsigned v) { return RGB(v, v >> 8, v >> 16); };
  // The operation runs on the packed value, and the mask drops the top byte, which ~ would fill
  // with ones. Function pointers suffice because the lambdas in the table capture nothing.
  auto op = [&](unsigned (*f)(unsigned, unsigned)) { return rgb(f(pen, dst) & 0xFFFFFF); };
  const Case cases[] = {
      {R2_BLACK, kBlack},
      {R2_WHITE, kWhite},
      {R2_NOP, dst},
      {R2_NOT, op([](unsigned, unsigned d) { return ~d; })},
      {R2_COPYPEN, pen},
      {R2_NOTCOPYPEN, op([](unsigned p, unsigned) { return ~p; })},
      {R2_XORPEN, op([](unsigned p, unsigned d) { return p ^ d; })},
      {R2_NOTXORPEN, op([](unsigned p, unsigned d) { return ~(p ^ d); })},
      {R2_MASKPEN, op([](unsigned p, unsigned d) { return p & d; })},
      {R2_MERGEPEN, op([](unsigned p, unsigned d) { return p | d; })},
      {R2_MASKPENNOT, op([](unsigned p, unsigned d) { return p & ~d; })},
      {R2_MERGENOTPEN, op([](unsigned p, unsigned d) { return ~p | d; })},
  };
  for (const Case& k : cases) {
    Canvas c(3, 1, dst);
    HPEN p = CreatePen(PS_SOLID, 1, pen);
    SelectObject(c.dc(), p);
    SetROP2(c.dc(), k.mode);
    MoveTo(c.dc(), 0, 0);
    LineTo(c.dc(), 2, 0);
    EXPECT_EQ(GetPixel(c.dc(), 1, 0), k.expect) << k.mode;
    // Pixel 2 is the end point, so it keeps the destination colour in every mode.
    EXPECT_EQ(GetPixel(c.dc(), 2, 0), dst) << k.mode;
    SelectObject(c.dc(), GetStockObject(BLACK_PEN));
    DeleteObject(p);
  }
}

}  // namespace

namespace {

TEST(Limits, HugeFiguresAreClippedNotWalked) {
  // Far outside the 16-bit coordinate range: drawn as far as they show,
  // without walking or allocating the whole figure.
  Canvas c(8, 8);
  MoveTo(c.dc(), 2, -2000000000);
  // The line is 4,000,000,000 units long, more than a signed 32-bit integer holds, so the distance
  // needs wider arithmetic.
  LineTo(c.dc(), 2, 2000000000);
  EXPECT_EQ(GetPixel(c.dc(), 2, 5), RGB(0, 0, 0));
  POINT huge[3] = {{-2000000000, -2000000000}, {2000000000, 0}, {0, 2000000000}};
  SelectObject(c.dc(), GetStockObject(BLACK_BRUSH));
  // The triangle contains the whole canvas, so the black brush covers all of it.
  Polygon(c.dc(), huge, 3);
  HRGN region = CreatePolygonRgn(huge, 3, ALTERNATE);
  EXPECT_TRUE(PtInRegion(region, 4, 4));
  DeleteObject(region);
  RECT focus{-1000000, -1000000, 1000000, 1000000};
  // All four edges lie outside the canvas, so no dot lands on it.
  DrawFocusRect(c.dc(), &focus);
  Canvas source(2, 2);
  EXPECT_TRUE(StretchBlt(c.dc(), 0, 0, 1000000, 1000000, source.dc(), 0, 0, 2, 2, SRCCOPY));
  // The polygon had made this pixel black, so white can only come from the stretched white source.
  EXPECT_EQ(GetPixel(c.dc(), 7, 7), RGB(255, 255, 255));
  SelectObject(c.dc(), GetStockObject(WHITE_BRUSH));
}

}  // namespace

namespace {

TEST(Lines, DottedPenLeavesGapsInTheBackgroundColour) {
  Canvas c(12, 2, RGB(0, 255, 0));
  HPEN dots = CreatePen(PS_DOT, 1, RGB(0, 0, 0));
  SelectObject(c.dc(), dots);
  // In the default opaque mode the gaps are painted in this colour. The pattern is three pixels of
  // pen and three of gap, repeating every six.
  SetBkColor(c.dc(), RGB(255, 255, 255));
  MoveTo(c.dc(), 0, 0);
  LineTo(c.dc(), 12, 0);
  // In transparent mode the gaps are skipped and the green canvas shows. The pattern starts afresh
  // with this line, so both rows begin with three black pixels.
  SetBkMode(c.dc(), TRANSPARENT);
  MoveTo(c.dc(), 0, 1);
  LineTo(c.dc(), 12, 1);
  std::map<COLORREF, char> legend{
      {RGB(0, 0, 0), '#'}, {RGB(255, 255, 255), '.'}, {RGB(0, 255, 0), 'g'}};
  EXPECT_EQ(c.Picture(legend), Rows({"###...###...", "###ggg###ggg"}));
  SelectObject(c.dc(), GetStockObject(BLACK_PEN));
  DeleteObject(dots);
}

}  // namespace
