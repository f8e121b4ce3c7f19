// Bitmaps and icons from memory and from a program's resources; DrawIcon.
#include <cstring>

#include "gdi/dib.h"
#include "gdi/gdi_internal.h"
#include "gdi/icon.h"
#include "gdi/paint.h"
#include "winapi/resource.h"

namespace zt::gdi {
namespace {

// The running program's own resources, through the resource calls.
// Resource memory never moves, so the bytes stay valid.
std::span<const uint8_t> ProgramResource(HINSTANCE instance, LPCSTR name, LPCSTR type) {
  HRSRC found = FindResource(instance, name, type);
  if (!found) return {};
  const void* bytes = LockResource(LoadResource(instance, found));
  if (!bytes) return {};
  return {static_cast<const uint8_t*>(bytes), SizeofResource(instance, found)};
}

ResourceLoader gLoader = ProgramResource;

// Reads four little-endian bytes one at a time, so p needs no alignment: 28 00 00 00 in hex gives
// 40. The top byte is widened before its shift, because 0x80 or more shifted by 24 does not fit a
// signed int.
uint32_t U32(const uint8_t* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24);
}
uint16_t U16(const uint8_t* p) {
  return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

HICON IconFrom(const DibImage& image) {
  auto icon = std::make_unique<IconObject>();
  icon->width = image.width;
  icon->height = image.height;
  icon->pixels = image.pixels;
  icon->mask = image.mask;
  icon->alpha = image.alpha;
  return Make<HICON>(Register(std::move(icon)));
}

// Directory entries of an .ico file or an icon group: the index of the one
// nearest 32 x 32, deepest colour first.
struct Entry {
  int width, height, bitCount;
};

// Each pixel of width away from 32 costs 100 points and the bit count is added, so for depths up
// to 32 colour only breaks ties. A 32-wide entry scores 100032 at 32 bits and 100004 at 4 bits,
// while 48 wide at 32 bits scores 98432. On equal scores the earlier entry wins, and height plays
// no part.
size_t BestEntry(const std::vector<Entry>& entries) {
  size_t best = 0;
  long bestScore = -1;
  for (size_t i = 0; i < entries.size(); ++i) {
    // The directory stores the width in one byte, where 0 stands for 256.
    int w = entries[i].width ? entries[i].width : 256;
    long score = 100000 - std::abs(w - 32) * 100 + entries[i].bitCount;
    if (score > bestScore) {
      bestScore = score;
      best = i;
    }
  }
  return best;
}

}  // namespace

// Replaces the source that LoadBitmap and LoadIcon read from. Null brings back the program's own
// resources, so gLoader is not left empty.
void SetResourceLoader(ResourceLoader loader) {
  gLoader = loader ? loader : ProgramResource;
}

// Takes either a whole .bmp file, known by its BM mark and 14-byte header, or a bare DIB as stored
// in resources.
HBITMAP CreateBitmapFromDib(const void* data, size_t size) {
  auto* bytes = static_cast<const uint8_t*>(data);
  if (!bytes) return nullptr;
  std::optional<DibImage> image;
  if (size >= 14 && bytes[0] == 'B' && bytes[1] == 'M') {
    // The file header gives where the bits start, counted from its start.
    size_t bitsOffset = U32(bytes + 10);
    // ParseDib is handed the data after the file header, so its offset is 14 less: 54 in the file
    // becomes 40. A smaller offset than 14 would wrap around to a huge unsigned value.
    if (bitsOffset < 14) return nullptr;
    image = ParseDib(bytes + 14, size - 14, false, bitsOffset - 14);
  } else {
    image = ParseDib(bytes, size, false);
  }
  if (!image) return nullptr;
  HBITMAP bitmap = NewBitmap(image->width, image->height, image->monochrome);
  if (BitmapObject* b = FindBitmap(bitmap)) b->pixels = image->pixels;
  return bitmap;
}

HICON CreateIconFromImage(const void* data, size_t size) {
  auto image = ParseDib(static_cast<const uint8_t*>(data), size, true);
  return image ? IconFrom(*image) : nullptr;
}

// Reads a 6-byte header (zero, type 1, entry count) followed by 16-byte directory entries, then
// decodes just the best entry's image. The count is checked against the size before any entry is
// read: two entries need at least 38 bytes.
HICON CreateIconFromIco(const void* data, size_t size) {
  auto* bytes = static_cast<const uint8_t*>(data);
  if (!bytes || size < 6 || U16(bytes) != 0 || U16(bytes + 2) != 1) return nullptr;
  size_t count = U16(bytes + 4);
  if (count == 0 || 6 + count * 16 > size) return nullptr;
  std::vector<Entry> entries;
  for (size_t i = 0; i < count; ++i) {
    const uint8_t* e = bytes + 6 + i * 16;
    entries.push_back({e[0], e[1], U16(e + 6)});
  }
  const uint8_t* e = bytes + 6 + BestEntry(entries) * 16;
  size_t length = U32(e + 8), offset = U32(e + 12);
  // The length is compared with the room left after the offset rather than added to it, since that
  // sum could wrap where size_t has 32 bits.
  if (offset > size || length > size - offset) return nullptr;
  return CreateIconFromImage(bytes + offset, length);
}

}  // namespace zt::gdi

