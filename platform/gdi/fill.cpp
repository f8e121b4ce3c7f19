// Rectangle and region fills with a given brush, inversions, focus
// rectangles and single pixels.
#include "gdi/paint.h"
#include "gdi/scan.h"

using namespace zt::gdi;
using zt::PixelBuffer;

int FillRect(HDC handle, LPCRECT rect, HBRUSH brush) {
  DeviceContext* dc = FindDC(handle);
  if (!dc || !rect) return FALSE;
  auto pixel = BrushPixel(*dc, brush);
  if (!pixel) return FALSE;
  RECT r = ToDevice(*dc, *rect);
  PaintRect(*dc, r.left, r.top, r.right, r.bottom, *pixel, R2_COPYPEN);
  return TRUE;
}

int FrameRect(HDC handle, LPCRECT rect, HBRUSH brush) {
  DeviceContext* dc = FindDC(handle);
  if (!dc || !rect) return FALSE;
  auto pixel = BrushPixel(*dc, brush);
  if (!pixel) return FALSE;
  RECT r = ToDevice(*dc, *rect);
  if (r.left >= r.right || r.top >= r.bottom) return TRUE;
  Region frame = Region::Combine(Region::FromRect(r.left, r.top, r.right, r.bottom),
                                 Region::FromRect(r.left + 1, r.top + 1, r.right - 1, r.bottom - 1),
                                 SetOp::Diff);
  PaintRegion(*dc, frame, *pixel, R2_COPYPEN);
  return TRUE;
}

void InvertRect(HDC handle, LPCRECT rect) {
  DeviceContext* dc = FindDC(handle);
  if (!dc || !rect) return;
  RECT r = ToDevice(*dc, *rect);
  PaintRect(*dc, r.left, r.top, r.right, r.bottom, kWhite, R2_NOT);
}

void DrawFocusRect(HDC handle, LPCRECT rect) {
  DeviceContext* dc = FindDC(handle);
  if (!dc || !rect) return;
  RECT r = ToDevice(*dc, Normalized(*rect));
  if (r.left >= r.right || r.top >= r.bottom) return;
  // Every other pixel of the frame, counted from the top-left corner, so a
  // second call with the same rectangle takes the dots away again.
  Rows rows;
  rows.top = r.top;
  rows.spans.resize(static_cast<size_t>(r.bottom - r.top));
  for (int y = r.top; y < r.bottom; ++y) {
    auto& row = rows.spans[static_cast<size_t>(y - r.top)];
    bool edgeRow = y == r.top || y == r.bottom - 1;
    for (int x = r.left; x < r.right; ++x) {
      bool onFrame = edgeRow || x == r.left || x == r.right - 1;
      if (onFrame && ((x - r.left) + (y - r.top)) % 2 == 0) row.push_back({x, x + 1});
    }
  }
  PaintRegion(*dc, rows.ToRegion(), kWhite, R2_XORPEN);
}

BOOL FillRgn(HDC handle, HRGN region, HBRUSH brush) {
  DeviceContext* dc = FindDC(handle);
  RegionObject* r = FindRegion(region);
  if (!dc || !r) return FALSE;
  auto pixel = BrushPixel(*dc, brush);
  if (!pixel) return FALSE;
  PaintRegion(*dc, ToDevice(*dc, r->region), *pixel, R2_COPYPEN);
  return TRUE;
}

BOOL PaintRgn(HDC handle, HRGN region) {
  DeviceContext* dc = FindDC(handle);
  RegionObject* r = FindRegion(region);
  if (!dc || !r) return FALSE;
  auto pixel = SelectedBrushPixel(*dc);
  if (pixel) PaintRegion(*dc, ToDevice(*dc, r->region), *pixel, dc->state.rop2);
  return TRUE;
}

BOOL InvertRgn(HDC handle, HRGN region) {
  DeviceContext* dc = FindDC(handle);
  RegionObject* r = FindRegion(region);
  if (!dc || !r) return FALSE;
  PaintRegion(*dc, ToDevice(*dc, r->region), kWhite, R2_NOT);
  return TRUE;
}

BOOL FrameRgn(HDC handle, HRGN region, HBRUSH brush, int width, int height) {
  DeviceContext* dc = FindDC(handle);
  RegionObject* r = FindRegion(region);
  if (!dc || !r || width < 1 || height < 1) return FALSE;
  auto pixel = BrushPixel(*dc, brush);
  if (!pixel) return FALSE;
  RECT box = ToDevice(*dc, r->region.Box());
  if (!dc->Clip().Intersects(box)) return TRUE;
  Region frame = FrameOf(r->region, width, height);
  PaintRegion(*dc, ToDevice(*dc, frame), *pixel, R2_COPYPEN);
  return TRUE;
}

COLORREF SetPixel(HDC handle, int x, int y, COLORREF color) {
  DeviceContext* dc = FindDC(handle);
  if (!dc) return CLR_INVALID;
  int dx = x + dc->originX, dy = y + dc->originY;
  PixelBuffer target = dc->Target();
  if (!target.pixels || !dc->Clip().Contains(dx, dy)) return CLR_INVALID;
  uint32_t pixel = DevicePixel(*dc, color);
  *PixelAt(target, dx, dy) = pixel;
  return ToColorRef(pixel);
}

COLORREF GetPixel(HDC handle, int x, int y) {
  DeviceContext* dc = FindDC(handle);
  if (!dc) return CLR_INVALID;
  int dx = x + dc->originX, dy = y + dc->originY;
  PixelBuffer target = dc->Target();
  if (!target.pixels || !dc->Clip().Contains(dx, dy)) return CLR_INVALID;
  return ToColorRef(*PixelAt(target, dx, dy));
}
