// Rectangle and region fills with a given brush, inversions, focus
// rectangles and single pixels.
#include "gdi/paint.h"

using namespace zt::gdi;

int FillRect(HDC handle, LPCRECT rect, HBRUSH brush) {
  DeviceContext* dc = FindDC(handle);
  if (!dc || !rect) return FALSE;
  auto pixel = BrushPixel(*dc, brush);
  if (!pixel) return FALSE;
  RECT r = ToDevice(*dc, *rect);
  PaintRect(*dc, r.left, r.top, r.right, r.bottom, *pixel, R2_COPYPEN);
  return TRUE;
}
