/*
 * Draws runs of ANSI text into a DC's pixels, at any angle. RenderRun measures the run, gives up
 * early if a level run cannot reach the clip, then paints in layers: background box, glyphs, the
 * font's underline and strikeout, and last the underlines of single characters. Positions are
 * worked out in text space, and Frame turns them into device points. FillBox rotates its boxes
 * through Frame, while DrawGlyph puts an upright coverage bitmap at a pen position already
 * rotated. CurrentFont supplies the realised font that measuring and drawing share.
 */
#include "gdi/text_render.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "gdi/raster.h"
#include "gdi/scan.h"
#include "gdi/stock.h"

namespace zt::gdi {
namespace {

// Mixes the three colour channels separately; the 127 rounds the division by 255. Going from 0 to
// 255 at alpha 128 gives (32640 + 127) / 255 = 128. Full alpha returns `src` untouched.
uint32_t Blend(uint32_t dst, uint32_t src, unsigned alpha) {
  if (alpha >= 255) return src;
  uint32_t out = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    int d = static_cast<int>((dst >> shift) & 0xFF), s = static_cast<int>((src >> shift) & 0xFF);
    int v = d + ((s - d) * static_cast<int>(alpha) + 127) / 255;
    out |= static_cast<uint32_t>(v) << shift;
  }
  return out;
}

// Text-space to device-space placement of a run.
struct Frame {
  double ox, oy;  // device position of the cell box's top-left corner
  double cosA, sinA;
  // Device point of text-space (u along the run, v down from the cell top).
  double X(double u, double v) const { return ox + u * cosA + v * sinA; }
  // Device y grows downwards, so the minus sign makes positive angles turn counter-clockwise. At
  // 90 degrees a step along u moves straight up.
  double Y(double u, double v) const { return oy - u * sinA + v * cosA; }
};

// Fills a text-space box [u0, u1) x [v0, v1) in a solid pixel.
void FillBox(DeviceContext& dc, const Region& clip, const Frame& f, double u0, double v0, double u1,
             double v1, uint32_t pixel) {
  PixelBuffer target = dc.Target();
  Region box;
  // The exact comparison is sound because RenderRun stores literal 1.0 and 0.0 for a level run.
  if (f.sinA == 0 && f.cosA == 1) {
    box = Region::FromRect(
        static_cast<int>(std::lround(f.X(u0, 0))), static_cast<int>(std::lround(f.Y(0, v0))),
        static_cast<int>(std::lround(f.X(u1, 0))), static_cast<int>(std::lround(f.Y(0, v1))));
  } else {
    // The corners go round the box in order; swapping two would make the outline cross itself.
    POINT corners[4] = {
        {static_cast<int>(std::lround(f.X(u0, v0))), static_cast<int>(std::lround(f.Y(u0, v0)))},
        {static_cast<int>(std::lround(f.X(u1, v0))), static_cast<int>(std::lround(f.Y(u1, v0)))},
        {static_cast<int>(std::lround(f.X(u1, v1))), static_cast<int>(std::lround(f.Y(u1, v1)))},
        {static_cast<int>(std::lround(f.X(u0, v1))), static_cast<int>(std::lround(f.Y(u0, v1)))}};
    box = ScanPolygon(corners, 4, WINDING);
  }
  // The fill below has no bounds check of its own, so the clip must lie within the target.
  box = Region::Combine(box, clip, SetOp::And);
  for (const Band& band : box.Bands()) {
    for (int y = band.top; y < band.bottom; ++y) {
      for (const Span& s : band.spans) {
        uint32_t* p = PixelAt(target, s.left, y);
        std::fill(p, p + (s.right - s.left), pixel);
      }
    }
  }
}

void DrawGlyph(const PixelBuffer& target, const Region& clip, const Glyph& g, int gx, int gy,
               uint32_t color, bool mono) {
  for (int row = 0; row < g.height; ++row) {
    int y = gy + row;
    const auto* spans = clip.RowSpans(y);
    if (!spans) continue;
    // Coverage is one byte per pixel, rows packed without padding.
    const uint8_t* cov = &g.coverage[static_cast<size_t>(row * g.width)];
    for (const Span& s : *spans) {
      int x0 = std::max(s.left, gx), x1 = std::min(s.right, gx + g.width);
      uint32_t* p = x0 < x1 ? PixelAt(target, x0, y) : nullptr;
      for (int x = x0; x < x1; ++x, ++p) {
        unsigned a = cov[x - gx];
        if (!a) continue;
        if (mono) {
          // A monochrome target takes no blended shades: half coverage or more sets the pixel,
          // less leaves it.
          if (a >= 128) *p = color;
        } else {
          *p = Blend(*p, color, a);
        }
      }
    }
  }
}

}  // namespace

