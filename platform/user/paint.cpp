// Update regions, painting and device contexts on window pixels.
#include <algorithm>

#include "gdi/gdi_internal.h"
#include "user/user_state.h"

namespace zt::user {
namespace {

constexpr uint32_t kFreshPixel = 0x00FFFFFF;

HRGN CopyRegion(HRGN source) {
  HRGN copy = CreateRectRgn(0, 0, 0, 0);
  if (source) CombineRgn(copy, copy, source, RGN_OR);
  return copy;
}

// The handed-out DCs are kept sorted by handle value.
auto FindLiveDC(uintptr_t value) {
  auto& dcs = UserState().dcs;
  return std::lower_bound(dcs.begin(), dcs.end(), value,
                          [](const auto& entry, uintptr_t v) { return entry.first < v; });
}

void AddLiveDC(HDC dc, const LiveDC& live) {
  uintptr_t value = HandleValue(dc);
  UserState().dcs.emplace(FindLiveDC(value), value, live);
}

// A clip in surface coordinates: a region (owned), or without one a
// rectangle.
struct SurfaceClip {
  HRGN region = nullptr;
  RECT rect{};
};

HDC RegisterDC(Window* w, bool client, bool paint, const SurfaceClip& clip) {
  Window* top = TopLevelOf(w);
  POINT origin = client ? ClientOriginInSurface(w) : WindowOriginInSurface(w);
  PixelBuffer* target = &top->surface->buffer;
  HDC dc = clip.region ? zt::gdi::CreateSurfaceDC(target, origin.x, origin.y, clip.region)
                       : zt::gdi::CreateSurfaceDC(target, origin.x, origin.y, clip.rect);
  if (!dc) {
    if (clip.region) DeleteObject(clip.region);
    return nullptr;
  }
  AddLiveDC(dc, LiveDC{w->handle, client, paint, clip.region, !clip.region, clip.rect});
  return dc;
}

PixelBuffer& ScratchBuffer() {
  static uint32_t pixel = 0;
  static PixelBuffer buffer{1, 1, 1, &pixel};
  return buffer;
}

// The update area's bounding box (client coordinates) and its kind:
// NULLREGION, SIMPLEREGION or COMPLEXREGION.
int UpdateBox(const Window* w, RECT& box) {
  if (w->update) return GetRgnBox(w->update, &box);
  box = w->updateRect;
  return IsRectEmpty(&box) ? NULLREGION : SIMPLEREGION;
}

// A non-null update region is never one rectangle or empty (SettleUpdate).
bool HasUpdate(const Window* w) {
  return w->update || !IsRectEmpty(&w->updateRect);
}

// The update area's bounding box within the client area; empty for none.
RECT PaintBox(const Window* w) {
  RECT box;
  if (UpdateBox(w, box) == NULLREGION) return RECT{};
  RECT client = ClientRectOf(w);
  IntersectRect(&box, &box, &client);
  return box;
}

// The update area as a region, made from the rectangle if it is one, for
// combining with an area that is not a rectangle.
HRGN UpdateRegion(Window* w) {
  if (!w->update) {
    w->update = RectRgn(w->updateRect);
    SetRectEmpty(&w->updateRect);
  }
  return w->update;
}

// After a combine: an update region that became one rectangle is kept as
// the rectangle, one that became empty leaves the window valid.
void SettleUpdate(Window* w) {
  RECT box;
  int kind = GetRgnBox(w->update, &box);
  if (kind == COMPLEXREGION) return;
  if (kind != SIMPLEREGION) return ClearUpdate(w);
  DeleteObject(w->update);
  w->update = nullptr;
  w->updateRect = box;
}

// Whether two non-empty rectangles together make one rectangle (one holds
// the other, or they share two opposite sides and meet); that rectangle.
bool UnionIsRect(const RECT& a, const RECT& b, RECT& both) {
  RECT u;
  UnionRect(&u, &a, &b);
  bool nested = EqualRect(&u, &a) || EqualRect(&u, &b);
  bool sameColumns =
      a.left == b.left && a.right == b.right && a.top <= b.bottom && b.top <= a.bottom;
  bool sameRows = a.top == b.top && a.bottom == b.bottom && a.left <= b.right && b.left <= a.right;
  if (!nested && !sameColumns && !sameRows) return false;
  both = u;
  return true;
}

// A paint DC's clip: the update area within the visible part, in surface
// coordinates. A one-rectangle update of an uncovered window (every clock
// tick) is cut as rectangles, without regions made and combined.
SurfaceClip PaintClip(Window* w) {
  POINT origin = ClientOriginInSurface(w);
  RECT box, area;
  if (UpdateBox(w, box) == SIMPLEREGION && UncoveredClient(w, area)) {
    OffsetRect(&box, origin.x, origin.y);
    SurfaceClip clip;
    IntersectRect(&clip.rect, &box, &area);
    return clip;
  }
  HRGN clip = w->update ? CopyRegion(w->update) : RectRgn(w->updateRect);
  OffsetRgn(clip, origin.x, origin.y);
  HRGN visible = VisibleRegion(w, true);
  CombineRgn(clip, clip, visible, RGN_AND);
  DeleteObject(visible);
  return SurfaceClip{clip, {}};
}

void SendPaintTree(HWND h) {
  Window* w = Find(h);
  if (!w) return;
  if (NeedsPaint(w)) SendLocal(w, WM_PAINT, 0, 0);
  if (!(w = Find(h))) return;
  std::vector<HWND> children = w->children;
  for (HWND c : children) SendPaintTree(c);
}

void MarkErase(Window* w, bool erase) {
  if (erase) w->erase = true;
}

// Adds `part`, already within the client area, to the update area of the
// window and of the children under it, as a rectangle while the update
// stays one.
void AddClientRect(Window* w, const RECT& part, bool erase) {
  if (IsRectEmpty(&part)) return;
  RECT both;
  if (!HasUpdate(w)) {
    w->updateRect = part;
  } else if (!w->update && UnionIsRect(w->updateRect, part, both)) {
    w->updateRect = both;
  } else {
    HRGN update = UpdateRegion(w), other = RectRgn(part);
    CombineRgn(update, update, other, RGN_OR);
    DeleteObject(other);
    SettleUpdate(w);
  }
  MarkErase(w, erase);
  for (HWND h : w->children) {
    Window* c = Find(h);
    RECT under;
    if (!c || !(c->style & WS_VISIBLE) || !IntersectRect(&under, &c->rect, &part)) continue;
    c->frameDirty = true;
    RECT inner = ClientInWindow(c);
    OffsetRect(&under, -(c->rect.left + inner.left), -(c->rect.top + inner.top));
    AddUpdateRect(c, under, erase);
  }
}

// The same for a part that is a region. Takes the handle.
void AddClientRegion(Window* w, HRGN part, bool erase) {
  RECT box;
  int kind = GetRgnBox(part, &box);
  if (kind != COMPLEXREGION) {
    DeleteObject(part);
    if (kind == SIMPLEREGION) AddClientRect(w, box, erase);
    return;
  }
  for (HWND h : w->children) {
    Window* c = Find(h);
    if (!c || !(c->style & WS_VISIBLE)) continue;
    HRGN under = RectRgn(c->rect);
    CombineRgn(under, under, part, RGN_AND);
    if (!RegionEmpty(under)) {
      c->frameDirty = true;
      RECT inner = ClientInWindow(c);
      OffsetRgn(under, -(c->rect.left + inner.left), -(c->rect.top + inner.top));
      AddUpdate(c, under, erase);
    }
    DeleteObject(under);
  }
  MarkErase(w, erase);
  // A window with nothing to update yet takes the part itself.
  if (!HasUpdate(w)) {
    w->update = part;
    return;
  }
  HRGN update = UpdateRegion(w);
  CombineRgn(update, update, part, RGN_OR);
  DeleteObject(part);
  SettleUpdate(w);
}

}  // namespace

void ClearUpdate(Window* w) {
  if (w->update) DeleteObject(w->update);
  w->update = nullptr;
  SetRectEmpty(&w->updateRect);
  w->erase = false;
}

void AddUpdateRect(Window* w, const RECT& rect, bool erase) {
  RECT client = ClientRectOf(w), part;
  IntersectRect(&part, &rect, &client);
  AddClientRect(w, part, erase);
}

void AddUpdate(Window* w, HRGN region, bool erase) {
  RECT box;
  if (GetRgnBox(region, &box) == SIMPLEREGION) return AddUpdateRect(w, box, erase);
  HRGN part = RectRgn(ClientRectOf(w));
  CombineRgn(part, part, region, RGN_AND);
  AddClientRegion(w, part, erase);
}

void InvalidateWhole(Window* w, bool erase) {
  AddClientRect(w, ClientRectOf(w), erase);
}

bool NeedsPaint(const Window* w) {
  return HasUpdate(w) && IsVisibleDeep(w) &&
         !(TopLevelOf(const_cast<Window*>(w))->style & WS_MINIMIZE);
}

void AddDamage(Window* top, const RECT& r) {
  Surface& s = *top->surface;
  RECT bounds{0, 0, s.buffer.width, s.buffer.height};
  RECT clipped;
  if (!IntersectRect(&clipped, &r, &bounds)) return;
  if (s.hasDamage) UnionRect(&s.damage, &s.damage, &clipped);
  else s.damage = clipped;
  s.hasDamage = true;
}

void PresentDamage(Window* top) {
  Surface& s = *top->surface;
  if (!s.hasDamage) return;
  s.hasDamage = false;
  DisplayBackend().Present(
      s.id, s.buffer, ScreenRect{s.damage.left, s.damage.top, s.damage.right, s.damage.bottom});
}

void PresentAll() {
  // Presenting runs no window code, so the z-order is read in place.
  const std::vector<HWND>& list = UserState().zorder;
  for (size_t i = 0; i < list.size(); ++i)
    if (Window* w = Find(list[i])) PresentDamage(w);
}

void ResizeSurface(Window* top, int width, int height) {
  Surface& s = *top->surface;
  width = std::max(width, 0);
  height = std::max(height, 0);
  std::vector<uint32_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height),
                               kFreshPixel);
  int keepW = std::min(width, s.buffer.width), keepH = std::min(height, s.buffer.height);
  for (int y = 0; y < keepH; ++y)
    std::copy_n(s.pixels.begin() + static_cast<long>(y) * s.buffer.stride, keepW,
                pixels.begin() + static_cast<long>(y) * width);
  s.pixels = std::move(pixels);
  s.buffer = PixelBuffer{width, height, width, s.pixels.empty() ? nullptr : s.pixels.data()};
  s.hasDamage = false;
}

