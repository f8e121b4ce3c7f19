// SelectObject, DeleteObject, GetObject and the DC's simple attributes.
#include <cstring>

#include "gdi/dc.h"
#include "gdi/font.h"

using namespace zt::gdi;

namespace {

// Works for memory DCs only. A bitmap can be in one DC at a time, which selectedInto records;
// stock bitmaps are exempt and are never marked, so many DCs can hold them at once.
HGDIOBJ SelectBitmap(DeviceContext* dc, BitmapObject* bitmap, uintptr_t handle, HDC dcHandle) {
  if (!dc->memory) return nullptr;
  if (bitmap->selectedInto && bitmap->selectedInto != V(dcHandle) && !bitmap->stock) return nullptr;
  auto* previous = static_cast<BitmapObject*>(dc->state.bitmap.get());
  // The old handle is read before Reset, because letting go of a deleted bitmap may free it.
  uintptr_t previousHandle = dc->state.bitmap.handle();
  // The old mark is cleared before the new one is set. When the same bitmap is selected again, the
  // other order would leave it in the DC but marked as free.
  if (previous) previous->selectedInto = 0;
  if (!bitmap->stock) bitmap->selectedInto = V(dcHandle);
  dc->state.bitmap.Reset(handle);
  // The drawing surface has just changed and may have another size, so a clip worked out for the
  // old bitmap no longer holds.
  dc->InvalidateClip();
  return Make<HGDIOBJ>(previousHandle);
}

// Puts the new handle in the slot and returns the old one, which the caller can select again later
// to restore the DC.
HGDIOBJ Swap(ObjRef& slot, uintptr_t handle) {
  uintptr_t previous = slot.handle();
  slot.Reset(handle);
  return Make<HGDIOBJ>(previous);
}

}  // namespace

HGDIOBJ SelectObject(HDC dcHandle, HGDIOBJ object) {
  DeviceContext* dc = FindDC(dcHandle);
  uintptr_t handle = V(object);
  Object* o = Find(handle);
  if (!dc || !o) return nullptr;
  switch (o->kind) {
    case Kind::Pen: return Swap(dc->state.pen, handle);
    case Kind::Brush: return Swap(dc->state.brush, handle);
    case Kind::Font: return Swap(dc->state.font, handle);
    case Kind::Bitmap: return SelectBitmap(dc, static_cast<BitmapObject*>(o), handle, dcHandle);
    // A region becomes the clip through SelectClipRgn and is not kept in a slot here. The result
    // is the region type cast to a handle, not a previous object, so the caller must not select or
    // delete it.
    case Kind::Region: {
      int type = SelectClipRgn(dcHandle, Make<HRGN>(handle));
      return type == ERROR ? nullptr : Make<HGDIOBJ>(static_cast<uintptr_t>(type));
    }
    default: return nullptr;
  }
}

// DCs and icons are refused, as they have their own ways to be released; for icons that is
// DestroyIcon.
BOOL DeleteObject(HGDIOBJ object) {
  Object* o = Find(V(object));
  if (!o || o->kind == Kind::DC || o->kind == Kind::Icon) return FALSE;
  if (o->stock) return TRUE;  // stock objects are never deleted; harmless
  // An object still selected into a DC goes when the last DC lets it go.
  return Release(V(object));
}

DWORD GetObjectType(HGDIOBJ object) {
  Object* o = Find(V(object));
  if (!o) return 0;
  switch (o->kind) {
    case Kind::Pen: return OBJ_PEN;
    case Kind::Brush: return OBJ_BRUSH;
    case Kind::Font: return OBJ_FONT;
    case Kind::Bitmap: return OBJ_BITMAP;
    case Kind::Region: return OBJ_REGION;
    case Kind::DC: return static_cast<DeviceContext*>(o)->memory ? OBJ_MEMDC : OBJ_DC;
    // Icons end up here and report 0, the same as an unknown handle.
    default: return 0;
  }
}

namespace {

// A null buffer asks for the size needed. Otherwise at most size bytes are copied and their number
// returned, so a short buffer gets the front of the structure: with size 10 and a 16-byte T, 10
// bytes. A size of zero or less copies nothing; without that check a negative one would become a
// huge count in memcpy.
template <typename T>
int CopyOut(const T& value, int size, LPVOID buffer) {
  if (!buffer) return static_cast<int>(sizeof(T));
  int n = size < static_cast<int>(sizeof(T)) ? size : static_cast<int>(sizeof(T));
  if (n <= 0) return 0;
  std::memcpy(buffer, &value, static_cast<size_t>(n));
  return n;
}

}  // namespace

