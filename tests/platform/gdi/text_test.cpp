/*
 * Draws text through the GDI calls onto small canvases and reads the pixels back, so that measured
 * sizes can be compared with what is drawn. Most drawing tests select a font, measure, draw, then
 * reduce the canvas to a bounding box of non-white pixels or to a character picture. The layout
 * tests compare the rectangles and extents that tab expansion and DrawText report with plain text
 * extents. A font has to be deselected before it is deleted, which is why the tests put another
 * font back first. The enumeration test needs no canvas and collects results through the
 * callback's data argument.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "canvas.h"

namespace {

const COLORREF kWhite = RGB(255, 255, 255);

// Bounding box of drawn pixels, half-open: left and top are the first inked column and row, right
// and bottom lie one past the last. The start values are inverted so that the first pixel replaces
// them through min and max. A single pixel at (3, 4) gives 3, 4, 4, 5. After any pixel right is at
// least 1, so a negative right means that nothing was found.
struct Ink {
  int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
  bool Empty() const { return right < 0; }
};

// Scans the w by h area from the canvas origin, so ink beyond w or h goes unnoticed. Whatever is
// not exactly white counts, including faint edge pixels of smoothed glyphs and a coloured
// background fill.
Ink InkBox(const Canvas& c, int w, int h) {
  Ink ink;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      if (GetPixel(c.dc(), x, y) == kWhite) continue;
      ink.left = std::min(ink.left, x);
      ink.top = std::min(ink.top, y);
      ink.right = std::max(ink.right, x + 1);
      ink.bottom = std::max(ink.bottom, y + 1);
    }
  }
  return ink;
}

// The caller owns the returned font and must delete it once no device context has it selected.
// Width 0 leaves the character width to the font mapper, so height alone sets the size.
HFONT Font(int height, const char* face, int weight = FW_NORMAL, bool italic = false,
           bool underline = false) {
  return CreateFont(height, 0, 0, 0, weight, italic, underline, 0, ANSI_CHARSET, 0, 0, 0, 0, face);
}

TEST(Text, ExtentHoldsTheInkAndMatchesTheMetrics) {
  Canvas c(200, 40);
  HFONT font = Font(-16, "Arial");
  HGDIOBJ old = SelectObject(c.dc(), font);
  const char* text = "Hello, Wg 12:45";
  SIZE size;
  ASSERT_TRUE(GetTextExtentPoint(c.dc(), text, static_cast<int>(std::strlen(text)), &size));
  TEXTMETRIC tm;
  ASSERT_TRUE(GetTextMetrics(c.dc(), &tm));
  EXPECT_EQ(size.cy, tm.tmHeight);
  EXPECT_EQ(tm.tmHeight, tm.tmAscent + tm.tmDescent);
  // The one-value form packs the width into the low word and the height into the high word. It
  // gets -1 as length here and must still agree with the call that passed strlen, so -1 has to
  // mean "up to the terminator".
  EXPECT_EQ(GetTextExtent(c.dc(), text, -1), static_cast<DWORD>(MAKELONG(size.cx, size.cy)));
  // With an opaque background the whole cell would be painted; transparent mode leaves just the
  // glyph pixels for InkBox to measure.
  SetBkMode(c.dc(), TRANSPARENT);
  TextOut(c.dc(), 10, 5, text, -1);
  Ink ink = InkBox(c, 200, 40);
  ASSERT_FALSE(ink.Empty());
  EXPECT_GE(ink.left, 10);
  EXPECT_LE(ink.right, 10 + size.cx);
  EXPECT_GE(ink.right, 10 + size.cx - 3);  // the last glyph ends near the advance
  EXPECT_GE(ink.top, 5);
  EXPECT_LE(ink.bottom, 5 + size.cy);
  SelectObject(c.dc(), old);
  DeleteObject(font);
}

// The sign of the height picks what it measures. With 20 the whole cell, tmHeight, is 20 pixels.
// With -20 the cell less its internal leading is 20, so the cell itself comes out taller by that
// leading.
TEST(Text, NegativeHeightIsCharacterHeightPositiveIsCell) {
  Canvas c(4, 4);
  HFONT cell = Font(20, "Arial"), character = Font(-20, "Arial");
  TEXTMETRIC a, b;
  SelectObject(c.dc(), cell);
  GetTextMetrics(c.dc(), &a);
  SelectObject(c.dc(), character);
  GetTextMetrics(c.dc(), &b);
  EXPECT_EQ(a.tmHeight, 20);
  EXPECT_EQ(b.tmHeight - b.tmInternalLeading, 20);
  EXPECT_GT(b.tmHeight, a.tmHeight);
  // Moves the context off both fonts, since GDI does not properly delete a font that is still
  // selected.
  SelectObject(c.dc(), GetStockObject(SYSTEM_FONT));
  DeleteObject(cell);
  DeleteObject(character);
}

TEST(Text, BoldItalicAndUnderlineChangeWhatIsDrawn) {
  // Takes over the font it is given and deletes it, so each call needs a fresh one. Each picture
  // comes from its own canvas, which keeps earlier drawing out of the comparison.
  auto render = [](HFONT font) {
    Canvas c(120, 30);
    SelectObject(c.dc(), font);
    SetBkMode(c.dc(), TRANSPARENT);
    TextOut(c.dc(), 2, 2, "Mill", 4);
    // White maps to '.'; the count below takes '?' as ink, so it relies on Picture giving that
    // character to colours that are not in the map.
    std::string picture = c.Picture({{kWhite, '.'}});
    SelectObject(c.dc(), GetStockObject(SYSTEM_FONT));
    DeleteObject(font);
    return picture;
  };
  std::string regular = render(Font(-16, "Arial"));
  std::string bold = render(Font(-16, "Arial", FW_BOLD));
  std::string italic = render(Font(-16, "Arial", FW_NORMAL, true));
  std::string underlined = render(Font(-16, "Arial", FW_NORMAL, false, true));
  EXPECT_NE(regular, bold);
  EXPECT_NE(regular, italic);
  EXPECT_NE(bold, italic);
  // An underline adds pixels to the same glyphs, so more ink is a stronger check than a mere
  // difference.
  EXPECT_GT(std::count(underlined.begin(), underlined.end(), '?'),
            std::count(regular.begin(), regular.end(), '?'));
  // The same request draws the same pixels again (from the glyph cache).
  EXPECT_EQ(regular, render(Font(-16, "Arial")));
}

TEST(Text, FacesMatchMetricCompatibleFonts) {
  Canvas c(4, 4);
  char face[LF_FACESIZE];
  for (const char* name : {"Arial", "MS Sans Serif", "System"}) {
    HFONT font = Font(-12, name);
    SelectObject(c.dc(), font);
    TEXTMETRIC tm;
    ASSERT_TRUE(GetTextMetrics(c.dc(), &tm)) << name;
    EXPECT_GT(tm.tmAveCharWidth, 3) << name;
    EXPECT_GE(tm.tmMaxCharWidth, tm.tmAveCharWidth) << name;
    EXPECT_TRUE(tm.tmPitchAndFamily & TMPF_TRUETYPE) << name;
    GetTextFace(c.dc(), sizeof face, face);
    // The face reported must be the name that was asked for, even where another font supplies the
    // glyphs.
    EXPECT_STREQ(face, name);
    SelectObject(c.dc(), GetStockObject(SYSTEM_FONT));
    DeleteObject(font);
  }
  // Arial's advance widths: "i" is narrow, "W" is wide, as in the original.
  HFONT arial = Font(-100, "Arial");
  SelectObject(c.dc(), arial);
  SIZE i, w;
  GetTextExtentPoint(c.dc(), "i", 1, &i);
  GetTextExtentPoint(c.dc(), "W", 1, &w);
  // At a character height of 100 pixels, advances read as hundredths of the em: Arial's "i" is
  // about 0.222 em wide and rounds to 22, its "W" about 0.944 em and rounds to 94.
  EXPECT_EQ(i.cx, 22);
  EXPECT_EQ(w.cx, 94);
  SelectObject(c.dc(), GetStockObject(SYSTEM_FONT));
  DeleteObject(arial);
}

TEST(Text, EscapementTurnsAndWidthNarrows) {
  // Draws on a fresh canvas with the reference point at (x, y) and returns the ink box. It deletes
  // the font passed in, which lets the callers create it inside the argument list.
  auto ink = [](HFONT font, int x, int y) {
    Canvas c(120, 120);
    SelectObject(c.dc(), font);
    SetBkMode(c.dc(), TRANSPARENT);
    TextOut(c.dc(), x, y, "Reminder", 8);
    Ink box = InkBox(c, 120, 120);
    SelectObject(c.dc(), GetStockObject(SYSTEM_FONT));
    DeleteObject(font);
    return box;
  };
  // This level run is the yardstick for the two below. Escapement and orientation are given in
  // tenths of a degree, so the 900 in the next call means 90 degrees. That run starts at y 110
  // because it needs the room above it.
  Ink flat = ink(CreateFont(-14, 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, 0, "Arial"), 5, 5);
  // 90 degrees: the text runs upwards from the reference point.
  Ink up = ink(CreateFont(-14, 0, 900, 900, 400, 0, 0, 0, 0, 0, 0, 0, 0, "Arial"), 5, 110);
  EXPECT_GT(flat.right - flat.left, flat.bottom - flat.top);
  EXPECT_GT(up.bottom - up.top, up.right - up.left);
  // The turned run is as tall as the level one is wide. Two pixels of slack allow for glyphs that
  // rasterise differently when rotated.
  EXPECT_NEAR(up.bottom - up.top, flat.right - flat.left, 2);
  EXPECT_LE(up.bottom, 110);
  // The width argument 3 asks for an average character width of three pixels, where 0 keeps the
  // natural proportions. The height is unchanged, so a smaller ink width comes from the narrowing.
  Ink narrow = ink(CreateFont(-14, 3, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, 0, "Arial"), 5, 5);
  EXPECT_LT(narrow.right - narrow.left, flat.right - flat.left);
}

TEST(Text, AlignmentMovesTheReferencePoint) {
  Canvas c(100, 40);
  SetBkMode(c.dc(), TRANSPARENT);
  SIZE size;
  GetTextExtentPoint(c.dc(), "100%", 4, &size);
  SetTextAlign(c.dc(), TA_CENTER | TA_TOP);
  TextOut(c.dc(), 50, 2, "100%", 4);
  Ink ink = InkBox(c, 100, 40);
  // The half width is rounded down before it is subtracted. An extent of 29 would start the run at
  // 50 - 14 = 36 and end it at 36 + 29 = 65; the ink must stay within those bounds.
  EXPECT_GE(ink.left, 50 - size.cx / 2);
  EXPECT_LE(ink.right, 50 - size.cx / 2 + size.cx);
  EXPECT_NEAR((ink.left + ink.right) / 2.0, 50, 2.5);
  // InkBox cannot tell two drawings apart, so the centred text has to go before the next one is
  // measured.
  c.Clear(kWhite);
  TEXTMETRIC tm;
  GetTextMetrics(c.dc(), &tm);
  SetTextAlign(c.dc(), TA_LEFT | TA_BASELINE);
  TextOut(c.dc(), 2, 30, "H", 1);
  ink = InkBox(c, 100, 40);
  // Because bottom is one past the last row, 30 means that the lowest inked row is 29, just above
  // the baseline coordinate.
  EXPECT_EQ(ink.bottom, 30);  // "H" stands on the baseline
  EXPECT_LT(ink.top, 30 - tm.tmAscent / 2);
}

// A run clipped to a narrow column draws in it exactly what the whole run
// draws there, wherever the column falls: left of the reference point
// (italic overhang), over the glyphs, past the end. Runs that cannot reach
// the clip are left out early, so the test walks the column across.
TEST(Text, ARunClippedToAnyColumnDrawsWhatTheWholeRunDrawsThere) {
  // The first run is bold italic with letters that lean or hang outside their cells; the second is
  // underlined, so its ink also includes a line that belongs to no glyph.
  const struct {
    const char* text;
    int weight;
    bool italic, underline;
  } runs[] = {{"fjW 12 pm", FW_BOLD, true, false}, {"Ay_", FW_NORMAL, false, true}};
  for (const auto& run : runs) {
    HFONT font = Font(-20, "Times New Roman", run.weight, run.italic, run.underline);
    // Both canvases go through the same drawing code, so the clip region is the one difference
    // between them. The old font goes back each time because the font outlives many canvases and
    // is deleted after the last.
    auto draw = [&](Canvas& c) {
      HGDIOBJ old = SelectObject(c.dc(), font);
      SetBkMode(c.dc(), TRANSPARENT);
      TextOut(c.dc(), 20, 8, run.text, static_cast<int>(std::strlen(run.text)));
      SelectObject(c.dc(), old);
    };
    Canvas whole(160, 40);
    draw(whole);
    // Columns are three pixels wide and do not overlap. As 160 is no multiple of 3, the last one
    // starts at 159 and also compares x 160 and 161, past the right edge of both canvases.
    for (int left = 0; left < 160; left += 3) {
      Canvas column(160, 40);
      HRGN clip = CreateRectRgn(left, 0, left + 3, 40);
      SelectClipRgn(column.dc(), clip);
      // SelectClipRgn works on a copy of the region, so the handle can be deleted before anything
      // is drawn.
      DeleteObject(clip);
      draw(column);
      for (int y = 0; y < 40; ++y)
        for (int x = left; x < left + 3; ++x)
          ASSERT_EQ(GetPixel(column.dc(), x, y), GetPixel(whole.dc(), x, y))
              << run.text << " column " << left << " at " << x << "," << y;
    }
    DeleteObject(font);
  }
}

// No background mode is set, so the default opaque one applies. The cell is half-open from (3, 4):
// its last pixel at cx - 1, cy - 1 is blue, and the ones at cx and cy stay white.
TEST(Text, OpaqueBackgroundFillsTheCell) {
  Canvas c(60, 30);
  SetBkColor(c.dc(), RGB(0, 0, 255));
  SIZE size;
  GetTextExtentPoint(c.dc(), "ab", 2, &size);
  TextOut(c.dc(), 3, 4, "ab", 2);
  EXPECT_EQ(GetPixel(c.dc(), 3, 4), RGB(0, 0, 255));
  EXPECT_EQ(GetPixel(c.dc(), 3 + size.cx - 1, 4 + size.cy - 1), RGB(0, 0, 255));
  EXPECT_EQ(GetPixel(c.dc(), 3 + size.cx, 4), kWhite);
  EXPECT_EQ(GetPixel(c.dc(), 3, 4 + size.cy), kWhite);
}

TEST(Text, ExtTextOutClipsAndFillsItsRectangle) {
  Canvas c(60, 30);
  RECT r{5, 5, 15, 25};
  SetBkColor(c.dc(), RGB(0, 255, 0));
  // The text starts at x 0, left of the rectangle, and runs across it, so clipping is tested on
  // both sides. InkBox counts the green fill too: exact edges of 5 and 15 show that the fill
  // reaches them and no glyph passes them.
  ExtTextOut(c.dc(), 0, 5, ETO_OPAQUE | ETO_CLIPPED, &r, "WWWWWW", 6, nullptr);
  Ink ink = InkBox(c, 60, 30);
  EXPECT_EQ(ink.left, 5);
  EXPECT_EQ(ink.right, 15);
  EXPECT_EQ(GetPixel(c.dc(), 14, 24), RGB(0, 255, 0));
}

TEST(Text, MonochromeTargetsGetSolidText) {
  Canvas c(40, 20, kWhite, true);
  SetBkMode(c.dc(), TRANSPARENT);
  TextOut(c.dc(), 1, 1, "Ab", 2);
  std::string picture = c.Picture();
  // Smoothed edges would bring in colours between black and white, which would show up as '?'. The
  // '#' check keeps an empty canvas from passing.
  EXPECT_EQ(picture.find('?'), std::string::npos);
  EXPECT_NE(picture.find('#'), std::string::npos);
}

TEST(Text, CharWidthsAndTabStops) {
  Canvas c(200, 20);
  int widths[3];
  ASSERT_TRUE(GetCharWidth(c.dc(), 'a', 'c', widths));
  SIZE abc;
  GetTextExtentPoint(c.dc(), "abc", 3, &abc);
  EXPECT_EQ(widths[0] + widths[1] + widths[2], abc.cx);
  const int stops[2] = {40, 90};
  // The "a" ends before 40, so the tab jumps there and "b" adds its own width. In the next case
  // the second tab starts exactly at 40 and must go on to 90.
  EXPECT_EQ(LOWORD(GetTabbedTextExtent(c.dc(), "a\tb", 3, 2, stops)), 40 + widths[1]);
  EXPECT_EQ(LOWORD(GetTabbedTextExtent(c.dc(), "a\t\tc", 4, 2, stops)), 90 + widths[2]);
  const int every = 25;
  // A single stop repeats at its own interval, so the first tab lands on 25.
  EXPECT_EQ(LOWORD(GetTabbedTextExtent(c.dc(), "a\tb", 3, 1, &every)), 25 + widths[1]);
  // Drawn: the piece after the tab starts at its stop.
  SetBkMode(c.dc(), TRANSPARENT);
  // Stops count from the last argument, the tab origin: 10 + 40 puts the "W" at 50. The two pixels
  // allowed below cover the gap before its ink.
  TabbedTextOut(c.dc(), 10, 2, "\tW", 2, 2, stops, 10);
  Ink ink = InkBox(c, 200, 20);
  EXPECT_GE(ink.left, 50);
  EXPECT_LE(ink.left, 52);
}

TEST(DrawText, CalcRectMeasuresLinesAndWordBreaks) {
  Canvas c(4, 4);
  TEXTMETRIC tm;
  GetTextMetrics(c.dc(), &tm);
  SIZE alpha, gamma, two;
  GetTextExtentPoint(c.dc(), "alpha", 5, &alpha);
  GetTextExtentPoint(c.dc(), "gamma", 5, &gamma);
  GetTextExtentPoint(c.dc(), "alpha beta", 10, &two);
  // Room for "alpha" but not for "alpha beta": three lines, as wide as the
  // widest word, which may stick out of the rectangle.
  RECT r{0, 0, two.cx - 1, 0};
  // DT_CALCRECT draws nothing and writes the measured size into the rectangle, so each case below
  // starts with a new one.
  int h = DrawText(c.dc(), "alpha beta gamma", -1, &r, DT_WORDBREAK | DT_CALCRECT);
  EXPECT_EQ(h, 3 * tm.tmHeight);
  EXPECT_EQ(r.bottom, 3 * tm.tmHeight);
  EXPECT_EQ(r.right, std::max(alpha.cx, gamma.cx));
  RECT one{0, 0, 1000, 0};
  // A newline breaks the line even without DT_WORDBREAK; DT_SINGLELINE in the next case makes the
  // same text one line high.
  EXPECT_EQ(DrawText(c.dc(), "a\nb", -1, &one, DT_CALCRECT), 2 * tm.tmHeight);
  RECT single{0, 0, 1000, 0};
  EXPECT_EQ(DrawText(c.dc(), "a\nb", -1, &single, DT_CALCRECT | DT_SINGLELINE), tm.tmHeight);
  // The & of a mnemonic takes no room; && is one &.
  SIZE plain, amp;
  GetTextExtentPoint(c.dc(), "Exit", 4, &plain);
  GetTextExtentPoint(c.dc(), "&", 1, &amp);
  RECT m{0, 0, 1000, 0};
  DrawText(c.dc(), "E&xit", -1, &m, DT_CALCRECT | DT_SINGLELINE);
  EXPECT_EQ(m.right, plain.cx);
  RECT n{0, 0, 1000, 0};
  // DT_NOPREFIX turns off mnemonic handling, so the & is measured like any other character.
  DrawText(c.dc(), "E&xit", -1, &n, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
  EXPECT_EQ(n.right, plain.cx + amp.cx);
  RECT d{0, 0, 1000, 0};
  DrawText(c.dc(), "a&&b", -1, &d, DT_CALCRECT | DT_SINGLELINE);
  SIZE ab;
  GetTextExtentPoint(c.dc(), "a&b", 3, &ab);
  EXPECT_EQ(d.right, ab.cx);
}

TEST(DrawText, CentresAndUnderlinesTheMnemonic) {
  Canvas c(100, 30);
  SetBkMode(c.dc(), TRANSPARENT);
  RECT r{0, 0, 100, 30};
  DrawText(c.dc(), "&Help", -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  Ink ink = InkBox(c, 100, 30);
  EXPECT_NEAR((ink.left + ink.right) / 2.0, 50, 3);
  EXPECT_NEAR((ink.top + ink.bottom) / 2.0, 15, 4);
  // The underline under "H" adds ink that the same text without the
  // mnemonic does not have.
  Canvas bare(100, 30);
  SetBkMode(bare.dc(), TRANSPARENT);
  // Same rectangle and flags, so "Help" should land in the same place and the underline is what
  // differs. The counts compared are non-white pixels out of 3000.
  DrawText(bare.dc(), "Help", -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  EXPECT_GT(100 * 30 - c.Count(kWhite), 100 * 30 - bare.Count(kWhite));
}

TEST(Fonts, EnumerationListsFamiliesAndStyles) {
  std::vector<std::string> families;
  EnumFontFamilies(
      nullptr, nullptr,
      [](const LOGFONT* lf, const TEXTMETRIC* tm, int type, LPARAM data) -> int {
        EXPECT_EQ(type, TRUETYPE_FONTTYPE);
        EXPECT_GT(tm->tmHeight, 0);
        reinterpret_cast<std::vector<std::string>*>(data)->push_back(lf->lfFaceName);
        return 1;
      },
      reinterpret_cast<LPARAM>(&families));
  EXPECT_NE(std::find(families.begin(), families.end(), "Liberation Sans"), families.end());
  // With no family name given, a family is reported once, however many styles it has; naming the
  // family lists its styles instead.
  EXPECT_EQ(std::count(families.begin(), families.end(), "Liberation Sans"), 1);
  int styles = 0;
  EnumFontFamilies(
      nullptr, "Liberation Sans",
      [](const LOGFONT*, const TEXTMETRIC*, int, LPARAM data) -> int {
        ++*reinterpret_cast<int*>(data);
        return 1;
      },
      reinterpret_cast<LPARAM>(&styles));
  EXPECT_EQ(styles, 4);  // regular, italic, bold, bold italic
  int calls = 0;
  EnumFontFamilies(
      nullptr, nullptr,
      [](const LOGFONT*, const TEXTMETRIC*, int, LPARAM data) -> int {
        ++*reinterpret_cast<int*>(data);
        return 0;  // stop at once
      },
      reinterpret_cast<LPARAM>(&calls));
  EXPECT_EQ(calls, 1);
}

}  // namespace
