// A small reader of the generated .bmp and .ico files, written from the
// file format independently of the generator, so the tests check the bytes.
#pragma once

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace zt::art::testing {

struct Dib {
  int width = 0;
  int height = 0;  // of the colour image (an icon's header says twice this)
  int bits = 0;
  uint32_t compression = 0;
  std::vector<uint32_t> palette;  // 0x00RRGGBB
  std::vector<uint8_t> index;     // palette index per pixel, top row first
  std::vector<uint8_t> mask;      // icons: 1 where transparent
  int At(int x, int y) const { return index[size_t(y * width + x)]; }
};

inline std::vector<uint8_t> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
inline uint32_t U16(const std::vector<uint8_t>& b, size_t at) {
  return b.at(at) | b.at(at + 1) << 8;
}
inline uint32_t U32(const std::vector<uint8_t>& b, size_t at) {
  return U16(b, at) | U16(b, at + 2) << 16;
}
inline int32_t S32(const std::vector<uint8_t>& b, size_t at) {
  return int32_t(U32(b, at));
}

// The DIB at `at` (BITMAPINFOHEADER, palette, rows; with `icon`, the mask).
inline Dib ReadDib(const std::vector<uint8_t>& b, size_t at, bool icon) {
  Dib d;
  if (U32(b, at) != 40) return d;
  d.width = S32(b, at + 4);
  int h = S32(b, at + 8);
  d.height = icon ? h / 2 : h;
  d.bits = int(U16(b, at + 14));
  d.compression = U32(b, at + 16);
  uint32_t used = U32(b, at + 32);
  size_t colours = used ? used : (size_t(1) << d.bits);
  size_t p = at + 40;
  for (size_t i = 0; i < colours; ++i, p += 4) {
    d.palette.push_back(uint32_t(b.at(p + 2)) << 16 | uint32_t(b.at(p + 1)) << 8 | b.at(p));
  }
  const size_t row = size_t((d.width * d.bits + 31) / 32 * 4);
  d.index.assign(size_t(d.width * d.height), 0);
  for (int y = 0; y < d.height; ++y) {
    size_t r = p + size_t(d.height - 1 - y) * row;  // bottom-up
    for (int x = 0; x < d.width; ++x) {
      uint8_t byte = b.at(r + size_t(x * d.bits / 8));
      d.index[size_t(y * d.width + x)] =
          d.bits == 4 ? (x % 2 ? byte & 15 : byte >> 4) : (byte >> (7 - x % 8)) & 1;
    }
  }
  if (icon) {
    const size_t mrow = size_t((d.width + 31) / 32 * 4);
    size_t m = p + row * size_t(d.height);
    d.mask.assign(d.index.size(), 0);
    for (int y = 0; y < d.height; ++y) {
      size_t r = m + size_t(d.height - 1 - y) * mrow;
      for (int x = 0; x < d.width; ++x)
        d.mask[size_t(y * d.width + x)] = (b.at(r + size_t(x / 8)) >> (7 - x % 8)) & 1;
    }
  }
  return d;
}

}  // namespace zt::art::testing
