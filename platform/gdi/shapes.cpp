// Lines and filled figures: outline with the selected pen, interior with
// the selected brush, both in the DC's binary raster operation.
#include <algorithm>
#include <vector>

#include "gdi/paint.h"
#include "gdi/stroke.h"

using namespace zt::gdi;

namespace {

int PenWidth(DeviceContext& dc) {
  Pen* pen = dc.CurrentPen();
  return pen ? pen->width : 1;
}

int PenStyle(DeviceContext& dc) {
  Pen* pen = dc.CurrentPen();
  return pen ? pen->style : PS_SOLID;
}

Stroke PenStroke(DeviceContext& dc, const POINT* points, int count, bool closed) {
  return StrokePath(points, count, closed, PenWidth(dc), PenStyle(dc));
}

// The pen's pixels, and the gaps of a dashed pen in the background colour
// when the background mode is opaque.
void PaintStroke(DeviceContext& dc, const Stroke& stroke, uint32_t pen) {
  PaintRegion(dc, stroke.on, pen, dc.state.rop2);
  if (!stroke.off.Empty() && dc.state.bkMode == OPAQUE) {
    PaintRegion(dc, stroke.off, DevicePixel(dc, dc.state.bkColor), dc.state.rop2);
  }
}

std::vector<POINT> ToDevicePoints(const DeviceContext& dc, const POINT* points, int count) {
  std::vector<POINT> out(points, points + count);
  for (POINT& p : out) p = ClampPoint(POINT{p.x + dc.originX, p.y + dc.originY});
  return out;
}

// Whether any pixel of a path stroked with `width` can be inside the clip.
bool PathVisible(DeviceContext& dc, const POINT* points, int count, int width) {
  RECT box{points[0].x, points[0].y, points[0].x, points[0].y};
  for (int i = 1; i < count; ++i) {
    box.left = std::min(box.left, points[i].x);
    box.top = std::min(box.top, points[i].y);
    box.right = std::max(box.right, points[i].x);
    box.bottom = std::max(box.bottom, points[i].y);
  }
  int reach = width / 2 + 1;
  return dc.Clip().Intersects(
      RECT{box.left - reach, box.top - reach, box.right + reach, box.bottom + reach});
}

// Paints the interior (minus the outline, so that XOR modes touch every
// pixel once) and then the outline.
void PaintFigure(DeviceContext& dc, const Region& interior, const Stroke& outline) {
  auto brush = SelectedBrushPixel(dc);
  auto pen = SelectedPenPixel(dc);
  if (brush) {
    Region inside = interior;
    if (pen) {
      inside = Region::Combine(inside, outline.on, SetOp::Diff);
      if (!outline.off.Empty()) inside = Region::Combine(inside, outline.off, SetOp::Diff);
    }
    PaintRegion(dc, inside, *brush, dc.state.rop2);
  }
  if (pen) PaintStroke(dc, outline, *pen);
}

// The pen path of a box figure: inside the box, and wholly inside it for
// PS_INSIDEFRAME pens.
RECT PenBox(DeviceContext& dc, RECT box) {
  Pen* pen = dc.CurrentPen();
  if (pen && pen->style == PS_INSIDEFRAME && pen->width > 1) {
    int inset = pen->width / 2;
    box = RECT{box.left + inset, box.top + inset, box.right - inset, box.bottom - inset};
  }
  return box;
}

// A thin solid pen's line along an axis: the rectangle of its pixels, end
// point left out, exactly as StrokePath walks it. False for other lines.
bool ThinAxisLine(const Pen& pen, POINT a, POINT b, RECT& out) {
  const int style = pen.style;
  if (pen.width > 1 || style == PS_DASH || style == PS_DOT || style == PS_DASHDOT ||
      style == PS_DASHDOTDOT)
    return false;
  if (a.y == b.y) {
    out = RECT{a.x < b.x ? a.x : b.x + 1, a.y, a.x < b.x ? b.x : a.x + 1, a.y + 1};
    return true;
  }
  if (a.x == b.x) {
    out = RECT{a.x, a.y < b.y ? a.y : b.y + 1, a.x + 1, a.y < b.y ? b.y : a.y + 1};
    return true;
  }
  return false;
}

}  // namespace

