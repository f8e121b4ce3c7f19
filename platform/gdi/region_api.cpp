// The public region calls.
#include "gdi/gdi_internal.h"
#include "gdi/paint.h"
#include "gdi/region.h"
#include "gdi/scan.h"

#include <utility>
#include <vector>

namespace zt::gdi {

// Flattens the bands into one rectangle per span, top to bottom and left to right. A row run with
// spans 0 to 2 and 5 to 9 gives two rectangles of the same height. An unknown handle gives an
// empty list, just as an empty region does.
std::vector<RECT> RegionRectangles(HRGN handle) {
  std::vector<RECT> out;
  if (RegionObject* r = FindRegion(handle)) {
    for (const Band& band : r->region.Bands()) {
      for (const Span& s : band.spans) out.push_back(RECT{s.left, band.top, s.right, band.bottom});
    }
  }
  return out;
}

}  // namespace zt::gdi

using namespace zt::gdi;

HRGN CreateRectRgn(int left, int top, int right, int bottom) {
  // A region cannot hold reversed edges, so the corners are put in order first: 10, 0, 2, 5 covers
  // columns 2 to 9. Equal edges still make an empty region.
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  return NewRegion(Region::FromRect(left, top, right, bottom));
}

HRGN CreateRectRgnIndirect(LPCRECT rect) {
  return rect ? CreateRectRgn(rect->left, rect->top, rect->right, rect->bottom) : nullptr;
}

HRGN CreateEllipticRgn(int left, int top, int right, int bottom) {
  // ScanEllipse makes a list entry for each row of the box, so the edges go through ClampRect
  // before it runs.
  RECT box = ClampRect(RECT{left, top, right, bottom});
  return NewRegion(ScanEllipse(box.left, box.top, box.right, box.bottom).ToRegion());
}

HRGN CreateEllipticRgnIndirect(LPCRECT rect) {
  return rect ? CreateEllipticRgn(rect->left, rect->top, rect->right, rect->bottom) : nullptr;
}

HRGN CreatePolygonRgn(const POINT* points, int count, int fillMode) {
  // Counts of 0 to 2 are accepted here and end as an empty region, because ScanPolygon returns
  // early below three points.
  if (!points || count < 0) return nullptr;
  std::vector<POINT> clamped(points, points + count);
  for (POINT& p : clamped) p = ClampPoint(p);
  return NewRegion(ScanPolygon(clamped.data(), count, fillMode));
}

// Replaces the pixels behind an existing handle, so the handle itself stays the same. An unknown
// handle is ignored without any result to tell the caller.
void SetRectRgn(HRGN handle, int left, int top, int right, int bottom) {
  if (RegionObject* r = FindRegion(handle)) {
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
    r->region = Region::FromRect(left, top, right, bottom);
  }
}

// The destination must already be a region, as its old contents are overwritten. It may also be
// one of the sources, since Combine returns a separate region before the assignment.
int CombineRgn(HRGN destination, HRGN source1, HRGN source2, int mode) {
  RegionObject* d = FindRegion(destination);
  RegionObject* a = FindRegion(source1);
  if (!d || !a) return ERROR;
  // A copy is settled before the second source is looked up, so RGN_COPY works with a null
  // source2.
  if (mode == RGN_COPY) {
    d->region = a->region;
    return d->region.Type();
  }
  RegionObject* b = FindRegion(source2);
  if (!b) return ERROR;
  SetOp op;
  switch (mode) {
    case RGN_AND: op = SetOp::And; break;
    case RGN_OR: op = SetOp::Or; break;
    case RGN_XOR: op = SetOp::Xor; break;
    case RGN_DIFF: op = SetOp::Diff; break;
    default: return ERROR;
  }
  d->region = Region::Combine(a->region, b->region, op);
  return d->region.Type();
}

int OffsetRgn(HRGN handle, int dx, int dy) {
  RegionObject* r = FindRegion(handle);
  if (!r) return ERROR;
  r->region.Offset(dx, dy);
  return r->region.Type();
}

int GetRgnBox(HRGN handle, LPRECT box) {
  RegionObject* r = FindRegion(handle);
  if (!r || !box) return ERROR;
  *box = r->region.Box();
  return r->region.Type();
}

BOOL PtInRegion(HRGN handle, int x, int y) {
  RegionObject* r = FindRegion(handle);
  return r && r->region.Contains(x, y);
}

BOOL RectInRegion(HRGN handle, LPCRECT rect) {
  RegionObject* r = FindRegion(handle);
  return r && rect && r->region.Intersects(*rect);
}

BOOL EqualRgn(HRGN handle1, HRGN handle2) {
  RegionObject* a = FindRegion(handle1);
  RegionObject* b = FindRegion(handle2);
  // Two unknown handles do not count as equal; both must name a region.
  return a && b && a->region == b->region;
}
