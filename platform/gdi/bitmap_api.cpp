// Creating bitmaps and reading or writing their bits.
#include <cstring>

#include "gdi/paint.h"

using namespace zt::gdi;

namespace {

// Rows of monochrome bits are padded to 16 bits; colour bits are 32 bits
// per pixel, 0x00RRGGBB.
size_t RowBytes(const BitmapObject& b) {
  // 17 monochrome pixels take (17 + 15) / 16 = 2 words, so 4 bytes.
  return b.monochrome ? static_cast<size_t>((b.width + 15) / 16) * 2
                      : static_cast<size_t>(b.width) * 4;
}

// Writes whole rows only and stops at the first one that `size` does not cover, leaving it and the
// rows after it unchanged.
void WriteBits(BitmapObject& b, const uint8_t* bits, size_t size) {
  size_t rowBytes = RowBytes(b);
  for (int y = 0; y < b.height; ++y) {
    const uint8_t* row = bits + static_cast<size_t>(y) * rowBytes;
    if (static_cast<size_t>(y + 1) * rowBytes > size) return;
    uint32_t* out = &b.pixels[static_cast<size_t>(y) * static_cast<size_t>(b.width)];
    if (b.monochrome) {
      // The leftmost pixel is the highest bit: x = 9 tests 0x40 in byte 1.
      for (int x = 0; x < b.width; ++x) out[x] = (row[x / 8] & (0x80 >> (x % 8))) ? kWhite : 0;
    } else {
      std::memcpy(out, row, static_cast<size_t>(b.width) * 4);
      // Clears the unused top byte, so pixels keep the form 0x00RRGGBB and compare equal to plain
      // colours.
      for (int x = 0; x < b.width; ++x) out[x] &= kWhite;
    }
  }
}

}  // namespace

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, LPCVOID bits) {
  if (planes != 1) bitsPerPixel *= planes;
  // Initial bits are taken in the two layouts GetBitmapBits gives out.
  if (bits && bitsPerPixel != 1 && bitsPerPixel != 32) return nullptr;
  HBITMAP handle = NewBitmap(width, height, bitsPerPixel == 1);
  BitmapObject* bitmap = FindBitmap(handle);
  if (bitmap && bits) {
    // No size comes with the bits, so the caller's buffer must hold `height` full rows in the
    // layout of RowBytes.
    WriteBits(*bitmap, static_cast<const uint8_t*>(bits),
              RowBytes(*bitmap) * static_cast<size_t>(height));
  }
  return handle;
}

// The row width in the structure is not consulted; bmBits must be laid out as RowBytes describes.
HBITMAP CreateBitmapIndirect(const BITMAP* bm) {
  if (!bm) return nullptr;
  return CreateBitmap(bm->bmWidth, bm->bmHeight, bm->bmPlanes, bm->bmBitsPixel, bm->bmBits);
}

HBITMAP CreateCompatibleBitmap(HDC handle, int width, int height) {
  DeviceContext* dc = FindDC(handle);
  // Compatible with a memory DC means like the bitmap it holds.
  bool mono = dc && dc->Monochrome();
  return NewBitmap(width, height, mono);
}

// Builds the output byte by byte, so a size that ends inside a row is served up to that byte.
LONG GetBitmapBits(HBITMAP handle, LONG size, LPVOID bits) {
  BitmapObject* b = FindBitmap(handle);
  if (!b || !bits || size <= 0) return 0;
  size_t rowBytes = RowBytes(*b);
  size_t total = std::min(static_cast<size_t>(size), rowBytes * static_cast<size_t>(b->height));
  auto* out = static_cast<uint8_t*>(bits);
  std::memset(out, 0, total);
  for (size_t i = 0; i < total; ++i) {
    size_t y = i / rowBytes, col = i % rowBytes;
    const uint32_t* row = &b->pixels[y * static_cast<size_t>(b->width)];
    if (b->monochrome) {
      uint8_t byte = 0;
      for (int bit = 0; bit < 8; ++bit) {
        int x = static_cast<int>(col) * 8 + bit;
        // Padding bits past the width stay 0.
        if (x < b->width && row[x]) byte |= static_cast<uint8_t>(0x80 >> bit);
      }
      out[i] = byte;
    } else {
      uint32_t pixel = row[col / 4];
      // Lowest byte first: blue, green, red, then the unused byte.
      out[i] = static_cast<uint8_t>(pixel >> (8 * (col % 4)));
    }
  }
  return static_cast<LONG>(total);
}

LONG SetBitmapBits(HBITMAP handle, DWORD size, LPCVOID bits) {
  BitmapObject* b = FindBitmap(handle);
  if (!b || !bits) return 0;
  WriteBits(*b, static_cast<const uint8_t*>(bits), size);
  size_t total = RowBytes(*b) * static_cast<size_t>(b->height);
  return static_cast<LONG>(std::min(total, static_cast<size_t>(size)));
}
