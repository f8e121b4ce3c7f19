// The ruler window's paint, drawn with the drawing layer's calls as the
// ruler draws it: the whole 1270 x 22 window (erase, frame, date text, the
// two fills, the sunken border, 14 hours of lines, labels and ticks, 10
// reminder symbols), and the 10-pixel strip that every main tick repaints.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

#include "gdi/gdi_internal.h"
#include "winapi/gdi.h"

namespace {

constexpr int kWidth = 1270, kHeight = 22;
constexpr int kStartHour = 8, kSpan = 14;

// Computes a * b / c in 64 bits and rounds to nearest by adding half of c, with the product's
// sign, before the truncating division: 1270 * 1 / 14 becomes 1277 / 14 = 91, where plain division
// gives 90.
int MulDivRounded(int a, int b, int c) {
  long long p = static_cast<long long>(a) * b;
  return static_cast<int>((p + (p >= 0 ? c / 2 : -c / 2)) / c);
}

// Owns the brushes, pens and fonts that the paints share. They may be deleted only when no DC has
// them selected, which is why PaintRuler puts the old pen and font back.
struct Objects {
  HBRUSH border = CreateSolidBrush(RGB(192, 192, 192));
  HBRUSH foreground = CreateSolidBrush(RGB(0, 128, 128));
  HBRUSH background = CreateSolidBrush(RGB(255, 255, 192));
  HBRUSH symbol = CreateSolidBrush(RGB(255, 0, 0));
  HBRUSH outline = CreateSolidBrush(RGB(0, 0, 0));
  HPEN divisions = CreatePen(PS_SOLID, 1, RGB(0, 0, 128));
  HPEN activeFrame = CreatePen(PS_SOLID, 1, RGB(0, 0, 255));
  HFONT rulerFont = CreateFont(-9, 0, 0, 0, 700, 0, 0, 0, 0, 3, 2, 1, 0x22, "Arial");
  HFONT dateFont = CreateFont(-12, 0, 0, 0, 700, 255, 0, 0, 0, 3, 2, 1, 0x22, "Arial");
  ~Objects() {
    for (HGDIOBJ o : {static_cast<HGDIOBJ>(border), static_cast<HGDIOBJ>(foreground),
                      static_cast<HGDIOBJ>(background), static_cast<HGDIOBJ>(symbol),
                      static_cast<HGDIOBJ>(outline), static_cast<HGDIOBJ>(divisions),
                      static_cast<HGDIOBJ>(activeFrame), static_cast<HGDIOBJ>(rulerFont),
                      static_cast<HGDIOBJ>(dateFont)}) {
      DeleteObject(o);
    }
  }
};

// One paint of the area `paint` (client coordinates), following the
// ruler's painting steps with the default settings and the date on the
// right.
void PaintRuler(HDC dc, const Objects& o, RECT paint, bool erase) {
  const int W = kWidth, H = kHeight;
  if (erase) FillRect(dc, &paint, o.border);
  // The window frame, active.
  HGDIOBJ oldPen = SelectObject(dc, o.activeFrame);
  // LineTo leaves out its end point, so each corner is drawn by the next segment. The last one
  // stops at x = 1; the corner (0, H - 1) is already covered by the first line on its way up from
  // y = H.
  MoveTo(dc, 0, H);
  LineTo(dc, 0, 0);
  LineTo(dc, W - 1, 0);
  LineTo(dc, W - 1, H - 1);
  LineTo(dc, 0, H - 1);
  // The date text, when the paint meets its rectangle.
  int leftMargin = 4, rightMargin = 4;
  const char* text = "Tuesday, 22 December 2026 ";
  HGDIOBJ oldFont = SelectObject(dc, o.dateFont);
  SIZE size;
  GetTextExtentPoint(dc, text, 26, &size);
  // Measured even when the text is not drawn, because the ruler's width RW, and with it every
  // position below, depends on this margin.
  rightMargin = size.cx + 8;
  if (paint.right > W - size.cx - 8) {
    SetTextColor(dc, RGB(0, 0, 0));
    SetBkMode(dc, TRANSPARENT);
    TextOut(dc, W - size.cx - 6, 3, text, 26);
  }
  int RW = W - leftMargin - rightMargin, right = W - rightMargin;
  int E = MulDivRounded(10 * 60 + 35, RW, kSpan * 60);  // 18:35
  // FillRect excludes the right and bottom edges, so the two fills meet at leftMargin + E without
  // a gap or an overlap.
  RECT elapsed{leftMargin, 3, leftMargin + E, H - 4}, rest{leftMargin + E, 3, right, H - 4};
  FillRect(dc, &elapsed, o.foreground);
  FillRect(dc, &rest, o.background);
  // Black on the left and top, white on the right and bottom gives the sunken look; the white
  // lines carry on from where the black ones ended.
  SelectObject(dc, GetStockObject(BLACK_PEN));
  MoveTo(dc, leftMargin, H - 4);
  LineTo(dc, leftMargin, 3);
  LineTo(dc, right - 1, 3);
  SelectObject(dc, GetStockObject(WHITE_PEN));
  LineTo(dc, right - 1, H - 4);
  LineTo(dc, leftMargin, H - 4);
  SelectObject(dc, o.divisions);
  SelectObject(dc, o.rulerFont);
  SetTextColor(dc, RGB(0, 0, 128));
  SetBkMode(dc, TRANSPARENT);
  // 15 for H = 22: quarter ticks start at row 3 + 11 = 14, half-hour ticks at 3 + 7 = 10, and both
  // end at row 17.
  int RH = H - 7;
  // Limits the loop to the hours the paint touches, plus one before them, whose label may reach
  // into the area. If RW were 1100, the strip from 700 to 710 would give first = 7 and last = 8,
  // so two hours are drawn.
  int first = std::max(0, (paint.left - leftMargin) * kSpan / RW - 1);
  int last = std::max(0, (paint.right - leftMargin) * kSpan / RW);
  int end = std::min(last + 1, kSpan);
  char label[8];
  for (int k = first; k < end; ++k) {
    int x = leftMargin + MulDivRounded(RW, k, kSpan);
    // The first hour needs no line: it is either hour 0, where the border already stands, or the
    // extra hour, whose start lies left of the paint.
    if (k > first) {
      MoveTo(dc, x, 4);
      LineTo(dc, x, H - 4);
    }
    int hour = kStartHour + k;
    int n = std::snprintf(label, sizeof label, "%d%s", hour > 12 ? hour - 12 : hour,
                          hour == 8    ? "am"
                          : hour == 12 ? "pm"
                                       : "");
    TextOut(dc, x + 2, 3, label, n);
    // Ticks are scaled from the full width, not from the rounded hour position, so rounding errors
    // do not add up.
    int quarter1 = leftMargin + MulDivRounded(RW, 4 * k + 1, 4 * kSpan);
    int quarter3 = leftMargin + MulDivRounded(RW, 4 * k + 3, 4 * kSpan);
    int half = leftMargin + MulDivRounded(RW, 2 * k + 1, 2 * kSpan);
    MoveTo(dc, quarter1, 3 + RH * 3 / 4);
    LineTo(dc, quarter1, 3 + RH);
    MoveTo(dc, quarter3, 3 + RH * 3 / 4);
    LineTo(dc, quarter3, 3 + RH);
    MoveTo(dc, half, 3 + RH / 2);
    LineTo(dc, half, 3 + RH);
  }
  // Ten reminder symbols spread over the day.
  for (int i = 0; i < 10; ++i) {
    // Minutes 20, 100, up to 740 after 8:00, so the symbols run from 8:20 to 20:20.
    int x = leftMargin + MulDivRounded(i * 80 + 20, RW, kSpan * 60);
    POINT corners[3] = {{x, H / 3}, {x - H / 4, H - 1}, {x + H / 4, H - 1}};
    HRGN symbol = CreatePolygonRgn(corners, 3, ALTERNATE);
    FillRgn(dc, symbol, o.symbol);
    FrameRgn(dc, symbol, o.outline, 1, 1);
    DeleteObject(symbol);
  }
  SelectObject(dc, oldFont);
  SelectObject(dc, oldPen);
}

struct Window {
  // Must stay declared before buffer, whose initialiser takes pixels.data().
  std::vector<uint32_t> pixels = std::vector<uint32_t>(kWidth * kHeight, 0);
  zt::PixelBuffer buffer{kWidth, kHeight, kWidth, pixels.data()};
};

// Pixels and drawing objects are made once, outside the timing; the update region and the DC are
// made and deleted in each timed round.
void Paint(benchmark::State& state, RECT area, bool erase) {
  Window window;
  Objects objects;
  for (auto _ : state) {
    HRGN update = CreateRectRgnIndirect(&area);
    HDC dc = zt::gdi::CreateSurfaceDC(&window.buffer, 0, 0, update);
    PaintRuler(dc, objects, area, erase);
    zt::gdi::DeleteSurfaceDC(dc);
    DeleteObject(update);
    benchmark::DoNotOptimize(window.pixels.data());
  }
}

void BM_RulerWholeWindow(benchmark::State& state) {
  Paint(state, RECT{0, 0, kWidth, kHeight}, true);
}
BENCHMARK(BM_RulerWholeWindow)->Unit(benchmark::kMicrosecond);

// A right edge of 710 meets the date text only if that is wider than 552 pixels; otherwise the
// date is just measured.
void BM_RulerTickStrip(benchmark::State& state) {
  // The 10 pixels at the end of the elapsed fill, not erased.
  Paint(state, RECT{700, 0, 710, kHeight}, false);
}
BENCHMARK(BM_RulerTickStrip)->Unit(benchmark::kMicrosecond);

}  // namespace
