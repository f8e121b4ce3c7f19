/*
 * Turns a brush handle, or the brush or pen selected in a DC, into the pixel to paint, passing
 * through DevicePixel so that a monochrome target gets black or white. An empty result tells the
 * caller to paint nothing.
 */
#include "gdi/paint.h"

#include "gdi/gdi_internal.h"

namespace zt::gdi {
namespace {

COLORREF (*gSysColor)(int) = nullptr;

}  // namespace

void SetSysColorSource(COLORREF (*sysColor)(int index)) {
  gSysColor = sysColor;
}

std::optional<uint32_t> BrushPixel(DeviceContext& dc, HBRUSH handle) {
  uintptr_t value = V(handle);
  // No clash with real brushes: table handles start at 0x100.
  if (value >= 1 && value <= 31) {
    if (!gSysColor) return std::nullopt;
    return DevicePixel(dc, gSysColor(static_cast<int>(value - 1)));
  }
  auto* brush = FindAs<Brush>(value, Kind::Brush);
  if (!brush || brush->null) return std::nullopt;
  return DevicePixel(dc, brush->color);
}

std::optional<uint32_t> SelectedBrushPixel(DeviceContext& dc) {
  Brush* brush = dc.CurrentBrush();
  if (!brush || brush->null) return std::nullopt;
  return DevicePixel(dc, brush->color);
}

std::optional<uint32_t> SelectedPenPixel(DeviceContext& dc) {
  Pen* pen = dc.CurrentPen();
  if (!pen || pen->style == PS_NULL) return std::nullopt;
  return DevicePixel(dc, pen->color);
}

}  // namespace zt::gdi
