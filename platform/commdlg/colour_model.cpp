/*
 * Converts between COLORREF and the dialog's integer hue, luminosity and saturation. Both
 * directions calculate in fractions of one and round to integers at the end, so a round trip can
 * shift a channel slightly. RgbFromHls clamps luminosity and saturation and wraps hue, so
 * out-of-range input still gives a colour.
 */
#include "commdlg/colour_model.h"

#include <algorithm>
#include <cmath>

namespace zt::cdlg {

namespace {

int Round(double v) {
  return static_cast<int>(std::lround(v));
}

// One channel of the hue circle, for the two luminosity bounds m1, m2.
double Channel(double m1, double m2, double hue) {
  // One turn either way is enough, as RgbFromHls passes hues from -1/3 to below 4/3.
  if (hue < 0) hue += 1;
  if (hue >= 1) hue -= 1;
  if (hue < 1.0 / 6) return m1 + (m2 - m1) * hue * 6;
  if (hue < 0.5) return m2;
  if (hue < 2.0 / 3) return m1 + (m2 - m1) * (2.0 / 3 - hue) * 6;
  return m1;
}

}  // namespace

Hls HlsFromRgb(COLORREF colour) {
  double r = GetRValue(colour) / 255.0, g = GetGValue(colour) / 255.0,
         b = GetBValue(colour) / 255.0;
  double high = std::max({r, g, b}), low = std::min({r, g, b});
  double lum = (high + low) / 2;
  Hls out;
  out.lum = Round(lum * kHlsMax);
  if (high == low) return out;  // grey: no hue, no saturation
  double span = high - low;
  double sat = lum <= 0.5 ? span / (high + low) : span / (2 - high - low);
  double hue;
  if (high == r) hue = (g - b) / span;
  else if (high == g) hue = 2 + (b - r) / span;
  else hue = 4 + (r - g) / span;
  hue /= 6;
  if (hue < 0) hue += 1;
  out.sat = Round(sat * kHlsMax);
  // A hue just short of a full turn, say 0.999, rounds to 240 and has to wrap to 0.
  out.hue = Round(hue * kHueSteps) % kHueSteps;
  return out;
}

COLORREF RgbFromHls(const Hls& hls) {
  double lum = std::clamp(hls.lum, 0, kHlsMax) / static_cast<double>(kHlsMax);
  double sat = std::clamp(hls.sat, 0, kHlsMax) / static_cast<double>(kHlsMax);
  // Adding a turn before the second remainder brings negative hues into range: -10 becomes 230.
  double hue = (((hls.hue % kHueSteps) + kHueSteps) % kHueSteps) / static_cast<double>(kHueSteps);
  if (sat == 0) {
    int grey = Round(lum * 255);
    return RGB(grey, grey, grey);
  }
  double m2 = lum <= 0.5 ? lum * (1 + sat) : lum + sat - lum * sat;
  double m1 = 2 * lum - m2;
  int r = Round(Channel(m1, m2, hue + 1.0 / 3) * 255);
  int g = Round(Channel(m1, m2, hue) * 255);
  int b = Round(Channel(m1, m2, hue - 1.0 / 3) * 255);
  return RGB(r, g, b);
}

}  // namespace zt::cdlg