void RetargetDCs(Window* top) {
  if (!top) return;
  for (auto& [value, dc] : UserState().dcs) {
    Window* w = Find(dc.hwnd);
    if (!w || TopLevelOf(w) != top) continue;
    if (!dc.paint) {
      DeleteObject(dc.clip);
      dc.clip = VisibleRegion(w, dc.client);
    }
    POINT origin = dc.client ? ClientOriginInSurface(w) : WindowOriginInSurface(w);
    HDC handle = HandleFromValue<HDC>(value);
    PixelBuffer* target = &top->surface->buffer;
    if (dc.rectClip) zt::gdi::RetargetSurfaceDC(handle, target, origin.x, origin.y, dc.clipRect);
    else zt::gdi::RetargetSurfaceDC(handle, target, origin.x, origin.y, dc.clip);
  }
}

void ForgetDCsOf(Window* w) {
  auto& dcs = UserState().dcs;
  for (auto it = dcs.begin(); it != dcs.end();) {
    if (it->second.hwnd == w->handle) {
      zt::gdi::DeleteSurfaceDC(HandleFromValue<HDC>(it->first));
      if (it->second.clip) DeleteObject(it->second.clip);
      it = dcs.erase(it);
    } else {
      ++it;
    }
  }
}

void PaintFramesNow() {
  std::vector<HWND> dirty;
  for (auto& [value, w] : UserState().windows)
    if (w->frameDirty) dirty.push_back(w->handle);
  for (HWND h : dirty) {
    Window* w = Find(h);
    if (!w || !IsVisibleDeep(w)) continue;
    Insets in = FrameInsets(w->style, w->exStyle);
    if (in.left || in.top || in.right || in.bottom) SendLocal(w, WM_NCPAINT, 1, 0);
    if ((w = Find(h))) w->frameDirty = false;
  }
}

}  // namespace zt::user

