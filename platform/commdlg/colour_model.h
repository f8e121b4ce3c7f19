// Hue, saturation and luminosity on the scales the colour dialog shows:
// hue 0 to 239 round the colour circle, saturation and luminosity 0 to 240.
#pragma once

#include "winapi/gdi.h"

namespace zt::cdlg {

constexpr int kHueSteps = 240;  // hue 0..239
constexpr int kHlsMax = 240;    // saturation and luminosity 0..240

struct Hls {
  int hue = 0;
  int lum = 0;
  int sat = 0;
};

Hls HlsFromRgb(COLORREF colour);
COLORREF RgbFromHls(const Hls& hls);

}  // namespace zt::cdlg
