// Reading device-independent bitmaps.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace zt::gdi {

struct DibImage {
  int width = 0;
  int height = 0;
  int bitCount = 0;
  bool monochrome = false;       // 1 bit, black and white colour table
  std::vector<uint32_t> pixels;  // 0x00RRGGBB, top row first
  std::vector<uint8_t> alpha;    // 32-bit images only
  std::vector<uint8_t> mask;     // icon images: 1 where the AND mask is set
};

// Parses a DIB without file header: the bits follow the colour table, or
// start at `bitsOffset` from `data` when given. `iconImage`: the header's
// height covers the colour image and the AND mask below it.
std::optional<DibImage> ParseDib(const uint8_t* data, size_t size, bool iconImage,
                                 std::optional<size_t> bitsOffset = std::nullopt);

}  // namespace zt::gdi
