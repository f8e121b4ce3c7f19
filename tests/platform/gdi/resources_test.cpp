/*
 * Assembles DIBs, icon images and icon directories byte by byte and checks that they decode to the
 * right pixels or are refused. Dib writes header, palette and rows; WithFileHeader and IconImage
 * build on its output, and PictureOf turns a bitmap back into text for comparison. The resource
 * test serves such bytes to LoadBitmap and LoadIcon through Loader, which reads global vectors.
 * Those must be filled before the load calls, and the loader is taken out again at the end of that
 * test.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "canvas.h"
#include "gdi/gdi_internal.h"
#include "winapi/resource.h"

namespace {

// A COLORREF keeps red in its low byte, while palettes and 24-bit rows here are written as
// 0xRRGGBB. Yellow is 0x00FFFF in the first form and 0xFFFF00 in the second, so the two must not
// be mixed.
const COLORREF kYellow = RGB(255, 255, 0), kGrey = RGB(192, 192, 192);
const COLORREF kBlack = RGB(0, 0, 0), kWhite = RGB(255, 255, 255);

// Little-endian: 0x1234 becomes the bytes 34 12. Bits above the low 16 are dropped.
void Put16(std::vector<uint8_t>& v, unsigned x) {
  v.push_back(static_cast<uint8_t>(x));
  v.push_back(static_cast<uint8_t>(x >> 8));
}
void Put32(std::vector<uint8_t>& v, uint32_t x) {
  Put16(v, x & 0xFFFF);
  Put16(v, x >> 16);
}

// A packed DIB (bottom-up) from rows of palette indices, or of 0xRRGGBB
// values for 24 bits per pixel.
std::vector<uint8_t> Dib(int bits, const std::vector<uint32_t>& palette,
                         const std::vector<std::vector<uint32_t>>& rows, int heightFactor = 1) {
  // The width comes from the first row, so rows must not be empty and each must be equally long.
  int w = static_cast<int>(rows[0].size()), h = static_cast<int>(rows.size());
  std::vector<uint8_t> v;
  Put32(v, 40);
  Put32(v, static_cast<uint32_t>(w));
  // Icon images declare twice their height because the AND mask is counted too. Only h rows are
  // written here, and the caller appends the mask.
  Put32(v, static_cast<uint32_t>(h * heightFactor));
  Put16(v, 1);
  Put16(v, static_cast<unsigned>(bits));
  // The last six header fields, 24 bytes, complete the 40. Index 4 is the number of palette
  // colours used; the rest stay zero, which for the first of them means uncompressed.
  for (int i = 0; i < 6; ++i) Put32(v, i == 4 ? static_cast<uint32_t>(palette.size()) : 0);
  for (uint32_t c : palette) Put32(v, c);  // 0x00RRGGBB is the RGBQUAD byte order
  // Rows are padded to a multiple of 4 bytes: 3 pixels at 4 bits are 12 bits and take 4 bytes, 2
  // pixels at 24 bits are 48 bits and take 8.
  size_t stride = ((static_cast<size_t>(w) * static_cast<size_t>(bits) + 31) / 32) * 4;
  for (int y = h - 1; y >= 0; --y) {
    std::vector<uint8_t> row(stride, 0);
    for (int x = 0; x < w; ++x) {
      uint32_t value = rows[static_cast<size_t>(y)][static_cast<size_t>(x)];
      if (bits == 24) {
        // The file order is blue, green, red, and blue is the low byte of 0xRRGGBB.
        row[static_cast<size_t>(x) * 3] = static_cast<uint8_t>(value);
        row[static_cast<size_t>(x) * 3 + 1] = static_cast<uint8_t>(value >> 8);
        row[static_cast<size_t>(x) * 3 + 2] = static_cast<uint8_t>(value >> 16);
      } else if (bits == 4) {
        // Two pixels share a byte, the left one in the high half: indices 11 and 0 give 0xB0. An
        // index must stay below 16 or it spills into its neighbour.
        row[static_cast<size_t>(x / 2)] |= static_cast<uint8_t>(value << (x % 2 ? 0 : 4));
      } else if (bits == 1) {
        // The leftmost pixel is the top bit, so 1, 0, 1 gives 0xA0.
        row[static_cast<size_t>(x / 8)] |= static_cast<uint8_t>(value << (7 - x % 8));
      }
    }
    v.insert(v.end(), row.begin(), row.end());
  }
  return v;
}

std::vector<uint8_t> WithFileHeader(const std::vector<uint8_t>& dib, size_t paletteBytes) {
  std::vector<uint8_t> v{'B', 'M'};
  Put32(v, static_cast<uint32_t>(14 + dib.size()));
  Put32(v, 0);
  // Offset of the pixels from the start of the file. paletteBytes must be 4 per palette entry: 16
  // colours take 64 bytes, which puts the pixels at 118.
  Put32(v, static_cast<uint32_t>(14 + 40 + paletteBytes));
  v.insert(v.end(), dib.begin(), dib.end());
  return v;
}

std::string PictureOf(HBITMAP bitmap, const std::map<COLORREF, char>& legend) {
  BITMAP bm;
  GetObject(bitmap, sizeof bm, &bm);
  HDC dc = CreateCompatibleDC(nullptr);
  // A bitmap can be selected into only one memory DC at a time, so callers must have taken it out
  // of theirs before asking for a picture.
  HGDIOBJ old = SelectObject(dc, bitmap);
  std::string out;
  for (int y = 0; y < bm.bmHeight; ++y) {
    for (int x = 0; x < bm.bmWidth; ++x) {
      // A colour missing from the legend shows as '?', so an unexpected colour fails the
      // comparison instead of passing unnoticed.
      auto it = legend.find(GetPixel(dc, x, y));
      out += it == legend.end() ? '?' : it->second;
    }
    out += '\n';
  }
  // Putting the old bitmap back frees this one, so that the caller can select or delete it.
  SelectObject(dc, old);
  DeleteDC(dc);
  return out;
}

// The standard 16 colours: 0 black ... 11 yellow ... 15 white.
const std::vector<uint32_t> kVga = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080,
                                    0x008080, 0xC0C0C0, 0x808080, 0xFF0000, 0x00FF00, 0xFFFF00,
                                    0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};

const std::map<COLORREF, char> kLegend{
    {kYellow, 'y'}, {kBlack, '#'}, {kWhite, '.'}, {kGrey, 'g'}, {RGB(255, 0, 0), 'r'}};

TEST(Dib, FourBitsPerPixelWithAndWithoutFileHeader) {
  auto dib = Dib(4, kVga, {{11, 0, 9}, {15, 11, 0}});
  // The same call takes both forms and has to tell from the bytes whether a file header comes
  // first.
  for (const auto& bytes : {dib, WithFileHeader(dib, 64)}) {
    HBITMAP bitmap = zt::gdi::CreateBitmapFromDib(bytes.data(), bytes.size());
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(PictureOf(bitmap, kLegend), Rows({"y#r", ".y#"}));
    BITMAP bm;
    GetObject(bitmap, sizeof bm, &bm);
    EXPECT_GT(bm.bmBitsPixel, 1);
    DeleteObject(bitmap);
  }
}

TEST(Dib, TwentyFourBitsAndTopDown) {
  auto dib = Dib(24, {}, {{0xFF0000, 0xFFFF00}, {0xFFFFFF, 0x000000}});
  HBITMAP bitmap = zt::gdi::CreateBitmapFromDib(dib.data(), dib.size());
  ASSERT_NE(bitmap, nullptr);
  EXPECT_EQ(PictureOf(bitmap, kLegend), Rows({"ry", ".#"}));
  DeleteObject(bitmap);
  // A negative height means the rows are stored top row first.
  auto topDown = Dib(24, {}, {{0xFFFFFF, 0x000000}, {0xFF0000, 0xFFFF00}});
  int32_t negative = -2;
  // Byte 8 is the height field. Dib always writes its last row first, so the rows above are passed
  // in reverse to put the top row first in memory.
  std::memcpy(&topDown[8], &negative, 4);
  bitmap = zt::gdi::CreateBitmapFromDib(topDown.data(), topDown.size());
  ASSERT_NE(bitmap, nullptr);
  EXPECT_EQ(PictureOf(bitmap, kLegend), Rows({"ry", ".#"}));
  DeleteObject(bitmap);
}

TEST(Dib, BlackAndWhiteOneBitIsMonochrome) {
  auto dib = Dib(1, {0x000000, 0xFFFFFF}, {{1, 0, 1}});
  HBITMAP bitmap = zt::gdi::CreateBitmapFromDib(dib.data(), dib.size());
  ASSERT_NE(bitmap, nullptr);
  BITMAP bm;
  GetObject(bitmap, sizeof bm, &bm);
  EXPECT_EQ(bm.bmBitsPixel, 1);
  EXPECT_EQ(PictureOf(bitmap, kLegend), ".#.\n");
  DeleteObject(bitmap);
  auto red = Dib(1, {0x000000, 0xFF0000}, {{1, 0}});  // two colours, not black and white
  bitmap = zt::gdi::CreateBitmapFromDib(red.data(), red.size());
  GetObject(bitmap, sizeof bm, &bm);
  EXPECT_GT(bm.bmBitsPixel, 1);
  EXPECT_EQ(PictureOf(bitmap, kLegend), "r#\n");
  DeleteObject(bitmap);
}

TEST(Dib, MalformedDataIsRefused) {
  auto dib = Dib(4, kVga, {{1, 2}, {3, 4}});
  // The whole DIB is 40 + 64 + 2 * 4 = 112 bytes. The cuts leave nothing, part of the header, a
  // header without palette, part of the palette, and pixels one byte short.
  for (size_t cut : {size_t(0), size_t(10), size_t(40), size_t(90), dib.size() - 1}) {
    EXPECT_EQ(zt::gdi::CreateBitmapFromDib(dib.data(), cut), nullptr) << cut;
  }
  auto huge = dib;
  uint32_t big = 0x7FFFFFFF;
  // Byte 4 is the width. At 4 bits per pixel the row's bit count no longer fits in 32 bits, so the
  // size check must not wrap around.
  std::memcpy(&huge[4], &big, 4);
  EXPECT_EQ(zt::gdi::CreateBitmapFromDib(huge.data(), huge.size()), nullptr);
  auto badOffset = WithFileHeader(dib, 64);
  uint32_t far = 0xFFFFFF;
  // Byte 10 holds the pixel offset, here far past the end of a 126-byte file.
  std::memcpy(&badOffset[10], &far, 4);
  EXPECT_EQ(zt::gdi::CreateBitmapFromDib(badOffset.data(), badOffset.size()), nullptr);
}

TEST(Dib, YellowRecolouringReachesOnlyConnectedYellow) {
  // A button cell: yellow margin and interior joined through a gap, and an
  // island of yellow closed in by black.
  auto dib = Dib(4, kVga,
                 {{11, 11, 11, 11, 11, 11},
                  {11, 0, 0, 11, 0, 11},
                  {11, 0, 11, 11, 0, 11},
                  {11, 0, 0, 0, 0, 11},
                  {11, 0, 11, 0, 11, 11},
                  {11, 0, 0, 0, 11, 11}});
  HBITMAP bitmap = zt::gdi::CreateBitmapFromDib(dib.data(), dib.size());
  HDC memory = CreateCompatibleDC(nullptr);
  HGDIOBJ oldBitmap = SelectObject(memory, bitmap);
  HBRUSH face = CreateSolidBrush(kGrey);
  HGDIOBJ oldBrush = SelectObject(memory, face);
  // The fill spreads from the corner over pixels that are exactly yellow and stops at any other
  // colour. It enters the interior through the gap at (3, 1), while the yellow pixel at (2, 4) has
  // black on all sides.
  EXPECT_TRUE(ExtFloodFill(memory, 0, 0, kYellow, FLOODFILLSURFACE));
  SelectObject(memory, oldBrush);
  // PictureOf selects the bitmap into a DC of its own, so it has to leave this one first.
  SelectObject(memory, oldBitmap);
  DeleteDC(memory);
  DeleteObject(face);
  EXPECT_EQ(PictureOf(bitmap, kLegend),
            Rows({"gggggg", "g##g#g", "g#gg#g", "g####g", "g#y#gg", "g###gg"}));
  DeleteObject(bitmap);
}

std::vector<uint8_t> IconImage() {
  // 2 x 2 colour image, then its AND mask: the right column shows through.
  auto image = Dib(24, {}, {{0xFF0000, 0x000000}, {0x000000, 0x000000}}, 2);
  for (int y = 0; y < 2; ++y) {
    // Bit 6 is x = 1. A set mask bit with a black colour pixel leaves the destination as it was.
    // Mask rows are padded to 4 bytes as well.
    uint8_t row[4] = {0x40, 0, 0, 0};  // bit for x = 1
    image.insert(image.end(), row, row + 4);
  }
  return image;
}

TEST(Icons, DrawIconMasksAndFromIcoFile) {
  std::vector<uint8_t> image = IconImage();
  std::vector<uint8_t> ico;
  Put16(ico, 0);
  Put16(ico, 1);
  Put16(ico, 1);
  ico.insert(ico.end(), {2, 2, 0, 0});
  Put16(ico, 1);
  Put16(ico, 24);
  Put32(ico, static_cast<uint32_t>(image.size()));
  // The image follows the 6-byte directory and its single 16-byte entry, at offset 22.
  Put32(ico, 6 + 16);
  ico.insert(ico.end(), image.begin(), image.end());
  for (HICON icon : {zt::gdi::CreateIconFromImage(image.data(), image.size()),
                     zt::gdi::CreateIconFromIco(ico.data(), ico.size())}) {
    ASSERT_NE(icon, nullptr);
    Canvas c(3, 2, RGB(0, 0, 255));
    EXPECT_TRUE(DrawIcon(c.dc(), 1, 0, icon));
    std::map<COLORREF, char> legend{{RGB(0, 0, 255), 'b'}, {RGB(255, 0, 0), 'r'}, {kBlack, '#'}};
    // Column 0 lies left of the icon, column 1 shows its red and black pixels, and column 2 is
    // masked out and stays blue.
    EXPECT_EQ(c.Picture(legend), Rows({"brb", "b#b"}));
    EXPECT_TRUE(DestroyIcon(icon));
  }
  // Ten bytes end inside the first directory entry.
  EXPECT_EQ(zt::gdi::CreateIconFromIco(ico.data(), 10), nullptr);
}

TEST(Icons, SystemIconsAreDrawn) {
  for (LPCSTR id : {IDI_APPLICATION, IDI_HAND, IDI_QUESTION, IDI_EXCLAMATION, IDI_ASTERISK}) {
    HICON icon = LoadIcon(nullptr, id);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(LoadIcon(nullptr, id), icon);  // made once
    Canvas c(32, 32, RGB(0, 128, 0));
    DrawIcon(c.dc(), 0, 0, icon);
    EXPECT_EQ(GetPixel(c.dc(), 0, 31), RGB(0, 128, 0)) << "corner shows through";
    EXPECT_NE(GetPixel(c.dc(), 16, 20), RGB(0, 128, 0));
  }
  EXPECT_EQ(GetPixel(nullptr, 0, 0), CLR_INVALID);
}

// Resources of a pretend program, served through the loader seam.
std::vector<uint8_t> gBitmap, gIconImage, gGroup;

// Returns views into the global vectors, not copies, so they must stay unchanged while a load
// runs. The type constants are small integers cast to pointers and compare by value. A name is
// tested with IS_INTRESOURCE before it is read as a string, since an integer name points at
// nothing. An empty span means not found.
std::span<const uint8_t> Loader(HINSTANCE, LPCSTR name, LPCSTR type) {
  if (type == RT_BITMAP && !IS_INTRESOURCE(name) && std::string(name) == "TICK") return gBitmap;
  if (type == RT_GROUP_ICON && IS_INTRESOURCE(name) && reinterpret_cast<uintptr_t>(name) == 1) {
    return gGroup;
  }
  if (type == RT_ICON && reinterpret_cast<uintptr_t>(name) == 7) return gIconImage;
  return {};
}

TEST(Resources, LoadBitmapAndLoadIconGoThroughTheLoader) {
  HINSTANCE program = reinterpret_cast<HINSTANCE>(static_cast<uintptr_t>(1));
  EXPECT_EQ(LoadBitmap(program, "TICK"), nullptr);  // no loader yet
  gBitmap = Dib(4, kVga, {{9, 11}});
  gIconImage = IconImage();
  gGroup.clear();
  Put16(gGroup, 0);
  Put16(gGroup, 1);
  Put16(gGroup, 1);
  gGroup.insert(gGroup.end(), {2, 2, 0, 0});
  Put16(gGroup, 1);
  Put16(gGroup, 24);
  Put32(gGroup, static_cast<uint32_t>(gIconImage.size()));
  // A group entry ends in a 16-bit icon id where an .ico entry has a 32-bit file offset. Id 7 is
  // what Loader answers for RT_ICON.
  Put16(gGroup, 7);
  zt::gdi::SetResourceLoader(&Loader);
  HBITMAP tick = LoadBitmap(program, "TICK");
  ASSERT_NE(tick, nullptr);
  EXPECT_EQ(PictureOf(tick, kLegend), "ry\n");
  EXPECT_EQ(LoadBitmap(program, "NONE"), nullptr);
  // Two lookups happen: group 1 gives the directory, and its entry leads to icon 7, which holds
  // the pixels.
  HICON icon = LoadIcon(program, MAKEINTRESOURCE(1));
  ASSERT_NE(icon, nullptr);
  Canvas c(2, 2);
  DrawIcon(c.dc(), 0, 0, icon);
  EXPECT_EQ(GetPixel(c.dc(), 0, 0), RGB(255, 0, 0));
  EXPECT_EQ(GetPixel(c.dc(), 1, 0), kWhite);
  DestroyIcon(icon);
  DeleteObject(tick);
  zt::gdi::SetResourceLoader(nullptr);
}

}  // namespace
