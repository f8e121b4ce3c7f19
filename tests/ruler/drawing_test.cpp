// The drawing objects: recoloured bitmaps, the system colour change, the
// class brush swap and what shut-down releases.
#include "data/reminders.h"
#include "data/settings.h"
#include "ruler/drawing.h"
#include "ruler/startup.h"
#include "ruler/state.h"
#include "ruler_fixture.h"
#include "test_bitmaps.h"

namespace {

// Starts the program with a tick bitmap of the test's own and reads bitmaps back pixel by pixel,
// so that the tests can compare colours at chosen places.
class DrawingTest : public RulerTest {
 protected:
  void SetUp() override {
    RulerTest::SetUp();
    CreateHelpFile();
    // TICK with a yellow counter that no seed reaches.
    tickOverride = MakeBmp4({
        "...........",
        "...........",
        "........RRR",
        "........R.R",
        "........RRR",
        "...........",
        "......R....",
        "..R..RR....",
        "..RRRR.....",
        "...RR......",
        "...........",
        "...........",
        "...........",
        "...........",
    });
    // Comes after tickOverride is set, since the tests expect tickBitmap to be made from it.
    ASSERT_TRUE(Start());
  }

  // The pixels of a bitmap, read through a memory context.
  static std::vector<COLORREF> Pixels(HBITMAP bitmap, int* width, int* height) {
    // Stays zero when the handle is no bitmap, which leads to an empty list of pixels.
    BITMAP info{};
    GetObject(bitmap, sizeof info, &info);
    *width = info.bmWidth;
    *height = info.bmHeight;
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    std::vector<COLORREF> out;
    for (int y = 0; y < info.bmHeight; ++y)
      for (int x = 0; x < info.bmWidth; ++x) out.push_back(GetPixel(dc, x, y));
    // A bitmap can be selected into one device context at a time, so it is taken out again for the
    // program's own use and before the context is deleted.
    SelectObject(dc, old);
    DeleteDC(dc);
    return out;
  }

  // Pixels are stored row by row: (9, 3) in the tick, 11 wide, is index 3 * 11 + 9 = 42. C++17
  // runs Pixels() before it computes the index, so w is already set; at() throws for an index past
  // the end.
  static COLORREF At(HBITMAP bitmap, int x, int y) {
    int w = 0, h = 0;
    return Pixels(bitmap, &w, &h).at(static_cast<size_t>(y * w + x));
  }

