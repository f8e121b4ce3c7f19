// Laying out and rendering runs of ANSI text with a realised font.
#pragma once

#include <vector>

#include "gdi/dc.h"
#include "gdi/font.h"

namespace zt::gdi {

// The DC's selected font, realised.
RealFont& CurrentFont(DeviceContext& dc);
// Width of a run: the sum of the characters' advances.
int MeasureRun(RealFont& font, const char* text, int length);

struct RunStyle {
  const int* advances = nullptr;  // per character, or null for the font's
  bool opaque = false;            // fill the run's cell box with the background colour
  const Region* clip = nullptr;   // device clip to use instead of the DC's
  const std::vector<int>* underlined = nullptr;  // also underline these characters
};

// Draws a run whose cell box has its top-left corner at device (x, y)
// before rotation by the font's escapement, which turns it about (x, y).
void RenderRun(DeviceContext& dc, RealFont& font, int escapement, int x, int y, const char* text,
               int length, const RunStyle& style);

}  // namespace zt::gdi
