// Shared helpers of the drawing calls.
#pragma once

#include <optional>

#include "gdi/raster.h"

namespace zt::gdi {

// The pixel a brush paints in this DC, or nothing for a null or unknown
// brush. Brush values 1..31 are system colours (value - 1).
std::optional<uint32_t> BrushPixel(DeviceContext& dc, HBRUSH brush);
// The same for the DC's selected brush and pen.
std::optional<uint32_t> SelectedBrushPixel(DeviceContext& dc);
std::optional<uint32_t> SelectedPenPixel(DeviceContext& dc);

// Coordinates of figures are kept within the 16-bit range of the
// interface, so that no call can make the rasteriser walk or allocate
// without bound.
constexpr int kCoordinateLimit = 32767;
inline int ClampCoordinate(int v) {
  return v < -kCoordinateLimit ? -kCoordinateLimit : v > kCoordinateLimit ? kCoordinateLimit : v;
}
inline POINT ClampPoint(POINT p) {
  return POINT{ClampCoordinate(p.x), ClampCoordinate(p.y)};
}
inline RECT ClampRect(RECT r) {
  return RECT{ClampCoordinate(r.left), ClampCoordinate(r.top), ClampCoordinate(r.right),
              ClampCoordinate(r.bottom)};
}

inline RECT ToDevice(const DeviceContext& dc, RECT r) {
  return RECT{r.left + dc.originX, r.top + dc.originY, r.right + dc.originX, r.bottom + dc.originY};
}
inline RECT Normalized(RECT r) {
  if (r.left > r.right) std::swap(r.left, r.right);
  if (r.top > r.bottom) std::swap(r.top, r.bottom);
  return r;
}
// A region in logical coordinates moved to device coordinates.
inline Region ToDevice(const DeviceContext& dc, Region r) {
  r.Offset(dc.originX, dc.originY);
  return r;
}

}  // namespace zt::gdi