  static int Count(HBITMAP bitmap, COLORREF colour) {
    int w = 0, h = 0;
    int n = 0;
    for (COLORREF c : Pixels(bitmap, &w, &h)) n += c == colour;
    return n;
  }
};

TEST_F(DrawingTest, BitmapsTakeTheButtonFaceAtTheirSeedsAndKeepUnconnectedYellow) {
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  // A missing bitmap would count 0 yellow pixels and pass those checks, so the handles are tested
  // first.
  ASSERT_NE(roundButtonsBitmap, nullptr);
  ASSERT_NE(cpButtonsBitmap, nullptr);
  ASSERT_NE(qzBitmap, nullptr);
  ASSERT_NE(tickBitmap, nullptr);
  EXPECT_EQ(At(roundButtonsBitmap, 0, 0), face);
  // Twelve seeds 16 pixels apart, from x = 7 to x = 183.
  for (int k = 0; k < 12; ++k) EXPECT_EQ(At(roundButtonsBitmap, 7 + 16 * k, 9), face) << k;
  EXPECT_EQ(Count(roundButtonsBitmap, TransparentYellow), 0);
  for (POINT p : {POINT{0, 0}, POINT{50, 11}, POINT{71, 11}, POINT{108, 11}})
    EXPECT_EQ(At(qzBitmap, p.x, p.y), face) << p.x << "," << p.y;
  EXPECT_EQ(Count(qzBitmap, TransparentYellow), 0);
  EXPECT_GT(Count(qzBitmap, RGB(0, 0, 255)), 100);  // the lettering stays
  // The tick: the surface around it is the face, the closed counter stays.
  EXPECT_EQ(At(tickBitmap, 0, 0), face);
  EXPECT_EQ(At(tickBitmap, 10, 13), face);
  // Red pixels from (8, 2) to (10, 4) ring this one, so a fill from outside cannot reach it.
  EXPECT_EQ(At(tickBitmap, 9, 3), TransparentYellow);
  EXPECT_EQ(Count(tickBitmap, TransparentYellow), 1);
  EXPECT_EQ(At(tickBitmap, 3, 8), RGB(255, 0, 0));
}

TEST_F(DrawingTest, SystemColourChangeRecoloursFromYellowAgain) {
  const COLORREF newFace = RGB(0x20, 0x60, 0xa0);
  const COLORREF newBorder = RGB(0x10, 0x90, 0x30);
  const int indexes[] = {COLOR_BTNFACE, COLOR_ACTIVEBORDER};
  const COLORREF values[] = {newFace, newBorder};
  HBITMAP oldButtons = roundButtonsBitmap;
  SetSysColors(2, indexes, values);
  // The colour change reaches the ruler as a message, which has to be handled before the new
  // objects can be checked.
  zt::headless::PumpUntilIdle();
  EXPECT_NE(roundButtonsBitmap, oldButtons);
  EXPECT_EQ(GetObjectType(oldButtons), 0u);  // the old copy is gone
  EXPECT_EQ(At(roundButtonsBitmap, 7, 9), newFace);
  EXPECT_EQ(At(qzBitmap, 50, 11), newFace);
  EXPECT_EQ(At(tickBitmap, 0, 0), newFace);
  EXPECT_EQ(At(tickBitmap, 9, 3), TransparentYellow);
  LOGBRUSH brush{};
  GetObject(buttonFaceBrush, sizeof brush, &brush);
  EXPECT_EQ(brush.lbColor, newFace);
  // The active frame is drawn with the new colour.
  SendMessage(rulerWindow, WM_ACTIVATE, WA_ACTIVE, 0);
  EXPECT_EQ(Pixel(0, 10), ScreenColour(newBorder));
}

TEST_F(DrawingTest, NewBorderBrushIsTheClassBrushBeforeTheOldOneGoes) {
  HBRUSH old = borderBrush;
  // The window class holds the same handle as borderBrush, so a new brush must be given to the
  // class too, or the background would be erased with a deleted one.
  ASSERT_EQ(GetClassLong(rulerWindow, GCW_HBRBACKGROUND), static_cast<LONG_PTR>(HandleValue(old)));
  colours[BorderColour] = RGB(0x12, 0x34, 0x56);
  UpdateColourObjects(TRUE, TRUE, TRUE);
  EXPECT_NE(borderBrush, old);
  EXPECT_EQ(GetClassLong(rulerWindow, GCW_HBRBACKGROUND),
            static_cast<LONG_PTR>(HandleValue(borderBrush)));
  EXPECT_EQ(GetObjectType(old), 0u);
  // TRUE asks for the background to be erased, which is where the class brush paints.
  InvalidateRect(rulerWindow, nullptr, TRUE);
  zt::headless::PumpUntilIdle();
  // Pixel() gives red in the high byte, whereas RGB(0x12, 0x34, 0x56) is 0x563412 as a COLORREF.
  EXPECT_EQ(Pixel(2, 1), 0x123456u);
}

TEST_F(DrawingTest, ShutDownReleasesEverythingButTheClassBrushAndUnregisters) {
  // Copied before shut-down, so the check does not depend on what the globals hold afterwards.
  const HGDIOBJ released[] = {
      rulerForegroundBrush, rulerBackgroundBrush, symbolBrush,    symbolOutlineBrush,
      divisionsPen,         todayBrush,           weekendBrush,   rulerFont,
      dateTimeFont,         buttonFaceBrush,      activeFramePen, shadowPen,
      roundButtonsBitmap,   cpButtonsBitmap,      qzBitmap,       tickBitmap};
  HBRUSH border = borderBrush;
  EXPECT_TRUE(Ctl3dEnabled());
  SendMessage(rulerWindow, WM_CLOSE, 0, 0);
  EndProgram();
  started_ = false;
  EXPECT_FALSE(Ctl3dEnabled());
  for (HGDIOBJ object : released) EXPECT_EQ(GetObjectType(object), 0u);
  // The class still refers to this brush as its background, so shut-down must leave it alive.
  EXPECT_EQ(GetObjectType(border), static_cast<DWORD>(OBJ_BRUSH));
}

}  // namespace
