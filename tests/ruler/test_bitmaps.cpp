/*
 * Turns a text picture into the bytes of a 4-bit BMP file: headers and palette first, then the
 * pixels, two to a byte, with each number stored low byte first.
 */
#include "test_bitmaps.h"

namespace {

// The standard 16-colour palette, as BMP stores it (blue, green, red, 0).
constexpr uint8_t kPalette[16][3] = {
    {0, 0, 0},     {128, 0, 0},     {0, 128, 0},     {128, 128, 0},  {0, 0, 128}, {128, 0, 128},
    {0, 128, 128}, {192, 192, 192}, {128, 128, 128}, {255, 0, 0},    {0, 255, 0}, {255, 255, 0},
    {0, 0, 255},   {255, 0, 255},   {0, 255, 255},   {255, 255, 255}};

// Positions in kPalette; '#' has no case of its own and becomes 0, black, like any unlisted
// character.
uint8_t Index(char c) {
  switch (c) {
    case '.': return 11;
    case 'R': return 9;
    case 'W': return 15;
    default: return 0;
  }
}

void Put32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void Put16(std::vector<uint8_t>& out, uint16_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}

}  // namespace

std::vector<uint8_t> MakeBmp4(const std::vector<std::string>& rows) {
  const uint32_t height = static_cast<uint32_t>(rows.size());
  // Needs at least one row; the first row's length is taken as the width of them all.
  const uint32_t width = static_cast<uint32_t>(rows.front().size());
  // Half a byte per pixel, rounded up to whole bytes and then to a multiple of four: a width of 9
  // takes 5 bytes, padded to 8.
  const uint32_t stride = ((width + 1) / 2 + 3) / 4 * 4;
  const uint32_t bitsOffset = 14 + 40 + 64;
  std::vector<uint8_t> out;
  out.push_back('B');
  out.push_back('M');
  Put32(out, bitsOffset + stride * height);
  Put32(out, 0);
  Put32(out, bitsOffset);
  Put32(out, 40);
  Put32(out, width);
  Put32(out, height);
  Put16(out, 1);
  Put16(out, 4);
  for (int i = 0; i < 6; ++i) Put32(out, i == 4 ? 16 : 0);
  for (const auto& c : kPalette) {
    // The table's entries start with red, so they go out in reverse.
    out.push_back(c[2]);
    out.push_back(c[1]);
    out.push_back(c[0]);
    out.push_back(0);
  }
  for (uint32_t y = height; y-- > 0;) {  // bottom-up
    std::vector<uint8_t> row(stride, 0);
    for (uint32_t x = 0; x < width; ++x)
      row[x / 2] |= static_cast<uint8_t>(Index(rows[y][x]) << (x % 2 ? 0 : 4));
    out.insert(out.end(), row.begin(), row.end());
  }
  return out;
}
