// Rectangle and region fills with a given brush, inversions, focus
// rectangles and single pixels.
#include <algorithm>

#include "gdi/paint.h"
#include "gdi/scan.h"

using namespace zt::gdi;
using zt::PixelBuffer;

// Paints with the brush passed in, not the selected one, and with R2_COPYPEN, so the DC's own rop2
// has no effect. Returns FALSE without painting when BrushPixel gives no pixel.
int FillRect(HDC handle, LPCRECT rect, HBRUSH brush) {
  DeviceContext* dc = FindDC(handle);
  if (!dc || !rect) return FALSE;
  auto pixel = BrushPixel(*dc, brush);
  if (!pixel) return FALSE;
  RECT r = ToDevice(*dc, *rect);
  PaintRect(*dc, r.left, r.top, r.right, r.bottom, *pixel, R2_COPYPEN);
  return TRUE;
}

// The frame is one pixel wide and lies inside the rectangle: the rectangle minus itself shrunk by
// one on each side. For (0,0)-(10,5) the part taken out is (1,1)-(9,4).
int FrameRect(HDC handle, LPCRECT rect, HBRUSH brush) {
  DeviceContext* dc = FindDC(handle);
  if (!dc || !rect) return FALSE;
  auto pixel = BrushPixel(*dc, brush);
  if (!pixel) return FALSE;
  RECT r = ToDevice(*dc, *rect);
  // An empty or reversed rectangle has no frame but still counts as success; it is not normalized
  // as in DrawFocusRect.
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
  // R2_NOT inverts what is already there and ignores the pixel value, so kWhite only fills the
  // parameter.
  PaintRect(*dc, r.left, r.top, r.right, r.bottom, kWhite, R2_NOT);
}

void DrawFocusRect(HDC handle, LPCRECT rect) {
  DeviceContext* dc = FindDC(handle);
  if (!dc || !rect) return;
  // Normalized first, so the corners may come in either order.
  RECT r = ToDevice(*dc, Normalized(*rect));
  if (r.left >= r.right || r.top >= r.bottom) return;
  // Every other pixel of the frame, counted from the top-left corner, so a
  // second call with the same rectangle takes the dots away again. Only
  // the part that can show is walked.
  RECT clip = dc->Clip().Box();
  RECT v{std::max(r.left, clip.left), std::max(r.top, clip.top), std::min(r.right, clip.right),
         std::min(r.bottom, clip.bottom)};
  if (v.left >= v.right || v.top >= v.bottom) return;
  Rows rows;
  rows.top = v.top;
  // Entry i holds the spans of device row v.top + i, so the rows cut off by the clip take no
  // memory.
  rows.spans.resize(static_cast<size_t>(v.bottom - v.top));
  // Parity is counted from r, not from the clipped v; otherwise the dots would shift with the clip
  // and a second call would not erase them. With r starting at (10,20), (10,20) and (11,21) are
  // dots and (11,20) is not.
  auto dot = [&](int x, int y) { return ((x - r.left) + (y - r.top)) % 2 == 0; };
  for (int y = v.top; y < v.bottom; ++y) {
    auto& row = rows.spans[static_cast<size_t>(y - v.top)];
    if (y == r.top || y == r.bottom - 1) {
      for (int x = v.left; x < v.right; ++x) {
        if (dot(x, y)) row.push_back({x, x + 1});
      }
      continue;
    }
    // Rows between the top and bottom edges have only their two end pixels. In a rectangle one
    // pixel wide both are the same column, and the check against row.back() keeps it from being
    // added twice.
    for (int x : {r.left, r.right - 1}) {
      if (x >= v.left && x < v.right && dot(x, y) && (row.empty() || row.back().left != x)) {
        row.push_back({x, x + 1});
      }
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
  // The region is in logical coordinates and stays unchanged; the DC origin is passed along to
  // move it while painting.
  PaintRegion(*dc, r->region, *pixel, R2_COPYPEN, dc->originX, dc->originY);
  return TRUE;
}

BOOL PaintRgn(HDC handle, HRGN region) {
  DeviceContext* dc = FindDC(handle);
  RegionObject* r = FindRegion(region);
  if (!dc || !r) return FALSE;
  auto pixel = SelectedBrushPixel(*dc);
  // Unlike FillRgn this uses the selected brush and the DC's rop2, and having no brush pixel is
  // still a success with nothing painted.
  if (pixel) PaintRegion(*dc, r->region, *pixel, dc->state.rop2, dc->originX, dc->originY);
  return TRUE;
}

BOOL InvertRgn(HDC handle, HRGN region) {
  DeviceContext* dc = FindDC(handle);
  RegionObject* r = FindRegion(region);
  if (!dc || !r) return FALSE;
  PaintRegion(*dc, r->region, kWhite, R2_NOT, dc->originX, dc->originY);
  return TRUE;
}

BOOL FrameRgn(HDC handle, HRGN region, HBRUSH brush, int width, int height) {
  DeviceContext* dc = FindDC(handle);
  RegionObject* r = FindRegion(region);
  if (!dc || !r || width < 1 || height < 1) return FALSE;
  auto pixel = BrushPixel(*dc, brush);
  if (!pixel) return FALSE;
  RECT box = ToDevice(*dc, r->region.Box());
  // Tested before FrameOf, so a region wholly out of view costs no frame computation.
  if (!dc->Clip().Intersects(box)) return TRUE;
  Region frame = FrameOf(r->region, width, height);
  PaintRegion(*dc, frame, *pixel, R2_COPYPEN, dc->originX, dc->originY);
  return TRUE;
}

COLORREF SetPixel(HDC handle, int x, int y, COLORREF color) {
  DeviceContext* dc = FindDC(handle);
  if (!dc) return CLR_INVALID;
  int dx = x + dc->originX, dy = y + dc->originY;
  PixelBuffer target = dc->Target();
  // The pixel is written directly rather than through PaintRegion, so the clip has to be tested
  // here.
  if (!target.pixels || !dc->Clip().Contains(dx, dy)) return CLR_INVALID;
  uint32_t pixel = DevicePixel(*dc, color);
  *PixelAt(target, dx, dy) = pixel;
  // Converted back from the stored pixel, so the caller learns the colour the device holds, which
  // may differ from the one asked for.
  return ToColorRef(pixel);
}

COLORREF GetPixel(HDC handle, int x, int y) {
  DeviceContext* dc = FindDC(handle);
  if (!dc) return CLR_INVALID;
  int dx = x + dc->originX, dy = y + dc->originY;
  PixelBuffer target = dc->Target();
  // Reading obeys the clip as well: a point outside it gives CLR_INVALID even if the bitmap has a
  // pixel there.
  if (!target.pixels || !dc->Clip().Contains(dx, dy)) return CLR_INVALID;
  return ToColorRef(*PixelAt(target, dx, dy));
}
