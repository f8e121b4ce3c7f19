// What the ruler window draws, read back from the presented pixels.
#include "data/daynumber.h"
#include "data/reminders.h"
#include "data/settings.h"
#include "ruler/geometry.h"
#include "ruler/state.h"
#include "ruler_fixture.h"

namespace {

constexpr COLORREF kBackground = RGB(0x80, 0x80, 0xff);  // ruler background
constexpr COLORREF kForeground = RGB(0xff, 0xff, 0x00);  // elapsed part
constexpr COLORREF kBorder = RGB(0x40, 0xc0, 0x40);
constexpr COLORREF kSymbol = RGB(0xff, 0x00, 0x00);
constexpr COLORREF kDivisions = RGB(0x00, 0x00, 0x80);
constexpr COLORREF kDateText = RGB(0x00, 0x00, 0xff);

class PaintTest : public RulerTest {
 protected:
  void SetUp() override {
    RulerTest::SetUp();
    CreateHelpFile();
    WriteHostFile("ZT/ZENTRAVE.DAT", "");
  }

  // Distinct colours, the given extra lines, no text unless asked for.
  void Settings(const std::string& extra) const {
    WriteSettings(
        "LastVersionRun=1\nDisplayFirstTimeMsg=0\n"
        "Ruler background=00ff8080\nRuler foreground=0000ffff\nZentraver border=0040c040\n"
        "Reminder symbol=000000ff\nReminder symbol outline=00000000\n"
        "Ruler time divisions=00800000\nRuler text=00000000\nDate and time text=00ff0000\n" +
        extra);
  }

  void AddReminder(WORD date, int hour, int minute) {
    ReminderRecord& r = reminderTable[reminderCount++];
    r = ReminderRecord{};
    r.date = date;
    r.time = static_cast<WORD>(hour * 60 + minute);
  }

  void Repaint() {
    InvalidateRect(rulerWindow, nullptr, TRUE);
    zt::headless::PumpUntilIdle();
  }

  void SetClock(int hour, int minute) {
    zt::SetVirtualWallClock({1996, 3, 12, hour, minute, 0, 2});
    SendMessage(rulerWindow, WM_TIMER, MainTickTimer, 0);
    zt::headless::PumpUntilIdle();
  }

  static WORD Today() { return DayNumberFromDate(1996, 3, 12); }
};

// Default span 8 to 22 over the default strip, no text: the ruler runs from
// x = 4 to W - 4 with W = 1014, so RW = 1006.
TEST_F(PaintTest, HourLinesStandAtTheirPositions) {
  Settings("DateDisplay=0\nTimeDisplay=0\n");
  ASSERT_TRUE(Start());
  SavePng("hours.png");
  ASSERT_EQ(clientWidth, 1014);
  ASSERT_EQ(RulerWidth(), 1006);
  const uint32_t line = ScreenColour(kDivisions);
  for (int k = 1; k < 14; ++k) {
    const int x = 4 + MulDiv(1006, k, 14);
    EXPECT_EQ(Pixel(x, 6), line) << "hour " << 8 + k;
    EXPECT_EQ(Pixel(x, 17), line) << "hour " << 8 + k;
    EXPECT_NE(Pixel(x + 1, 6), line) << "hour " << 8 + k;
    EXPECT_NE(Pixel(x - 1, 6), line) << "hour " << 8 + k;
  }
  // The half-hour tick reaches half-way up, the quarter ticks a quarter.
  const int half = 4 + MulDiv(1006, 2 * 5 + 1, 28);     // 13:30
  const int quarter = 4 + MulDiv(1006, 4 * 5 + 1, 56);  // 13:15
  EXPECT_EQ(Pixel(half, 10), line);
  EXPECT_NE(Pixel(half, 9), line);
  EXPECT_EQ(Pixel(quarter, 14), line);
  EXPECT_NE(Pixel(quarter, 13), line);
  // The frame and the border colour around the ruler.
  EXPECT_EQ(Pixel(2, 1), ScreenColour(kBorder));
  EXPECT_EQ(Pixel(1012, 20), ScreenColour(kBorder));
}

struct FillCase {
  int hour, minute;
  int elapsedWidth;  // MulDiv(elapsed minutes, 1006, 840), at most 1006
};

TEST_F(PaintTest, ElapsedFillEndsAtTheCurrentTime) {
  Settings("DateDisplay=0\nTimeDisplay=0\n");
  ASSERT_TRUE(Start());
  const FillCase cases[] = {{7, 59, 0}, {10, 30, 180}, {12, 45, 341}, {23, 10, 1006}};
  for (const FillCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.hour << ":" << c.minute);
    SetClock(c.hour, c.minute);
    Repaint();
    EXPECT_EQ(elapsedWidth, c.elapsedWidth);
    const int y = 8;  // above the ticks; clear of the labels at these x
    if (c.elapsedWidth > 0) {
      EXPECT_EQ(Pixel(4 + c.elapsedWidth - 2, y), ScreenColour(kForeground));
    }
    if (c.elapsedWidth < 1006) {
      EXPECT_EQ(Pixel(4 + c.elapsedWidth + 1, y), ScreenColour(kBackground));
    }
  }
  // While the main dialog shows another day, nothing is filled.
  mainDialogWindow = rulerWindow;
  displayedDay = static_cast<WORD>(Today() + 1);
  Repaint();
  EXPECT_EQ(elapsedWidth, 0);
  EXPECT_EQ(CountPixels(ScreenColour(kForeground)), 0);
  mainDialogWindow = nullptr;
}