int GetObject(HGDIOBJ object, int size, LPVOID buffer) {
  Object* o = Find(V(object));
  if (!o) return 0;
  switch (o->kind) {
    case Kind::Pen: {
      auto* pen = static_cast<Pen*>(o);
      // LOGPEN keeps the width in the x of a POINT, and its y is unused.
      LOGPEN lp{static_cast<UINT>(pen->style), POINT{pen->width, 0}, pen->color};
      return CopyOut(lp, size, buffer);
    }
    case Kind::Brush: {
      auto* brush = static_cast<Brush*>(o);
      LOGBRUSH lb{brush->null ? static_cast<UINT>(BS_NULL) : static_cast<UINT>(BS_SOLID),
                  brush->color, 0};
      return CopyOut(lb, size, buffer);
    }
    case Kind::Font: return CopyOut(static_cast<FontObject*>(o)->logFont, size, buffer);
    case Kind::Bitmap: {
      auto* bitmap = static_cast<BitmapObject*>(o);
      BITMAP bm{};
      bm.bmWidth = bitmap->width;
      bm.bmHeight = bitmap->height;
      bm.bmPlanes = 1;
      bm.bmBitsPixel = bitmap->monochrome ? 1 : 32;
      // Monochrome rows are padded to whole 16-bit words: 20 pixels take two words, or 4 bytes.
      // Colour rows use 4 bytes a pixel, so 20 pixels take 80. The bits pointer stays null from
      // the initialisation above.
      bm.bmWidthBytes = bitmap->monochrome ? ((bitmap->width + 15) / 16) * 2 : bitmap->width * 4;
      return CopyOut(bm, size, buffer);
    }
    default: return 0;
  }
}

// A DC attribute's setter (returning the previous value, or `fallback`
// for a bad DC or a value `valid` refuses) and its getter.
#define ZT_DC_ATTRIBUTE(Type, Set, Get, field, fallback, valid) \
  Type Set(HDC handle, Type value) {                            \
    DeviceContext* dc = FindDC(handle);                         \
    if (!dc || !(valid)) return fallback;                       \
    Type previous = dc->state.field;                            \
    dc->state.field = value;                                    \
    return previous;                                            \
  }                                                             \
  Type Get(HDC handle) {                                        \
    DeviceContext* dc = FindDC(handle);                         \
    return dc ? dc->state.field : fallback;                     \
  }

// Each use defines a setter and getter pair over one field of the DC state. Colours and text
// alignment accept any value. Background mode, raster operation and fill mode are checked, and a
// refused value leaves the old one in place. A text alignment of 0 is also a valid setting, so
// there the result alone does not show failure.
ZT_DC_ATTRIBUTE(COLORREF, SetTextColor, GetTextColor, textColor, CLR_INVALID, true)
ZT_DC_ATTRIBUTE(COLORREF, SetBkColor, GetBkColor, bkColor, CLR_INVALID, true)
ZT_DC_ATTRIBUTE(UINT, SetTextAlign, GetTextAlign, textAlign, 0, true)
ZT_DC_ATTRIBUTE(int, SetBkMode, GetBkMode, bkMode, 0, value == TRANSPARENT || value == OPAQUE)
ZT_DC_ATTRIBUTE(int, SetROP2, GetROP2, rop2, 0, value >= R2_BLACK && value <= R2_WHITE)
ZT_DC_ATTRIBUTE(int, SetPolyFillMode, GetPolyFillMode, polyFillMode, 0,
                value == ALTERNATE || value == WINDING)

COLORREF GetNearestColor(HDC handle, COLORREF color) {
  DeviceContext* dc = FindDC(handle);
  if (!dc) return CLR_INVALID;
  color &= 0xFFFFFF;
  if (!dc->Monochrome()) return color;
  // The limit 384 is three channels at 128: grey 128, 128, 128 just becomes white, while pure red
  // sums to 255 and becomes black.
  return (GetRValue(color) + GetGValue(color) + GetBValue(color)) >= 384 ? RGB(255, 255, 255)
                                                                         : RGB(0, 0, 0);
}

// The position is kept in the caller's coordinates; LineTo adds the DC origin when it draws. The
// old position is handed out before it is overwritten.
BOOL MoveToEx(HDC handle, int x, int y, LPPOINT previous) {
  DeviceContext* dc = FindDC(handle);
  if (!dc) return FALSE;
  if (previous) *previous = dc->state.position;
  dc->state.position = POINT{x, y};
  return TRUE;
}

DWORD MoveTo(HDC handle, int x, int y) {
  POINT previous{0, 0};
  if (!MoveToEx(handle, x, y, &previous)) return 0;
  // Packs x into the low word and y into the high word, so 3, 2 gives 0x00020003. Only the low 16
  // bits of each survive; MoveToEx gives the full values. A result of 0 can mean a bad DC or an
  // old position of 0, 0.
  return static_cast<DWORD>(MAKELONG(previous.x, previous.y));
}

BOOL GetCurrentPositionEx(HDC handle, LPPOINT position) {
  DeviceContext* dc = FindDC(handle);
  if (!dc || !position) return FALSE;
  *position = dc->state.position;
  return TRUE;
}

DWORD GetCurrentPosition(HDC handle) {
  POINT p{0, 0};
  // The result is not checked: for a bad DC, p keeps its zeros and the call returns 0.
  GetCurrentPositionEx(handle, &p);
  return static_cast<DWORD>(MAKELONG(p.x, p.y));
}
