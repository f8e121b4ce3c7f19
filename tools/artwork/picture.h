// Text pictures: one character per pixel, read from the readable artwork
// sources, and written out as Windows bitmaps and icons.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace zt::art {

enum class Kind { kBitmap4, kBitmap1, kIcon4 };

struct Picture {
  Kind kind = Kind::kBitmap4;
  int width = 0;
  int height = 0;
  std::vector<uint8_t> index;        // palette index per pixel, top row first
  std::vector<uint8_t> transparent;  // icons: 1 where the desktop shows through
};

struct Rgb {
  uint8_t r, g, b;
};

// The standard 16-colour palette, in its usual order.
extern const std::array<Rgb, 16> kStandardPalette;
// Black and white, for monochrome bitmaps.
extern const std::array<Rgb, 2> kMonoPalette;

// Parses a text picture; on failure returns false with a message in
// `error` that names the line.
bool ParsePicture(const std::string& text, Picture& picture, std::string& error);

// The file image: a BMP (header, palette, bottom-up rows padded to four
// bytes) or an ICO (one 32 x 32 image with its AND mask).
std::vector<uint8_t> EncodeBitmap(const Picture& picture);
std::vector<uint8_t> EncodeIcon(const Picture& picture);

}  // namespace zt::art