using namespace zt::gdi;
using zt::PixelBuffer;

HBITMAP LoadBitmap(HINSTANCE instance, LPCSTR name) {
  if (!gLoader || !name) return nullptr;
  auto bytes = gLoader(instance, name, RT_BITMAP);
  return bytes.empty() ? nullptr : CreateBitmapFromDib(bytes.data(), bytes.size());
}

// With an instance this takes two lookups: the icon group lists the sizes on offer, and the chosen
// entry names the RT_ICON resource with the image. Without an instance, an integer name asks for a
// system icon instead.
HICON LoadIcon(HINSTANCE instance, LPCSTR name) {
  if (!instance && IS_INTRESOURCE(name)) return SystemIcon(reinterpret_cast<uintptr_t>(name));
  if (!gLoader || !name) return nullptr;
  auto group = gLoader(instance, name, RT_GROUP_ICON);
  if (group.size() < 6) return nullptr;
  size_t count = U16(group.data() + 4);
  // Group entries are 14 bytes, not the 16 of an .ico file, because they end in a 2-byte resource
  // id at offset 12 instead of a 4-byte file offset.
  if (count == 0 || 6 + count * 14 > group.size()) return nullptr;
  std::vector<Entry> entries;
  for (size_t i = 0; i < count; ++i) {
    const uint8_t* e = group.data() + 6 + i * 14;
    entries.push_back({e[0], e[1], U16(e + 6)});
  }
  WORD id = U16(group.data() + 6 + BestEntry(entries) * 14 + 12);
  auto image = gLoader(instance, MAKEINTRESOURCE(id), RT_ICON);
  return image.empty() ? nullptr : CreateIconFromImage(image.data(), image.size());
}

BOOL DestroyIcon(HICON icon) {
  auto* o = FindAs<IconObject>(V(icon), Kind::Icon);
  // Stock icons are shared, so they are refused here and FALSE is returned.
  return o && !o->stock && Release(V(icon));
}

BOOL DrawIcon(HDC handle, int x, int y, HICON iconHandle) {
  DeviceContext* dc = FindDC(handle);
  auto* icon = FindAs<IconObject>(V(iconHandle), Kind::Icon);
  if (!dc || !icon) return FALSE;
  PixelBuffer target = dc->Target();
  if (!target.pixels) return FALSE;
  int left = x + dc->originX, top = y + dc->originY;
  bool mono = dc->Monochrome();
  Region area = Region::FromRect(left, top, left + icon->width, top + icon->height);
  ForEachClippedSpan(*dc, area, [&](int py, int x0, int x1) {
    for (int px = x0; px < x1; ++px) {
      // px and py are device coordinates, so the icon's corner is taken off to index its arrays.
      // In an icon 32 wide, the pixel 2 rows down and 5 columns across is 2 * 32 + 5 = 69.
      size_t i = static_cast<size_t>(py - top) * static_cast<size_t>(icon->width) +
                 static_cast<size_t>(px - left);
      uint32_t* p = PixelAt(target, px, py);
      uint32_t color = icon->pixels[i];
      uint32_t out;
      // An icon with alpha is blended and its mask is not consulted.
      if (!icon->alpha.empty()) {
        unsigned a = icon->alpha[i];
        out = 0;
        for (int shift = 0; shift <= 16; shift += 8) {
          unsigned d = (*p >> shift) & 0xFF, s = (color >> shift) & 0xFF;
          // Adding 127 rounds to the nearest value. With s = 200, d = 100 and a = 130 the sum is
          // 38500, which gives 151 where plain division would cut it to 150.
          out |= ((s * a + d * (255 - a) + 127) / 255) << shift;
        }
      } else {
        // The screen ANDed with the mask, then XORed with the image.
        bool through = !icon->mask.empty() && icon->mask[i];
        out = ((through ? *p : 0) ^ color) & kWhite;
      }
      *p = mono ? ToMonoPixel(out) : out;
    }
  });
  return TRUE;
}