TEST_F(PaintTest, SymbolsStandAtTheirTimesOnTheDrawnDayOnly) {
  Settings("DateDisplay=0\nTimeDisplay=0\n");
  WriteHostFile("ZT/ZENTRAVE.DAT", "");
  ASSERT_TRUE(Start());
  AddReminder(Today(), 13, 20);
  AddReminder(Today(), 7, 59);      // before the span: not drawn
  AddReminder(Today() + 1, 15, 0);  // another day
  Repaint();
  SavePng("symbols.png");
  const int x = ReminderSymbolX(0);
  EXPECT_EQ(x, 4 + MulDiv(320, 1006, 840));
  // Apex at H div 3 = 7 in the outline colour, base at H - 1 = 21,
  // half-width H div 4 = 5.
  EXPECT_EQ(Pixel(x, 16), ScreenColour(kSymbol));
  EXPECT_EQ(Pixel(x, 6), ScreenColour(kBackground));
  auto outlined = [&](int y, int x0, int x1) {
    for (int px = x0; px <= x1; ++px)
      if (Pixel(px, y) == 0u) return true;
    return false;
  };
  EXPECT_TRUE(outlined(8, x - 1, x + 1));
  EXPECT_TRUE(outlined(19, x - 5, x - 3));
  EXPECT_TRUE(outlined(19, x + 3, x + 5));
  EXPECT_EQ(Pixel(x - 7, 19), ScreenColour(kBorder));
  EXPECT_EQ(Pixel(x + 7, 19), ScreenColour(kBorder));
  // Only that one symbol's inside is red.
  const int red = CountPixels(ScreenColour(kSymbol));
  EXPECT_GT(red, 10);
  EXPECT_LT(red, 60);
  reminderTable[0].flags = Flashing;
  blinkPhaseOn = FALSE;
  Repaint();
  EXPECT_EQ(CountPixels(ScreenColour(kSymbol)), 0);
}

TEST_F(PaintTest, DateTextTakesItsEndAndANarrowWindowShowsNoRuler) {
  Settings("DateDisplay=1\nTimeDisplay=1\nTimeAndDate=1004\n");
  ASSERT_TRUE(Start());
  SavePng("text-left.png");
  EXPECT_GT(leftMargin, 40);
  EXPECT_EQ(rightMargin, 4);
  EXPECT_EQ(textRect.right, leftMargin);
  int textPixels = 0;
  const auto& s = RulerSurface();
  for (int y = 0; y < s.height; ++y)
    for (int x = 0; x < s.width; ++x)
      if (Pixel(x, y) == ScreenColour(kDateText)) {
        ++textPixels;
        EXPECT_LT(x, leftMargin);
      }
  EXPECT_GT(textPixels, 20);
  // Narrowed until RW is below 40: the text only.
  sizingEnabled = TRUE;
  SetWindowPos(rulerWindow, nullptr, 0, 0, leftMargin + 4 + 39, 22, SWP_NOMOVE | SWP_NOZORDER);
  zt::headless::PumpUntilIdle();
  EXPECT_EQ(RulerWidth(), 39);
  EXPECT_EQ(CountPixels(ScreenColour(kBackground)), 0);
  EXPECT_EQ(CountPixels(ScreenColour(kForeground)), 0);
  EXPECT_GT(CountPixels(ScreenColour(kDateText)), 20);
}

TEST_F(PaintTest, ATallDateFontMakesTheWindowTaller) {
  // Height -30 pixels, else the default date font.
  Settings("Date and time font=e2ff000000000000bc02ff00000003020122Arial\n");
  ASSERT_TRUE(Start());
  SavePng("tall.png");
  const auto& s = RulerSurface();
  EXPECT_GT(s.rect.bottom - s.rect.top, 30);
  EXPECT_EQ(s.rect.left, 5);
  EXPECT_EQ(s.rect.top, kScreenHeight - 22);  // grown without being moved
  EXPECT_EQ(clientHeight, s.rect.bottom - s.rect.top);
}

