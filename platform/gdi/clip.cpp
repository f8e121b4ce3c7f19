// Clipping calls: the DC's own clip region, in logical coordinates.
#include "gdi/dc.h"

using namespace zt::gdi;

namespace {

// The clip region's type as the DC now sees it (logical clip and surface).
int ClipType(DeviceContext& dc) {
  return dc.Clip().Type();
}

// With no clip selected, the whole drawable region stands in, moved from device to logical
// coordinates. For an origin of (10, 20), a device region 0,0 to 100,100 becomes -10,-20 to 90,80.
Region CurrentLogicalClip(DeviceContext& dc) {
  if (dc.state.clip) return *dc.state.clip;
  Region all = dc.Clip();
  all.Offset(-dc.originX, -dc.originY);
  return all;
}

}  // namespace

int SelectClipRgn(HDC handle, HRGN region) {
  DeviceContext* dc = FindDC(handle);
  if (!dc) return ERROR;
  if (!region) {
    // A null region removes the DC's own clip, leaving the target and any surface clip as the only
    // limits.
    dc->state.clip.reset();
  } else {
    RegionObject* r = FindRegion(region);
    if (!r) return ERROR;
    dc->state.clip = r->region;
  }
  // This has to come before ClipType, which would otherwise report the type of the cached clip.
  dc->InvalidateClip();
  return ClipType(*dc);
}

int IntersectClipRect(HDC handle, int left, int top, int right, int bottom) {
  DeviceContext* dc = FindDC(handle);
  if (!dc) return ERROR;
  dc->state.clip = Region::Combine(CurrentLogicalClip(*dc),
                                   Region::FromRect(left, top, right, bottom), SetOp::And);
  dc->InvalidateClip();
  return ClipType(*dc);
}

int ExcludeClipRect(HDC handle, int left, int top, int right, int bottom) {
  DeviceContext* dc = FindDC(handle);
  if (!dc) return ERROR;
  // Diff needs something to subtract from, so without a selected clip the rectangle is cut out of
  // everything drawable.
  dc->state.clip = Region::Combine(CurrentLogicalClip(*dc),
                                   Region::FromRect(left, top, right, bottom), SetOp::Diff);
  dc->InvalidateClip();
  return ClipType(*dc);
}

int GetClipBox(HDC handle, LPRECT box) {
  DeviceContext* dc = FindDC(handle);
  if (!dc || !box) return ERROR;
  const Region& clip = dc->Clip();
  RECT r = clip.Box();
  // An empty clip's box is handed back as it is, since it has no position to convert.
  if (!clip.Empty()) {
    r.left -= dc->originX;
    r.right -= dc->originX;
    r.top -= dc->originY;
    r.bottom -= dc->originY;
  }
  *box = r;
  return clip.Type();
}

BOOL PtVisible(HDC handle, int x, int y) {
  DeviceContext* dc = FindDC(handle);
  // Clip() is in device coordinates, so the logical point is moved by the origin first.
  return dc && dc->Clip().Contains(x + dc->originX, y + dc->originY);
}

BOOL RectVisible(HDC handle, LPCRECT rect) {
  DeviceContext* dc = FindDC(handle);
  if (!dc || !rect) return FALSE;
  RECT r{rect->left + dc->originX, rect->top + dc->originY, rect->right + dc->originX,
         rect->bottom + dc->originY};
  return dc->Clip().Intersects(r);
}
