/*
 * Decodes a DIB held in memory into top-down 0x00RRGGBB pixels, plus alpha for 32-bit images and
 * an AND mask for icons. ReadHeader brings both header layouts into one Header and refuses sizes,
 * depths and compression the decoder doesn't handle. ParseDib then checks that palette, colour
 * rows and mask rows fit into the given size before it reads them, so its pixel loops index the
 * data without further bounds checks.
 */
#include "gdi/dib.h"

#include <cstring>

namespace zt::gdi {
namespace {

uint32_t U32(const uint8_t* p) {
  // Joining bytes reads little-endian values at any alignment. The cast on the top byte keeps the
  // shift out of the sign bit of an int.
  return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24);
}
uint16_t U16(const uint8_t* p) {
  return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

constexpr uint32_t kRgb = 0;  // uncompressed
constexpr int kMaxSide = 16384;

struct Header {
  int width = 0, height = 0;
  bool topDown = false;
  int bitCount = 0;
  size_t headerSize = 0, paletteEntries = 0, paletteEntrySize = 4;
};

std::optional<Header> ReadHeader(const uint8_t* data, size_t size) {
  if (size < 12) return std::nullopt;
  Header h;
  h.headerSize = U32(data);
  // This layout has 16-bit sides, three-byte palette entries and no palette count, so the count
  // stays 0 and is filled in below.
  if (h.headerSize == 12) {  // the old core header
    h.width = U16(data + 4);
    h.height = U16(data + 6);
    h.bitCount = U16(data + 10);
    h.paletteEntrySize = 3;
  } else if (h.headerSize >= 40 && size >= h.headerSize) {
    h.width = static_cast<int32_t>(U32(data + 4));
    int32_t height = static_cast<int32_t>(U32(data + 8));
    // A negative height marks rows stored from the top down.
    h.topDown = height < 0;
    h.height = height < 0 ? -height : height;
    h.bitCount = U16(data + 14);
    if (U32(data + 16) != kRgb) return std::nullopt;
    h.paletteEntries = U32(data + 32);
  } else {
    return std::nullopt;
  }
  if (h.width <= 0 || h.height <= 0 || h.width > kMaxSide || h.height > kMaxSide)
    return std::nullopt;
  if (h.bitCount != 1 && h.bitCount != 4 && h.bitCount != 8 && h.bitCount != 24 &&
      h.bitCount != 32) {
    return std::nullopt;
  }
  // A count of zero or one too large becomes the full table, which is 16 entries at 4 bits. Above
  // 8 bits the count ends as 0.
  size_t maxEntries = h.bitCount <= 8 ? size_t(1) << h.bitCount : 0;
  if (h.paletteEntries == 0 || h.paletteEntries > maxEntries) h.paletteEntries = maxEntries;
  return h;
}

size_t Stride(int width, int bitCount) {
  // Rows are padded to four bytes: 3 pixels at 24 bits are 72 bits, which round up to 12 bytes.
  return ((static_cast<size_t>(width) * static_cast<size_t>(bitCount) + 31) / 32) * 4;
}

uint32_t IndexAt(const uint8_t* row, int x, int bitCount) {
  switch (bitCount) {
    // The leftmost pixel sits in the highest bit. For x = 10 this takes byte 1 shifted right by 5.
    case 1: return (row[x / 8] >> (7 - x % 8)) & 1;
    case 4: return (row[x / 2] >> (x % 2 ? 0 : 4)) & 0xF;
    default: return row[x];
  }
}

}  // namespace

std::optional<DibImage> ParseDib(const uint8_t* data, size_t size, bool iconImage,
                                 std::optional<size_t> bitsOffset) {
  auto header = ReadHeader(data, size);
  if (!header) return std::nullopt;
  Header h = *header;
  // An icon header 64 high describes 32 rows of colour and 32 of mask. A height of 1 gives no rows
  // and is refused.
  int rows = iconImage ? h.height / 2 : h.height;
  if (rows <= 0) return std::nullopt;
  std::vector<uint32_t> palette(h.paletteEntries);
  size_t offset = h.headerSize;
  if (offset + h.paletteEntries * h.paletteEntrySize > size) return std::nullopt;
  for (size_t i = 0; i < h.paletteEntries; ++i) {
    const uint8_t* e = data + offset + i * h.paletteEntrySize;
    palette[i] = (uint32_t(e[2]) << 16) | (uint32_t(e[1]) << 8) | e[0];
  }
  offset += h.paletteEntries * h.paletteEntrySize;
  if (bitsOffset) {
    // A given offset may leave a gap after the palette but can't point back into the palette or
    // header.
    if (*bitsOffset < offset) return std::nullopt;
    offset = *bitsOffset;
  }
  size_t stride = Stride(h.width, h.bitCount);
  size_t maskStride = Stride(h.width, 1);
  size_t need =
      stride * static_cast<size_t>(rows) + (iconImage ? maskStride * static_cast<size_t>(rows) : 0);
  // Testing offset first keeps size - offset from wrapping around.
  if (offset > size || need > size - offset) return std::nullopt;

  DibImage image;
  image.width = h.width;
  image.height = rows;
  image.bitCount = h.bitCount;
  image.monochrome =
      h.bitCount == 1 && !iconImage && palette.size() == 2 &&
      ((palette[0] == 0 && palette[1] == 0xFFFFFF) || (palette[0] == 0xFFFFFF && palette[1] == 0));
  size_t count = static_cast<size_t>(h.width) * static_cast<size_t>(rows);
  image.pixels.resize(count);
  if (h.bitCount == 32) image.alpha.resize(count);
  if (iconImage) image.mask.resize(count);
  for (int y = 0; y < rows; ++y) {
    // Output runs top first, so in a bottom-up image of 3 rows, y = 0 reads stored row 2.
    int sourceRow = h.topDown ? y : rows - 1 - y;
    const uint8_t* row = data + offset + static_cast<size_t>(sourceRow) * stride;
    uint32_t* out = &image.pixels[static_cast<size_t>(y) * static_cast<size_t>(h.width)];
    for (int x = 0; x < h.width; ++x) {
      if (h.bitCount <= 8) {
        uint32_t index = IndexAt(row, x, h.bitCount);
        // A palette may be shorter than the depth allows; an index past its end gives black.
        out[x] = index < palette.size() ? palette[index] : 0;
      } else {
        const uint8_t* p = row + static_cast<size_t>(x) * static_cast<size_t>(h.bitCount / 8);
        out[x] = (uint32_t(p[2]) << 16) | (uint32_t(p[1]) << 8) | p[0];
        if (h.bitCount == 32)
          image.alpha[static_cast<size_t>(y) * static_cast<size_t>(h.width) +
                      static_cast<size_t>(x)] = p[3];
      }
    }
    if (iconImage) {
      // The mask starts after all the colour rows and has its own stride, but shares their row
      // order.
      const uint8_t* maskRow = data + offset + stride * static_cast<size_t>(rows) +
                               static_cast<size_t>(sourceRow) * maskStride;
      for (int x = 0; x < h.width; ++x) {
        image.mask[static_cast<size_t>(y) * static_cast<size_t>(h.width) + static_cast<size_t>(x)] =
            static_cast<uint8_t>(IndexAt(maskRow, x, 1));
      }
    }
  }
  // If all alpha bytes are 0 the image would be wholly transparent, so the vector is emptied to
  // mean that there is no alpha.
  if (!image.alpha.empty()) {
    bool anyAlpha = false;
    for (uint8_t a : image.alpha) anyAlpha |= a != 0;
    if (!anyAlpha) image.alpha.clear();  // an old 32-bit image without alpha
  }
  return image;
}

}  // namespace zt::gdi
