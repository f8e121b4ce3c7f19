// Pens, brushes, bitmaps' object records and the stock objects.
#include <map>

#include "gdi/bitmap.h"
#include "gdi/stock.h"

namespace zt::gdi {
namespace {

std::unique_ptr<Object> MakePen(int style, int width, COLORREF color) {
  auto pen = std::make_unique<Pen>();
  // An unknown style becomes a solid line and a width below 1 becomes 1, so creating a pen does
  // not fail on bad arguments.
  pen->style = (style >= PS_SOLID && style <= PS_INSIDEFRAME) ? style : PS_SOLID;
  pen->width = width < 1 ? 1 : width;
  pen->color = color & 0xFFFFFF;
  return pen;
}

std::unique_ptr<Object> MakeBrush(bool null, COLORREF color) {
  auto brush = std::make_unique<Brush>();
  brush->null = null;
  brush->color = color & 0xFFFFFF;
  return brush;
}

// The object comes back unregistered. Indexes not listed here go to the font maker, and a null
// from it makes StockHandle return 0.
std::unique_ptr<Object> MakeStock(int index) {
  switch (index) {
    case WHITE_BRUSH: return MakeBrush(false, RGB(255, 255, 255));
    case LTGRAY_BRUSH: return MakeBrush(false, RGB(192, 192, 192));
    case GRAY_BRUSH: return MakeBrush(false, RGB(128, 128, 128));
    case DKGRAY_BRUSH: return MakeBrush(false, RGB(64, 64, 64));
    case BLACK_BRUSH: return MakeBrush(false, RGB(0, 0, 0));
    case NULL_BRUSH: return MakeBrush(true, 0);
    case WHITE_PEN: return MakePen(PS_SOLID, 1, RGB(255, 255, 255));
    case BLACK_PEN: return MakePen(PS_SOLID, 1, RGB(0, 0, 0));
    case NULL_PEN: return MakePen(PS_NULL, 1, 0);
    case kStockBitmap: return std::make_unique<BitmapObject>(1, 1, true);
    default: return MakeStockFont(index);
  }
}

}  // namespace

// Remembers the handle of each index, so asking twice gives the same object. An index that yields
// no object is not remembered and is tried again next time.
uintptr_t StockHandle(int index) {
  static std::map<int, uintptr_t> made;
  auto it = made.find(index);
  if (it != made.end()) return it->second;
  std::unique_ptr<Object> object = MakeStock(index);
  if (!object) return 0;
  // Marked before it enters the table: Release and Detach refuse stock objects, which keeps the
  // remembered handle valid.
  object->stock = true;
  uintptr_t handle = Register(std::move(object));
  made[index] = handle;
  return handle;
}

// One element per pixel, monochrome or not, all starting at 0, which is black.
BitmapObject::BitmapObject(int w, int h, bool mono)
    : Object(Kind::Bitmap),
      width(w),
      height(h),
      monochrome(mono),
      pixels(static_cast<size_t>(w) * static_cast<size_t>(h), 0) {}

BitmapObject* FindBitmap(HBITMAP handle) {
  return FindAs<BitmapObject>(V(handle), Kind::Bitmap);
}

HBITMAP NewBitmap(int width, int height, bool monochrome) {
  // The constructor multiplies the sizes unchecked, so zero, negative and oversized values must be
  // stopped here.
  if (width <= 0 || height <= 0 || width > 32767 || height > 32767) return nullptr;
  return Make<HBITMAP>(Register(std::make_unique<BitmapObject>(width, height, monochrome)));
}

}  // namespace zt::gdi

using namespace zt::gdi;

HPEN CreatePen(int style, int width, COLORREF color) {
  return Make<HPEN>(Register(MakePen(style, width, color)));
}

HPEN CreatePenIndirect(const LOGPEN* pen) {
  // Only the x part of the width point counts.
  return pen ? CreatePen(static_cast<int>(pen->lopnStyle), pen->lopnWidth.x, pen->lopnColor)
             : nullptr;
}

HBRUSH CreateSolidBrush(COLORREF color) {
  return Make<HBRUSH>(Register(MakeBrush(false, color)));
}

HBRUSH CreateBrushIndirect(const LOGBRUSH* brush) {
  if (!brush) return nullptr;
  // Any style other than BS_NULL gives a solid brush in `lbColor`.
  return Make<HBRUSH>(Register(MakeBrush(brush->lbStyle == BS_NULL, brush->lbColor)));
}

HGDIOBJ GetStockObject(int index) {
  // The two numbers excluded inside the range would otherwise fall through to the font maker.
  if (index < WHITE_BRUSH || index > SYSTEM_FIXED_FONT || index == 9 || index == 15) return nullptr;
  return Make<HGDIOBJ>(StockHandle(index));
}