using namespace zt::user;

void InvalidateRgn(HWND hwnd, HRGN region, BOOL erase) {
  if (!hwnd) {
    std::vector<HWND> list = UserState().zorder;
    for (HWND h : list) InvalidateRgn(h, region, erase);
    return;
  }
  Window* w = Find(hwnd);
  if (!w) return;
  if (region) AddUpdate(w, region, erase != FALSE);
  else InvalidateWhole(w, erase != FALSE);
}

void InvalidateRect(HWND hwnd, LPCRECT rect, BOOL erase) {
  if (!rect) return InvalidateRgn(hwnd, nullptr, erase);
  // One window's rectangle is cut to the client area as a rectangle (the
  // region it stands for has its corners in either order).
  if (Window* w = hwnd ? Find(hwnd) : nullptr) {
    RECT r{std::min(rect->left, rect->right), std::min(rect->top, rect->bottom),
           std::max(rect->left, rect->right), std::max(rect->top, rect->bottom)};
    RECT client = ClientRectOf(w), part;
    IntersectRect(&part, &r, &client);
    return AddClientRect(w, part, erase != FALSE);
  }
  HRGN rgn = RectRgn(*rect);
  InvalidateRgn(hwnd, rgn, erase);
  DeleteObject(rgn);
}

void ValidateRgn(HWND hwnd, HRGN region) {
  Window* w = Find(hwnd);
  if (!w || !HasUpdate(w)) return;
  if (!region) return ClearUpdate(w);
  HRGN update = UpdateRegion(w);
  CombineRgn(update, update, region, RGN_DIFF);
  SettleUpdate(w);
}

