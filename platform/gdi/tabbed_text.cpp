// Character widths and text with tab stops.
#include <cstring>
#include <vector>

#include "gdi/paint.h"
#include "gdi/text_render.h"

using namespace zt::gdi;

namespace {

// The x of the next tab stop after `x` (both relative to the tab origin).
int NextStop(int x, int count, const int* stops, int defaultStep) {
  if (count <= 0 || !stops) return (x / defaultStep + 1) * defaultStep;
  if (count == 1) {
    int step = stops[0] > 0 ? stops[0] : defaultStep;
    return (x / step + 1) * step;
  }
  for (int i = 0; i < count; ++i) {
    if (stops[i] > x) return stops[i];
  }
  return x;  // past the last stop a tab takes no room
}

// Lays out the text piece by piece between tabs; calls draw(offset, piece,
// length) for each piece and returns the total width.
template <typename Draw>
int Layout(RealFont& font, LPCSTR text, int length, int count, const int* stops, int originShift,
           Draw&& draw) {
  int defaultStep = 8 * (font.aveCharWidth > 0 ? font.aveCharWidth : 1);
  int x = 0, start = 0;
  for (int i = 0; i <= length; ++i) {
    if (i < length && text[i] != '\t') continue;
    draw(x, text + start, i - start);
    x += MeasureRun(font, text + start, i - start);
    if (i < length) x = NextStop(x + originShift, count, stops, defaultStep) - originShift;
    start = i + 1;
  }
  return x;
}

}  // namespace

BOOL GetCharWidth(HDC handle, UINT first, UINT last, LPINT widths) {
  DeviceContext* dc = FindDC(handle);
  if (!dc || !widths || first > last || last > 255) return FALSE;
  RealFont& font = CurrentFont(*dc);
  for (UINT c = first; c <= last; ++c) {
    widths[c - first] = font.AdvanceOf(static_cast<unsigned char>(c));
  }
  return TRUE;
}

DWORD GetTabbedTextExtent(HDC handle, LPCSTR text, int length, int tabCount, const int* tabStops) {
  DeviceContext* dc = FindDC(handle);
  if (!dc || !text) return 0;
  if (length < 0) length = static_cast<int>(std::strlen(text));
  RealFont& font = CurrentFont(*dc);
  int width = Layout(font, text, length, tabCount, tabStops, 0, [](int, LPCSTR, int) {});
  return static_cast<DWORD>(MAKELONG(width, font.Height()));
}

LONG TabbedTextOut(HDC handle, int x, int y, LPCSTR text, int length, int tabCount,
                   const int* tabStops, int tabOrigin) {
  DeviceContext* dc = FindDC(handle);
  if (!dc || !text) return 0;
  if (length < 0) length = static_cast<int>(std::strlen(text));
  RealFont& font = CurrentFont(*dc);
  RunStyle style;
  style.opaque = dc->state.bkMode == OPAQUE;
  int width = Layout(
      font, text, length, tabCount, tabStops, x - tabOrigin, [&](int offset, LPCSTR piece, int n) {
        RenderRun(*dc, font, 0, x + offset + dc->originX, y + dc->originY, piece, n, style);
      });
  return MAKELONG(width, font.Height());
}