RealFont& CurrentFont(DeviceContext& dc) {
  auto* font = static_cast<FontObject*>(dc.state.font.get());
  // With no font selected, text uses the stock system font.
  if (!font) font = static_cast<FontObject*>(Peek(StockHandle(SYSTEM_FONT)));
  return Realize(*font);
}

int MeasureRun(RealFont& font, const char* text, int length) {
  int width = 0;
  // The cast keeps characters above 127 from becoming negative where char is signed.
  for (int i = 0; i < length; ++i) width += font.AdvanceOf(static_cast<unsigned char>(text[i]));
  return width;
}

namespace {

// When the caller gives advances, there must be one for every character of the run.
int AdvanceAt(RealFont& font, const char* text, int i, const RunStyle& style) {
  return style.advances ? style.advances[i]
                        : font.GlyphFor(static_cast<unsigned char>(text[i])).advance;
}

// Whether an unrotated run whose pen positions lie in [lowest, highest]
// can touch the clip: its cell box, widened by the font's height on every
// side for overhangs, bearings and accents. Labels drawn beside the area
// being painted end here, without a glyph looked at.
bool UnrotatedRunMeets(const Region& clip, RealFont& font, int x, int y, int lowest, int highest) {
  const int reach = font.Height();
  // With height 16 and y = 100 this tests rows 84 to 132: the cell itself and one height above and
  // below.
  return clip.Intersects(RECT{x + lowest - reach, y - reach, x + highest + reach, y + 2 * reach});
}

}  // namespace

void RenderRun(DeviceContext& dc, RealFont& font, int escapement, int x, int y, const char* text,
               int length, const RunStyle& style) {
  PixelBuffer target = dc.Target();
  if (!target.pixels || length <= 0) return;
  const Region& clip = style.clip ? *style.clip : dc.Clip();
  // Caller advances may be negative, so the pen's extremes are tracked apart from the width.
  // Advances of 10 and -15 give width -5, lowest -5 and highest 10.
  int width = 0, lowest = 0, highest = 0;
  for (int i = 0; i < length; ++i) {
    width += AdvanceAt(font, text, i, style);
    lowest = std::min(lowest, width);
    highest = std::max(highest, width);
  }
  const bool rotated = escapement % 3600 != 0;
  if (!rotated && !UnrotatedRunMeets(clip, font, x, y, lowest, highest)) return;
  double angle = escapement / 10.0 * std::numbers::pi / 180.0;
  Frame f{double(x), double(y), rotated ? std::cos(angle) : 1.0, rotated ? std::sin(angle) : 0.0};
  if (style.opaque) {
    // The background goes first because the glyphs blend with the pixels already there.
    FillBox(dc, clip, f, 0, 0, width, font.Height(), DevicePixel(dc, dc.state.bkColor));
  }
  uint32_t color = DevicePixel(dc, dc.state.textColor);
  bool mono = dc.Monochrome();
  int u = 0;
  for (int i = 0; i < length; ++i) {
    const Glyph& g = font.GlyphFor(static_cast<unsigned char>(text[i]));
    const int advance = style.advances ? style.advances[i] : g.advance;
    // A glyph without coverage draws nothing but still moves the pen below.
    if (!g.coverage.empty()) {
      // The pen point on the baseline is rounded afresh from `u` for every glyph, so rounding
      // errors do not add up along a rotated run.
      int bx = static_cast<int>(std::lround(f.X(u, font.ascent)));
      int by = static_cast<int>(std::lround(f.Y(u, font.ascent)));
      DrawGlyph(target, clip, g, bx + g.left, by - g.top, color, mono);
    }
    u += advance;
  }
  auto line = [&](double u0, double u1, int v) {
    FillBox(dc, clip, f, u0, v, u1, v + font.underlineThickness, color);
  };
  if (font.underline) line(0, width, font.ascent + font.underlinePosition);
  // The strikeout position counts up from the baseline, the underline position down from it.
  if (font.strikeOut) line(0, width, font.ascent - font.strikeOutPosition);
  if (style.underlined) {
    // Entry i is where character i starts, and the extra last entry is the end of the run.
    // Advances 7, 5, 6 give 0, 7, 12, 18.
    std::vector<int> offsets(static_cast<size_t>(length) + 1, 0);
    for (int i = 0; i < length; ++i)
      offsets[static_cast<size_t>(i) + 1] =
          offsets[static_cast<size_t>(i)] + AdvanceAt(font, text, i, style);
    for (int i : *style.underlined) {
      // Indices outside the run are skipped, so the list may name characters that are not drawn.
      if (i < 0 || i >= length) continue;
      line(offsets[static_cast<size_t>(i)], offsets[static_cast<size_t>(i) + 1],
           font.ascent + font.underlinePosition);
    }
  }
}

}  // namespace zt::gdi
