/*
 * Checks block transfers by reading back exact pixels from small memory bitmaps. Tests draw into a
 * Canvas through its DC, call BitBlt, StretchBlt or PatBlt, and compare single pixels or a
 * character picture. They cover raster operations, conversion between colour and monochrome,
 * overlap, clipping to the source, mirroring and brushes. Brushes, text colours and background
 * colours are DC state, so they are set before the call that uses them.
 */
#include <gtest/gtest.h>

#include "canvas.h"

namespace {

const COLORREF kWhite = RGB(255, 255, 255), kBlack = RGB(0, 0, 0);

unsigned Bits(COLORREF c) {
  return c & 0xFFFFFF;
}

TEST(BitBlt, RasterOperationsAsTruthTables) {
  // Every input combination of pattern, source and destination bits is in
  // these channel values: bit i of each byte differs.
  const COLORREF pat = RGB(0xF0, 0xF0, 0x0F), src = RGB(0xCC, 0x33, 0xCC),
                 dst = RGB(0xAA, 0x55, 0xAA);
  // The expected functions combine 24 bits at once: SRCAND of source 0xCC33CC and destination
  // 0xAA55AA gives 0x881188.
  struct Case {
    DWORD rop;
    unsigned (*expect)(unsigned p, unsigned s, unsigned d);
  };
  const Case cases[] = {
      {SRCCOPY, [](unsigned, unsigned s, unsigned) { return s; }},
      {SRCAND, [](unsigned, unsigned s, unsigned d) { return s & d; }},
      {SRCPAINT, [](unsigned, unsigned s, unsigned d) { return s | d; }},
      {SRCINVERT, [](unsigned, unsigned s, unsigned d) { return s ^ d; }},
      {SRCERASE, [](unsigned, unsigned s, unsigned d) { return s & ~d; }},
      {NOTSRCCOPY, [](unsigned, unsigned s, unsigned) { return ~s; }},
      {MERGECOPY, [](unsigned p, unsigned s, unsigned) { return p & s; }},
      {MERGEPAINT, [](unsigned, unsigned s, unsigned d) { return ~s | d; }},
      {PATCOPY, [](unsigned p, unsigned, unsigned) { return p; }},
      {PATINVERT, [](unsigned p, unsigned, unsigned d) { return p ^ d; }},
      {DSTINVERT, [](unsigned, unsigned, unsigned d) { return ~d; }},
      {BLACKNESS, [](unsigned, unsigned, unsigned) { return 0u; }},
      {WHITENESS, [](unsigned, unsigned, unsigned) { return 0xFFFFFFu; }},
  };
  for (const Case& k : cases) {
    // New canvases for each operation keep one result from becoming the next one's input.
    Canvas source(2, 2, src), dest(2, 2, dst);
    HBRUSH brush = CreateSolidBrush(pat);
    SelectObject(dest.dc(), brush);
    EXPECT_TRUE(BitBlt(dest.dc(), 0, 0, 1, 1, source.dc(), 0, 0, k.rop)) << std::hex << k.rop;
    // The mask drops the top byte, which ~ sets in the expected value.
    EXPECT_EQ(Bits(GetPixel(dest.dc(), 0, 0)), k.expect(Bits(pat), Bits(src), Bits(dst)) & 0xFFFFFF)
        << std::hex << k.rop;
    EXPECT_EQ(GetPixel(dest.dc(), 1, 1), dst) << "outside the blit";
    // The brush leaves the DC before it is deleted.
    SelectObject(dest.dc(), GetStockObject(WHITE_BRUSH));
    DeleteObject(brush);
  }
}

TEST(BitBlt, MonochromeSourceTakesTextAndBackgroundColours) {
  // The installer's title: white bits become the background colour
  // (yellow), black bits the text colour (navy), through MERGECOPY with the
  // default white brush.
  const BYTE bits[] = {0xA0, 0x00, 0x50, 0x00};  // rows 1010 and 0101
  HBITMAP picture = CreateBitmap(4, 2, 1, 1, bits);
  HDC memory = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(memory, picture);
  Canvas screen(4, 2);
  SetTextColor(screen.dc(), RGB(0, 0, 128));
  SetBkColor(screen.dc(), RGB(255, 255, 0));
  // MERGECOPY is pattern AND source; a white pattern leaves the converted source colours
  // unchanged.
  EXPECT_TRUE(BitBlt(screen.dc(), 0, 0, 4, 2, memory, 0, 0, MERGECOPY));
  std::map<COLORREF, char> legend{{RGB(255, 255, 0), 'y'}, {RGB(0, 0, 128), 'n'}};
  EXPECT_EQ(screen.Picture(legend), Rows({"ynyn", "nyny"}));
  SelectObject(memory, old);
  DeleteDC(memory);
  DeleteObject(picture);
}

TEST(BitBlt, ColourToMonochromeByTheSourceBackground) {
  Canvas colour(3, 1, RGB(0, 128, 0));
  SetPixel(colour.dc(), 1, 0, RGB(255, 0, 0));
  // Source pixels equal to the source DC's background become white, others black. With red as
  // background, the middle pixel alone turns white, on a destination that starts black.
  SetBkColor(colour.dc(), RGB(255, 0, 0));
  Canvas mono(3, 1, kBlack, true);
  EXPECT_TRUE(BitBlt(mono.dc(), 0, 0, 3, 1, colour.dc(), 0, 0, SRCCOPY));
  EXPECT_EQ(mono.Picture(), "#.#\n");
}

TEST(BitBlt, DrawingIntoMonochromeUsesBlackAndWhite) {
  Canvas mono(2, 1, kWhite, true);
  // SetPixel returns the colour really stored, here one of the bitmap's two.
  EXPECT_EQ(SetPixel(mono.dc(), 0, 0, RGB(200, 200, 0)), kWhite);
  EXPECT_EQ(SetPixel(mono.dc(), 1, 0, RGB(0, 0, 200)), kBlack);
  EXPECT_EQ(GetNearestColor(mono.dc(), RGB(10, 10, 10)), kBlack);
}

TEST(BitBlt, OverlappingCopyWithinOneBitmap) {
  Canvas c(5, 1);
  for (int x = 0; x < 3; ++x) SetPixel(c.dc(), x, 0, RGB(x * 10, 0, 0));
  // Columns 0-2 go to 2-4 and share column 2. A plain left-to-right copy would overwrite column 2
  // with 0 before reading it, and column 4 would get 0 instead of 20.
  BitBlt(c.dc(), 2, 0, 3, 1, c.dc(), 0, 0, SRCCOPY);
  for (int x = 0; x < 3; ++x) EXPECT_EQ(GetPixel(c.dc(), x + 2, 0), RGB(x * 10, 0, 0)) << x;
}

TEST(BitBlt, SourceOutsideItsBitmapLeavesTheDestination) {
  Canvas source(2, 2, kBlack), dest(4, 1, RGB(0, 0, 255));
  // The source has two columns for the four asked for, so columns 2 and 3 stay blue.
  BitBlt(dest.dc(), 0, 0, 4, 1, source.dc(), 0, 0, SRCCOPY);
  std::map<COLORREF, char> legend{{kBlack, '#'}, {RGB(0, 0, 255), 'b'}};
  EXPECT_EQ(dest.Picture(legend), "##bb\n");
}

TEST(StretchBlt, DoublesAndMirrors) {
  Canvas source(2, 1);
  SetPixel(source.dc(), 0, 0, kBlack);
  Canvas dest(4, 2);
  EXPECT_TRUE(StretchBlt(dest.dc(), 0, 0, 4, 2, source.dc(), 0, 0, 2, 1, SRCCOPY));
  EXPECT_EQ(dest.Picture(), Rows({"##..", "##.."}));
  // A negative width runs left from x = 4 and mirrors the source. The height is 1, so the second
  // row keeps the earlier result.
  EXPECT_TRUE(StretchBlt(dest.dc(), 4, 0, -4, 1, source.dc(), 0, 0, 2, 1, SRCCOPY));
  EXPECT_EQ(dest.Picture(), Rows({"..##", "##.."}));
}

TEST(PatBlt, UsesTheSelectedBrushAndRefusesSourceOperations) {
  Canvas c(3, 1);
  SelectObject(c.dc(), GetStockObject(BLACK_BRUSH));
  EXPECT_TRUE(PatBlt(c.dc(), 1, 0, 2, 1, PATCOPY));
  EXPECT_EQ(c.Picture(), ".##\n");
  EXPECT_TRUE(PatBlt(c.dc(), 0, 0, 3, 1, DSTINVERT));
  EXPECT_EQ(c.Picture(), "#..\n");
  // PatBlt has no source bitmap, so an operation that needs one fails.
  EXPECT_FALSE(PatBlt(c.dc(), 0, 0, 3, 1, SRCCOPY));
}

}  // namespace
