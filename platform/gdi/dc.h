// Device contexts: a drawing state over a target of pixels, either a
// window's surface (given by the window manager) or the bitmap selected
// into a memory context.
#pragma once

#include <optional>
#include <vector>

#include "backend/backend.h"
#include "gdi/bitmap.h"
#include "gdi/objects.h"
#include "gdi/region.h"

namespace zt::gdi {

// What SaveDC keeps.
struct DCState {
  ObjRef pen;
  ObjRef brush;
  ObjRef font;
  ObjRef bitmap;  // memory DCs only
  COLORREF textColor = RGB(0, 0, 0);
  COLORREF bkColor = RGB(255, 255, 255);
  int bkMode = OPAQUE;
  int rop2 = R2_COPYPEN;
  int polyFillMode = ALTERNATE;
  UINT textAlign = TA_LEFT | TA_TOP;
  POINT position{0, 0};
  std::optional<Region> clip;  // logical coordinates
};

struct DeviceContext : Object {
  DeviceContext() : Object(Kind::DC) {}

  bool memory = false;
  PixelBuffer* surface = nullptr;  // window surface DCs
  int originX = 0, originY = 0;    // device position of logical (0, 0)
  bool hasSurfaceClip = false;
  Region surfaceClip;  // device coordinates, while hasSurfaceClip
  DCState state;
  std::vector<DCState> saved;

  // The pixels drawn into (empty for a memory DC without a real bitmap).
  PixelBuffer Target() const {
    if (!memory) return surface ? *surface : PixelBuffer{};
    auto* bitmap = static_cast<BitmapObject*>(state.bitmap.get());
    return bitmap ? bitmap->View() : PixelBuffer{};
  }
  bool Monochrome() const {
    if (!memory) return false;
    auto* bitmap = static_cast<BitmapObject*>(state.bitmap.get());
    return !bitmap || bitmap->monochrome;
  }
  // Everything drawing may touch, in device coordinates.
  const Region& Clip() {
    if (clipValid_ && SameTarget()) return *clip_;
    return ComputeClip();
  }
  void InvalidateClip() { clipValid_ = false; }

  Pen* CurrentPen() const { return static_cast<Pen*>(state.pen.get()); }
  Brush* CurrentBrush() const { return static_cast<Brush*>(state.brush.get()); }

 private:
  bool SameTarget() const {
    PixelBuffer target = Target();
    return target.width == cachedTarget_.width && target.height == cachedTarget_.height &&
           target.pixels == cachedTarget_.pixels;
  }
  const Region& ComputeClip();

  const Region* clip_ = &clipCache_;  // surfaceClip itself, or clipCache_
  Region clipCache_;
  bool clipValid_ = false;
  PixelBuffer cachedTarget_{};
};

inline DeviceContext* FindDC(HDC handle) {
  return FindAs<DeviceContext>(V(handle), Kind::DC);
}

// Screen metrics for GetDeviceCaps and new compatible bitmaps.
struct ScreenMetrics {
  int width = 640;
  int height = 480;
  int dpi = 96;
};
const ScreenMetrics& Screen();

}  // namespace zt::gdi
