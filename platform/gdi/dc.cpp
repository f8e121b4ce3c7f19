/*
 * Creates, retargets, parks and releases device contexts, and works out the clip that limits
 * drawing on them. A window DC comes from the parked list or a new allocation, gets a handle from
 * the object table and is then aimed at a surface; a memory DC is newly allocated and starts with
 * the stock bitmap. The clip is cached in the DC, so code that changes the origin, the surface
 * clip or the selected clip has to invalidate it. Saving and restoring work on whole DCState
 * copies, with the selected bitmap's back link adjusted on restore.
 */
#include "gdi/dc.h"

#include "gdi/gdi_internal.h"
#include "gdi/stock.h"

namespace zt::gdi {
namespace {

ScreenMetrics& MutableScreen() {
  static ScreenMetrics metrics;
  return metrics;
}

// The objects a new DC holds, looked up once (stock objects never change).
void InitState(DCState& state) {
  static const struct {
    uintptr_t pen = StockHandle(BLACK_PEN);
    uintptr_t brush = StockHandle(WHITE_BRUSH);
    uintptr_t font = StockHandle(SYSTEM_FONT);
  } stock;
  state.pen.Reset(stock.pen);
  state.brush.Reset(stock.brush);
  state.font.Reset(stock.font);
}

// Right and bottom are exclusive, so a box 0,0 to 640,480 lies within a 640 by 480 target.
bool WithinTarget(const RECT& box, const PixelBuffer& target) {
  return box.left >= 0 && box.top >= 0 && box.right <= target.width && box.bottom <= target.height;
}

// Window DCs live for one paint or one GetDC. The last few released are
// kept and handed out again in a new DC's state, so that a paint allocates
// nothing; their handles come from the table as for any new object.
constexpr size_t kParkedLimit = 4;
std::vector<std::unique_ptr<DeviceContext>>& Parked() {
  // The vector is allocated and not destroyed, so parked DCs aren't torn down among the static
  // objects at program exit.
  static auto* parked = new std::vector<std::unique_ptr<DeviceContext>>;
  return *parked;
}

// Lets go of every object the DC holds, in the order its destruction would.
void DropObjects(DeviceContext& dc) {
  dc.saved.clear();
  dc.state.clip.reset();
  dc.state.bitmap.Reset(0);
  dc.state.font.Reset(0);
  dc.state.brush.Reset(0);
  dc.state.pen.Reset(0);
}

// A window DC as new: a parked one reset, or a new one.
std::unique_ptr<DeviceContext> NewSurfaceDC() {
  auto& parked = Parked();
  if (parked.empty()) return std::make_unique<DeviceContext>();
  std::unique_ptr<DeviceContext> dc = std::move(parked.back());
  parked.pop_back();
  // DropObjects has already emptied the saved states. The old surfaceClip may stay behind because
  // it is ignored while hasSurfaceClip is false, and memory is still false since only window DCs
  // are parked.
  dc->surface = nullptr;
  dc->originX = dc->originY = 0;
  dc->hasSurfaceClip = false;
  dc->state = DCState{};
  dc->InvalidateClip();
  return dc;
}

HDC RegisterSurfaceDC() {
  std::unique_ptr<DeviceContext> dc = NewSurfaceDC();
  InitState(dc->state);
  return Make<HDC>(Register(std::move(dc)));
}

// Memory DCs are refused, so the surface functions can't retarget or park one.
DeviceContext* FindSurfaceDC(HDC handle) {
  DeviceContext* dc = FindDC(handle);
  return dc && !dc->memory ? dc : nullptr;
}

void Retarget(DeviceContext& dc, PixelBuffer* target, int originX, int originY) {
  dc.surface = target;
  dc.originX = originX;
  dc.originY = originY;
  // This only clears a flag, so callers may set the surface clip afterwards; the new clip is
  // computed at the next Clip() call.
  dc.InvalidateClip();
}

}  // namespace

const ScreenMetrics& Screen() {
  return MutableScreen();
}

// Zero or negative values keep the present metric, so dpi stays positive for the divisions in
// GetDeviceCaps.
void SetScreenMetrics(int width, int height, int dpi) {
  ScreenMetrics& m = MutableScreen();
  if (width > 0) m.width = width;
  if (height > 0) m.height = height;
  if (dpi > 0) m.dpi = dpi;
}

const Region& DeviceContext::ComputeClip() {
  PixelBuffer target = Target();
  // Clip() compares this with the current target, which lets it notice another bitmap or a resized
  // surface without an InvalidateClip call.
  cachedTarget_ = target;
  clipValid_ = true;
  // A window DC's clip inside its surface is taken as it is.
  const bool inside = hasSurfaceClip && WithinTarget(surfaceClip.Box(), target);
  // Here clip_ points at surfaceClip itself, which saves copying the region when nothing else
  // narrows it.
  if (inside && !state.clip) return *(clip_ = &surfaceClip);
  if (inside) {
    clipCache_ = surfaceClip;
  } else {
    clipCache_.SetRect(0, 0, target.width, target.height);
    if (hasSurfaceClip) clipCache_ = Region::Combine(clipCache_, surfaceClip, SetOp::And);
  }
  if (state.clip) {
    // The shift is made on a copy because state.clip has to stay logical. With origin (10, 20), a
    // clip 0,0 to 50,50 becomes 10,20 to 60,70 in device coordinates.
    Region user = *state.clip;
    user.Offset(originX, originY);
    clipCache_ = Region::Combine(clipCache_, user, SetOp::And);
  }
  return *(clip_ = &clipCache_);
}

HDC CreateSurfaceDC(PixelBuffer* target, int originX, int originY, HRGN clip) {
  HDC handle = RegisterSurfaceDC();
  RetargetSurfaceDC(handle, target, originX, originY, clip);
  return handle;
}

HDC CreateSurfaceDC(PixelBuffer* target, int originX, int originY, const RECT& clip) {
  HDC handle = RegisterSurfaceDC();
  RetargetSurfaceDC(handle, target, originX, originY, clip);
  return handle;
}

void RetargetSurfaceDC(HDC handle, PixelBuffer* target, int originX, int originY, HRGN clip) {
  DeviceContext* dc = FindSurfaceDC(handle);
  if (!dc) return;
  Retarget(*dc, target, originX, originY);
  RegionObject* region = FindRegion(clip);
  // A handle that names no region leaves the DC open to its whole surface.
  dc->hasSurfaceClip = region != nullptr;
  if (region) dc->surfaceClip = region->region;
}

void RetargetSurfaceDC(HDC handle, PixelBuffer* target, int originX, int originY,
                       const RECT& clip) {
  DeviceContext* dc = FindSurfaceDC(handle);
  if (!dc) return;
  Retarget(*dc, target, originX, originY);
  dc->hasSurfaceClip = true;
  dc->surfaceClip.SetRect(clip.left, clip.top, clip.right, clip.bottom);
}

void DeleteSurfaceDC(HDC handle) {
  DeviceContext* dc = FindSurfaceDC(handle);
  if (!dc) return;
  auto& parked = Parked();
  if (parked.size() >= kParkedLimit) {
    Release(V(handle));
    return;
  }
  // A parked DC must not keep pens, fonts or saved states alive while it waits.
  DropObjects(*dc);
  // Detach passes ownership out of the table, ending the handle. The cast holds because
  // FindSurfaceDC has already checked the object's kind.
  if (std::unique_ptr<Object> object = Detach(V(handle)))
    parked.emplace_back(static_cast<DeviceContext*>(object.release()));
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
  // The bitmap may outlive this DC, so its link to the handle is cleared first.
  if (auto* bitmap = static_cast<BitmapObject*>(dc->state.bitmap.get())) bitmap->selectedInto = 0;
  return Release(V(handle));
}

int SaveDC(HDC handle) {
  DeviceContext* dc = FindDC(handle);
  if (!dc) return 0;
  dc->saved.push_back(dc->state);
  // The depth counts from 1 and can be passed to RestoreDC as the level.
  return static_cast<int>(dc->saved.size());
}

BOOL RestoreDC(HDC handle, int level) {
  DeviceContext* dc = FindDC(handle);
  if (!dc) return FALSE;
  int count = static_cast<int>(dc->saved.size());
  // Negative levels count back from the newest. With three saved states, -1 becomes 3 and -3
  // becomes 1, while -4 becomes 0 and is refused.
  if (level < 0) level = count + 1 + level;
  if (level < 1 || level > count) return FALSE;
  auto* before = static_cast<BitmapObject*>(dc->state.bitmap.get());
  dc->state = dc->saved[static_cast<size_t>(level - 1)];
  // The restored state and those above it are discarded: restoring level 2 of 3 leaves one.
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
    // Millimetres, from 25.4 to the inch in whole numbers: 640 * 254 / (96 * 10) gives 169.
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