TEST_F(PaintTest, FrameFollowsActivation) {
  Settings("DateDisplay=0\n");
  ASSERT_TRUE(Start());
  SendMessage(rulerWindow, WM_ACTIVATE, WA_INACTIVE, 0);
  EXPECT_EQ(Pixel(0, 10), 0xFFFFFFu);
  EXPECT_EQ(Pixel(500, 0), 0xFFFFFFu);
  EXPECT_EQ(Pixel(1013, 10), 0u);
  EXPECT_EQ(Pixel(500, 21), 0u);
  SendMessage(rulerWindow, WM_ACTIVATE, WA_ACTIVE, 0);
  const uint32_t active = ScreenColour(GetSysColor(COLOR_ACTIVEBORDER));
  for (POINT p : {POINT{0, 10}, POINT{500, 0}, POINT{1013, 10}, POINT{500, 21}})
    EXPECT_EQ(Pixel(p.x, p.y), active) << p.x << "," << p.y;
}

TEST_F(PaintTest, ANewDateFormatIsDrawnAfterTheIntlSectionChanges) {
  Settings("DateDisplay=1\nTimeDisplay=0\n");
  ASSERT_TRUE(Start());
  const int shortWidth = lastTextWidth;
  ASSERT_GT(shortWidth, 0);
  WriteHostFile("WINDOWS/WIN.INI", "[intl]\nsLongDate=dddd, d MMMM yyyy\n");
  SendMessage(rulerWindow, WM_WININICHANGE, 0, reinterpret_cast<LPARAM>("colors"));
  zt::headless::PumpUntilIdle();
  EXPECT_EQ(lastTextWidth, shortWidth);  // another section: nothing changes
  SendMessage(rulerWindow, WM_WININICHANGE, 0, reinterpret_cast<LPARAM>("Intl"));
  zt::headless::PumpUntilIdle();
  SavePng("long-date.png");
  EXPECT_GT(lastTextWidth, shortWidth + 40);
  EXPECT_EQ(rightMargin, lastTextWidth + 8);
}

}  // namespace

namespace {

class StripPaintTest : public PaintTest {
 protected:
  // Columns left..right, row by row.
  std::vector<uint32_t> WindowPixels(int left, int right) const {
    std::vector<uint32_t> pixels;
    for (int y = 0; y < clientHeight; ++y)
      for (int x = left; x < right; ++x) pixels.push_back(Pixel(x, y));
    return pixels;
  }

  // Leaves the window with nothing but its erased background (what a
  // strip's repaint does not redraw) and nothing to update, so whatever
  // the next paints leave out shows.
  void EraseToBackground() {
    HDC dc = GetDC(rulerWindow);
    SendMessage(rulerWindow, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
    ReleaseDC(rulerWindow, dc);
    ValidateRect(rulerWindow, nullptr);
    zt::headless::PumpUntilIdle();
  }
};

struct SpanCase {
  int startHour, endHour;
  int width;  // of the window
};

// The ticks repaint only a strip at the end of the fill, and the paint
// leaves out what cannot reach the strip. A day of ticks a minute apart
// over an erased window must draw, where the strips passed, exactly what
// one whole repaint draws: the fill, marks, labels, the frame and the
// symbols. A short span on a wide window grows the fill by more than the
// strip's 10 pixels a minute.
TEST_F(StripPaintTest, StripRepaintsOverADayDrawWhatAWholeRepaintDraws) {
  Settings("DateDisplay=1\nTimeDisplay=0\n");  // the date text keeps its width
  ASSERT_TRUE(Start());
  for (int minutes : {9 * 60, 9 * 60 + 4, 12 * 60, 13 * 60 + 20, 15 * 60 + 31, 21 * 60 + 59}) {
    AddReminder(Today(), minutes / 60, minutes % 60);
    reminderTable[reminderCount - 1].flags = AlarmGiven;  // no popups
  }
  sizingEnabled = TRUE;
  const SpanCase cases[] = {
      {8, 22, 1014}, {13, 14, 1920}, {20, 22, 1600}, {0, 24, 1014}, {6, 9, 400},
  };
  for (const SpanCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.startHour << " to " << c.endHour << ", " << c.width);
    StartHour = c.startHour;
    EndHour = c.endHour;
    SetWindowPos(rulerWindow, nullptr, 0, 0, c.width, 22, SWP_NOMOVE | SWP_NOZORDER);
    SetClock(0, 0);
    Repaint();
    EraseToBackground();
    ASSERT_EQ(clientWidth, c.width);
    ASSERT_EQ(elapsedWidth, 0);
    for (int minutes = 1; minutes < 24 * 60; ++minutes) SetClock(minutes / 60, minutes % 60);
    // The strips passed up to 10 pixels behind the end of the fill, into
    // the date text once the span has passed.
    const int right = leftMargin + elapsedWidth + 10;
    ASSERT_GE(elapsedWidth, RulerWidth() - 1);
    ASSERT_LE(right, clientWidth);
    const std::vector<uint32_t> ticked = WindowPixels(leftMargin, right);
    Repaint();
    const std::vector<uint32_t> whole = WindowPixels(leftMargin, right);
    ASSERT_EQ(ticked.size(), whole.size());
    int differing = 0;
    for (size_t i = 0; i < whole.size(); ++i) differing += ticked[i] != whole[i];
    EXPECT_EQ(differing, 0);
  }
}

}  // namespace