void ValidateRect(HWND hwnd, LPCRECT rect) {
  if (!rect) return ValidateRgn(hwnd, nullptr);
  HRGN rgn = RectRgn(*rect);
  ValidateRgn(hwnd, rgn);
  DeleteObject(rgn);
}

void UpdateWindow(HWND hwnd) {
  PaintFramesNow();
  SendPaintTree(hwnd);
  PresentAll();
}

BOOL RedrawWindow(HWND hwnd, LPCRECT rect, HRGN region, UINT flags) {
  Window* w = Find(hwnd);
  if (!w) return FALSE;
  HRGN area = region ? CopyRegion(region) : RectRgn(rect ? *rect : ClientRectOf(w));
  if (flags & RDW_INVALIDATE) AddUpdate(w, area, (flags & RDW_ERASE) != 0);
  if (flags & RDW_VALIDATE) ValidateRgn(hwnd, area);
  if (flags & RDW_FRAME) w->frameDirty = true;
  DeleteObject(area);
  if (flags & (RDW_UPDATENOW | RDW_ERASENOW)) UpdateWindow(hwnd);
  return TRUE;
}

BOOL GetUpdateRect(HWND hwnd, LPRECT rect, BOOL erase) {
  Window* w = Find(hwnd);
  RECT box = w ? PaintBox(w) : RECT{};
  if (rect) *rect = box;
  if (!w || IsRectEmpty(&box)) return FALSE;
  if (erase && w->erase) {
    HDC dc = GetDC(hwnd);
    w->erase = false;
    SendLocal(w, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
    ReleaseDC(hwnd, dc);
  }
  return TRUE;
}

int GetUpdateRgn(HWND hwnd, HRGN region, BOOL erase) {
  Window* w = Find(hwnd);
  if (!w || !region) return ERROR;
  SetRectRgn(region, 0, 0, 0, 0);
  if (w->update) CombineRgn(region, region, w->update, RGN_OR);
  else if (HasUpdate(w))
    SetRectRgn(region, w->updateRect.left, w->updateRect.top, w->updateRect.right,
               w->updateRect.bottom);
  RECT box;
  int kind = GetRgnBox(region, &box);
  if (erase && kind != NULLREGION) GetUpdateRect(hwnd, nullptr, TRUE);
  return kind;
}

HDC BeginPaint(HWND hwnd, LPPAINTSTRUCT ps) {
  Window* w = Find(hwnd);
  if (!w || !ps) return nullptr;
  if (w->frameDirty) PaintFramesNow();
  if (!(w = Find(hwnd))) return nullptr;
  SurfaceClip clip = PaintClip(w);
  RECT box = PaintBox(w);
  bool erase = w->erase;
  ClearUpdate(w);
  *ps = PAINTSTRUCT{};
  ps->rcPaint = box;
  ps->hdc = RegisterDC(w, true, true, clip);
  if (erase && ps->hdc) {
    LRESULT erased = SendLocal(w, WM_ERASEBKGND, reinterpret_cast<WPARAM>(ps->hdc), 0);
    ps->fErase = erased ? FALSE : TRUE;
  }
  return ps->hdc;
}

void EndPaint(HWND hwnd, const PAINTSTRUCT* ps) {
  if (ps) ReleaseDC(hwnd, ps->hdc);
}

HDC GetDC(HWND hwnd) {
  if (!hwnd) {
    HDC dc = zt::gdi::CreateSurfaceDC(&ScratchBuffer(), 0, 0, nullptr);
    if (dc) AddLiveDC(dc, LiveDC{});
    return dc;
  }
  Window* w = Find(hwnd);
  if (!w) return nullptr;
  return RegisterDC(w, true, false, SurfaceClip{VisibleRegion(w, true), {}});
}

HDC GetWindowDC(HWND hwnd) {
  if (!hwnd) return GetDC(nullptr);
  Window* w = Find(hwnd);
  if (!w) return nullptr;
  return RegisterDC(w, false, false, SurfaceClip{VisibleRegion(w, false), {}});
}

int ReleaseDC(HWND, HDC dc) {
  auto& dcs = UserState().dcs;
  auto it = FindLiveDC(HandleValue(dc));
  if (it == dcs.end() || it->first != HandleValue(dc)) return 0;
  LiveDC live = it->second;
  dcs.erase(it);
  zt::gdi::DeleteSurfaceDC(dc);
  // What the DC could draw on goes to the display.
  if (Window* top = TopLevelOf(Find(live.hwnd)); top && (live.clip || live.rectClip)) {
    RECT box = live.clipRect;
    bool drawn = live.clip ? GetRgnBox(live.clip, &box) != NULLREGION : !IsRectEmpty(&box);
    if (drawn) {
      AddDamage(top, box);
      PresentDamage(top);
    }
  }
  if (live.clip) DeleteObject(live.clip);
  return 1;
}
