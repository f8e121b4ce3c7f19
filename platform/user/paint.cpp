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

HDC RegisterDC(Window* w, bool client, bool paint, HRGN clip) {
  Window* top = TopLevelOf(w);
  POINT origin = client ? ClientOriginInSurface(w) : WindowOriginInSurface(w);
  HDC dc = zt::gdi::CreateSurfaceDC(&top->surface->buffer, origin.x, origin.y, clip);
  if (!dc) {
    DeleteObject(clip);
    return nullptr;
  }
  S().dcs[HandleValue(dc)] = LiveDC{w->handle, client, paint, clip};
  return dc;
}

PixelBuffer& ScratchBuffer() {
  static uint32_t pixel = 0;
  static PixelBuffer buffer{1, 1, 1, &pixel};
  return buffer;
}

// A paint DC's clip: the update region within the visible part, in surface
// coordinates. A one-rectangle update of an uncovered window (every clock
// tick) is cut as rectangles, without regions made and combined.
HRGN PaintClip(Window* w) {
  POINT origin = ClientOriginInSurface(w);
  RECT box, area;
  if (w->update && GetRgnBox(w->update, &box) == SIMPLEREGION && UncoveredClient(w, area)) {
    OffsetRect(&box, origin.x, origin.y);
    RECT part;
    IntersectRect(&part, &box, &area);
    return RectRgn(part);
  }
  HRGN clip = CopyRegion(w->update);
  OffsetRgn(clip, origin.x, origin.y);
  HRGN visible = VisibleRegion(w, true);
  CombineRgn(clip, clip, visible, RGN_AND);
  DeleteObject(visible);
  return clip;
}

void SendPaintTree(HWND h) {
  Window* w = Find(h);
  if (!w) return;
  if (NeedsPaint(w)) SendLocal(w, WM_PAINT, 0, 0);
  if (!(w = Find(h))) return;
  std::vector<HWND> children = w->children;
  for (HWND c : children) SendPaintTree(c);
}

}  // namespace

void ClearUpdate(Window* w) {
  if (w->update) DeleteObject(w->update);
  w->update = nullptr;
  w->erase = false;
}

namespace {

// Adds `part`, already within the client area, to the update regions of the
// window and of the children under it. Takes the handle.
void AddClientPart(Window* w, HRGN part, bool erase) {
  // A window with nothing to update yet takes the part itself as its update
  // region: no empty region made and combined (every clock tick does this).
  bool adopt = false;
  if (!RegionEmpty(part)) {
    if (w->update)
      CombineRgn(w->update, w->update, part, RGN_OR);
    else
      adopt = true;
    if (erase) w->erase = true;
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
  if (adopt)
    w->update = part;
  else
    DeleteObject(part);
}

}  // namespace

void AddUpdate(Window* w, HRGN region, bool erase) {
  HRGN part = RectRgn(ClientRectOf(w));
  CombineRgn(part, part, region, RGN_AND);
  AddClientPart(w, part, erase);
}

void InvalidateWhole(Window* w, bool erase) {
  HRGN all = RectRgn(ClientRectOf(w));
  AddUpdate(w, all, erase);
  DeleteObject(all);
}

bool NeedsPaint(const Window* w) {
  return w->update && !RegionEmpty(w->update) && IsVisibleDeep(w) &&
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
  B().Present(s.id, s.buffer, ScreenRect{s.damage.left, s.damage.top, s.damage.right, s.damage.bottom});
}

void PresentAll() {
  std::vector<HWND> list = S().zorder;
  for (HWND h : list)
    if (Window* w = Find(h)) PresentDamage(w);
}

void ResizeSurface(Window* top, int width, int height) {
  Surface& s = *top->surface;
  width = std::max(width, 0);
  height = std::max(height, 0);
  std::vector<uint32_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height), kFreshPixel);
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
  for (auto& [value, dc] : S().dcs) {
    Window* w = Find(dc.hwnd);
    if (!w || TopLevelOf(w) != top) continue;
    if (!dc.paint) {
      DeleteObject(dc.clip);
      dc.clip = VisibleRegion(w, dc.client);
    }
    POINT origin = dc.client ? ClientOriginInSurface(w) : WindowOriginInSurface(w);
    zt::gdi::RetargetSurfaceDC(HandleFromValue<HDC>(value), &top->surface->buffer, origin.x,
                               origin.y, dc.clip);
  }
}

void ForgetDCsOf(Window* w) {
  auto& dcs = S().dcs;
  for (auto it = dcs.begin(); it != dcs.end();) {
    if (it->second.hwnd == w->handle) {
      zt::gdi::DeleteSurfaceDC(HandleFromValue<HDC>(it->first));
      DeleteObject(it->second.clip);
      it = dcs.erase(it);
    } else {
      ++it;
    }
  }
}

void PaintFramesNow() {
  std::vector<HWND> dirty;
  for (auto& [value, w] : S().windows)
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
    std::vector<HWND> list = S().zorder;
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
    return AddClientPart(w, RectRgn(part), erase != FALSE);
  }
  HRGN rgn = RectRgn(*rect);
  InvalidateRgn(hwnd, rgn, erase);
  DeleteObject(rgn);
}

void ValidateRgn(HWND hwnd, HRGN region) {
  Window* w = Find(hwnd);
  if (!w || !w->update) return;
  if (!region) return ClearUpdate(w);
  CombineRgn(w->update, w->update, region, RGN_DIFF);
  if (RegionEmpty(w->update)) ClearUpdate(w);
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
  RECT box{};
  if (w && w->update) {
    GetRgnBox(w->update, &box);
    RECT client = ClientRectOf(w);
    IntersectRect(&box, &box, &client);
  }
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
  HRGN clip = PaintClip(w);
  RECT box{};
  if (w->update) {
    GetRgnBox(w->update, &box);
    RECT client = ClientRectOf(w);
    IntersectRect(&box, &box, &client);
  }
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
    if (dc) S().dcs[HandleValue(dc)] = LiveDC{nullptr, true, false, nullptr};
    return dc;
  }
  Window* w = Find(hwnd);
  if (!w) return nullptr;
  return RegisterDC(w, true, false, VisibleRegion(w, true));
}

HDC GetWindowDC(HWND hwnd) {
  if (!hwnd) return GetDC(nullptr);
  Window* w = Find(hwnd);
  if (!w) return nullptr;
  return RegisterDC(w, false, false, VisibleRegion(w, false));
}

int ReleaseDC(HWND, HDC dc) {
  auto& dcs = S().dcs;
  auto it = dcs.find(HandleValue(dc));
  if (it == dcs.end()) return 0;
  LiveDC live = it->second;
  dcs.erase(it);
  zt::gdi::DeleteSurfaceDC(dc);
  if (Window* top = TopLevelOf(Find(live.hwnd)); top && live.clip) {
    RECT box;
    if (GetRgnBox(live.clip, &box) != NULLREGION) {
      AddDamage(top, box);
      PresentDamage(top);
    }
  }
  if (live.clip) DeleteObject(live.clip);
  return 1;
}