BOOL LineTo(HDC handle, int x, int y) {
  DeviceContext* dc = FindDC(handle);
  if (!dc) return FALSE;
  POINT path[2] = {dc->state.position, POINT{x, y}};
  dc->state.position = POINT{x, y};
  // The pen is read once, and its colour converted only for a line that
  // reaches the clip: most of the frame's lines lie outside a tick's strip.
  const Pen* pen = dc->CurrentPen();
  if (!pen || pen->style == PS_NULL) return TRUE;
  POINT points[2];  // in device coordinates, on the stack: lines are many
  for (int i = 0; i < 2; ++i)
    points[i] = ClampPoint(POINT{path[i].x + dc->originX, path[i].y + dc->originY});
  if (!PathVisible(*dc, points, 2, pen->width)) return TRUE;
  const uint32_t pixel = DevicePixel(*dc, pen->color);
  // The ruler's marks and frames: a rectangle, without building a stroke.
  if (RECT r; ThinAxisLine(*pen, points[0], points[1], r)) {
    PaintRect(*dc, r.left, r.top, r.right, r.bottom, pixel, dc->state.rop2);
    return TRUE;
  }
  PaintStroke(*dc, PenStroke(*dc, points, 2, false), pixel);
  return TRUE;
}

BOOL Polyline(HDC handle, const POINT* points, int count) {
  DeviceContext* dc = FindDC(handle);
  if (!dc || !points || count < 2) return FALSE;
  auto pen = SelectedPenPixel(*dc);
  if (!pen) return TRUE;
  auto device = ToDevicePoints(*dc, points, count);
  PaintStroke(*dc, PenStroke(*dc, device.data(), count, false), *pen);
  return TRUE;
}

BOOL Rectangle(HDC handle, int left, int top, int right, int bottom) {
  DeviceContext* dc = FindDC(handle);
  if (!dc) return FALSE;
  RECT box = ClampRect(ToDevice(*dc, Normalized(RECT{left, top, right, bottom})));
  // The interior leaves out the right column and bottom row, which the
  // outline (or, with a null pen, nothing) covers.
  Region interior = Region::FromRect(box.left, box.top, box.right - 1, box.bottom - 1);
  Stroke outline;
  if (SelectedPenPixel(*dc) && box.right - box.left >= 1 && box.bottom - box.top >= 1) {
    RECT p = PenBox(*dc, box);
    POINT path[4] = {
        {p.left, p.top}, {p.right - 1, p.top}, {p.right - 1, p.bottom - 1}, {p.left, p.bottom - 1}};
    outline = PenStroke(*dc, path, 4, true);
    if (p.right - p.left == 1 || p.bottom - p.top == 1) {
      outline = Stroke{Region::FromRect(p.left, p.top, p.right, p.bottom), Region()};
    }
  }
  PaintFigure(*dc, interior, outline);
  return TRUE;
}

BOOL Ellipse(HDC handle, int left, int top, int right, int bottom) {
  DeviceContext* dc = FindDC(handle);
  if (!dc) return FALSE;
  RECT box = ClampRect(ToDevice(*dc, Normalized(RECT{left, top, right, bottom})));
  if (!SelectedPenPixel(*dc)) {
    PaintFigure(*dc, ScanEllipse(box.left, box.top, box.right - 1, box.bottom - 1).ToRegion(),
                Stroke{});
    return TRUE;
  }
  RECT p = PenBox(*dc, box);
  int w = PenWidth(*dc);
  Region outer = ScanEllipse(p.left, p.top, p.right, p.bottom).ToRegion();
  Region inner = ScanEllipse(p.left + w, p.top + w, p.right - w, p.bottom - w).ToRegion();
  PaintFigure(*dc, inner, Stroke{Region::Combine(outer, inner, SetOp::Diff), Region()});
  return TRUE;
}

BOOL Polygon(HDC handle, const POINT* points, int count) {
  DeviceContext* dc = FindDC(handle);
  if (!dc || !points || count < 2) return FALSE;
  auto device = ToDevicePoints(*dc, points, count);
  Region interior = ScanPolygon(device.data(), count, dc->state.polyFillMode);
  Stroke outline;
  if (SelectedPenPixel(*dc)) outline = PenStroke(*dc, device.data(), count, true);
  PaintFigure(*dc, interior, outline);
  return TRUE;
}
