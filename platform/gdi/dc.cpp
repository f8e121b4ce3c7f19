#include "gdi/dc.h"

#include "gdi/gdi_internal.h"
#include "gdi/stock.h"

namespace zt::gdi {
namespace {

ScreenMetrics& MutableScreen() {
  static ScreenMetrics metrics;
  return metrics;
}

void InitState(DCState& state) {
  state.pen = ObjRef(StockHandle(BLACK_PEN));
  state.brush = ObjRef(StockHandle(WHITE_BRUSH));
  state.font = ObjRef(StockHandle(SYSTEM_FONT));
}

bool WithinTarget(const RECT& box, const PixelBuffer& target) {
  return box.left >= 0 && box.top >= 0 && box.right <= target.width && box.bottom <= target.height;
}

}  // namespace

const ScreenMetrics& Screen() { return MutableScreen(); }

void SetScreenMetrics(int width, int height, int dpi) {
  ScreenMetrics& m = MutableScreen();
  if (width > 0) m.width = width;
  if (height > 0) m.height = height;
  if (dpi > 0) m.dpi = dpi;
}

PixelBuffer DeviceContext::Target() const {
  if (!memory) return surface ? *surface : PixelBuffer{};
  auto* bitmap = static_cast<BitmapObject*>(state.bitmap.get());
  return bitmap ? bitmap->View() : PixelBuffer{};
}

bool DeviceContext::Monochrome() const {
  if (!memory) return false;
  auto* bitmap = static_cast<BitmapObject*>(state.bitmap.get());
  return !bitmap || bitmap->monochrome;
}

const Region& DeviceContext::Clip() {
  PixelBuffer target = Target();
  if (clipValid_ && target.width == cachedTarget_.width && target.height == cachedTarget_.height &&
      target.pixels == cachedTarget_.pixels) {
    return clipCache_;
  }
  cachedTarget_ = target;
  if (surfaceClip && WithinTarget(surfaceClip->Box(), target)) {
    clipCache_ = *surfaceClip;  // a window DC's clip lies inside its surface
  } else {
    clipCache_ = Region::FromRect(0, 0, target.width, target.height);
    if (surfaceClip) clipCache_ = Region::Combine(clipCache_, *surfaceClip, SetOp::And);
  }
  if (state.clip) {
    Region user = *state.clip;
    user.Offset(originX, originY);
    clipCache_ = Region::Combine(clipCache_, user, SetOp::And);
  }
  clipValid_ = true;
  return clipCache_;
}

DeviceContext* FindDC(HDC handle) { return FindAs<DeviceContext>(V(handle), Kind::DC); }

HDC CreateSurfaceDC(PixelBuffer* target, int originX, int originY, HRGN clip) {
  auto dc = std::make_unique<DeviceContext>();
  InitState(dc->state);
  HDC handle = Make<HDC>(Register(std::move(dc)));
  RetargetSurfaceDC(handle, target, originX, originY, clip);
  return handle;
}

void RetargetSurfaceDC(HDC handle, PixelBuffer* target, int originX, int originY, HRGN clip) {
  DeviceContext* dc = FindDC(handle);
  if (!dc || dc->memory) return;
  dc->surface = target;
  dc->originX = originX;
  dc->originY = originY;
  RegionObject* region = FindRegion(clip);
  dc->surfaceClip = region ? std::optional<Region>(region->region) : std::nullopt;
  dc->InvalidateClip();
}

void DeleteSurfaceDC(HDC handle) {
  DeviceContext* dc = FindDC(handle);
  if (dc && !dc->memory) Release(V(handle));
}

}  // namespace zt::gdi

using namespace zt::gdi;

HDC CreateCompatibleDC(HDC) {
  auto dc = std::make_unique<DeviceContext>();
  dc->memory = true;
  InitState(dc->state);
  dc->state.bitmap = ObjRef(StockHandle(kStockBitmap));
  return Make<HDC>(Register(std::move(dc)));
}

BOOL DeleteDC(HDC handle) {
  DeviceContext* dc = FindDC(handle);
  // A window's DC belongs to the window manager, which releases it.
  if (!dc || !dc->memory) return FALSE;
  if (auto* bitmap = static_cast<BitmapObject*>(dc->state.bitmap.get())) bitmap->selectedInto = 0;
  return Release(V(handle));
}

int SaveDC(HDC handle) {
  DeviceContext* dc = FindDC(handle);
  if (!dc) return 0;
  dc->saved.push_back(dc->state);
  return static_cast<int>(dc->saved.size());
}

BOOL RestoreDC(HDC handle, int level) {
  DeviceContext* dc = FindDC(handle);
  if (!dc) return FALSE;
  int count = static_cast<int>(dc->saved.size());
  if (level < 0) level = count + 1 + level;
  if (level < 1 || level > count) return FALSE;
  auto* before = static_cast<BitmapObject*>(dc->state.bitmap.get());
  dc->state = dc->saved[static_cast<size_t>(level - 1)];
  dc->saved.resize(static_cast<size_t>(level - 1));
  auto* after = static_cast<BitmapObject*>(dc->state.bitmap.get());
  if (before != after) {
    if (before) before->selectedInto = 0;
    if (after) after->selectedInto = V(handle);
  }
  dc->InvalidateClip();
  return TRUE;
}

int GetDeviceCaps(HDC, int index) {
  const ScreenMetrics& m = Screen();
  switch (index) {
    case HORZRES: return m.width;
    case VERTRES: return m.height;
    case HORZSIZE: return m.width * 254 / (m.dpi * 10);
    case VERTSIZE: return m.height * 254 / (m.dpi * 10);
    case BITSPIXEL: return 24;
    case PLANES: return 1;
    case NUMCOLORS: return -1;
    case LOGPIXELSX:
    case LOGPIXELSY: return m.dpi;
    case RASTERCAPS: return RC_BITBLT | RC_STRETCHBLT;
    default: return 0;
  }
}
