/*
 * Turns a text picture into palette indices and encodes those as a BMP or ICO file in memory.
 * ParsePicture reads header lines until "pixels", which sizes the pixel arrays, then maps each
 * row's characters through the legend of the picture's kind. AppendDib writes the part both
 * formats share, and EncodeBitmap and EncodeIcon put their own file headers before it. The
 * encoders index the arrays by width and height unchecked, so they need a picture that
 * ParsePicture accepted.
 */
#include "picture.h"

#include <map>
#include <sstream>

namespace zt::art {

// The values of kColourLegend index this table, so the two must keep the same order: '.' gives 11,
// which is {255, 255, 0}.
const std::array<Rgb, 16> kStandardPalette = {{
    {0, 0, 0},
    {128, 0, 0},
    {0, 128, 0},
    {128, 128, 0},
    {0, 0, 128},
    {128, 0, 128},
    {0, 128, 128},
    {192, 192, 192},
    {128, 128, 128},
    {255, 0, 0},
    {0, 255, 0},
    {255, 255, 0},
    {0, 0, 255},
    {255, 0, 255},
    {0, 255, 255},
    {255, 255, 255},
}};
const std::array<Rgb, 2> kMonoPalette = {{{0, 0, 0}, {255, 255, 255}}};

namespace {

// The legend of the 16-colour pictures: one character per palette entry.
// '.' is the transparent yellow, the commonest pixel of the sources.
const std::map<char, uint8_t> kColourLegend = {
    {'#', 0}, {'r', 1}, {'g', 2},  {'o', 3},  {'n', 4},  {'m', 5},  {'c', 6},  {'+', 7},
    {'=', 8}, {'R', 9}, {'G', 10}, {'.', 11}, {'B', 12}, {'M', 13}, {'C', 14}, {'W', 15},
};
// Monochrome: '.' black, '#' white (the lettering).
const std::map<char, uint8_t> kMonoLegend = {{'.', 0}, {'#', 1}};
// Icons: '_' is transparent.
constexpr char kTransparent = '_';

// Low byte first, as both file formats want; bits above the sixteenth are dropped.
void Put16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(uint8_t(v));
  out.push_back(uint8_t(v >> 8));
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

int BitsPerPixel(Kind kind) {
  return kind == Kind::kBitmap1 ? 1 : 4;
}

// Rounds a row up to whole 32-bit words: 33 pixels of 4 bits are 132 bits, (132 + 31) / 32 gives 5
// words, so 20 bytes.
size_t RowBytes(int width, int bits) {
  return size_t((width * bits + 31) / 32 * 4);
}

// BITMAPINFOHEADER, palette and bottom-up rows (and, for icons, the mask).
void AppendDib(std::vector<uint8_t>& out, const Picture& p, bool withMask) {
  const int bits = BitsPerPixel(p.kind);
  const size_t colourRow = RowBytes(p.width, bits);
  const size_t maskRow = RowBytes(p.width, 1);
  // For a 32 x 32 icon this is 16 * 32 bytes of colour and 4 * 32 of mask, 640 in all.
  const size_t imageSize =
      colourRow * size_t(p.height) + (withMask ? maskRow * size_t(p.height) : 0);
  Put32(out, 40);
  Put32(out, uint32_t(p.width));
  Put32(out, uint32_t(withMask ? 2 * p.height : p.height));  // icons: colour + mask
  Put16(out, 1);
  Put16(out, uint32_t(bits));
  Put32(out, 0);  // BI_RGB
  Put32(out, uint32_t(imageSize));
  Put32(out, 0);
  Put32(out, 0);
  const size_t colours = bits == 1 ? 2 : 16;
  Put32(out, uint32_t(colours));
  Put32(out, 0);
  for (size_t i = 0; i < colours; ++i) {
    Rgb c = bits == 1 ? kMonoPalette[i] : kStandardPalette[i];
    // Palette entries are stored blue first and filled up to four bytes.
    out.insert(out.end(), {c.b, c.g, c.r, 0});
  }
  for (int y = p.height - 1; y >= 0; --y) {
    std::vector<uint8_t> row(colourRow, 0);
    for (int x = 0; x < p.width; ++x) {
      uint8_t v = p.index[size_t(y * p.width + x)];
      if (bits == 4) {
        // The left pixel of a pair takes the high half of the byte: value 11 at x = 4 makes byte 2
        // 0xB0, and value 3 at x = 5 then makes it 0xB3.
        row[size_t(x / 2)] |= uint8_t(x % 2 ? v : v << 4);
      } else if (v) {
        row[size_t(x / 8)] |= uint8_t(0x80 >> (x % 8));
      }
    }
    out.insert(out.end(), row.begin(), row.end());
  }
  if (!withMask) return;
  for (int y = p.height - 1; y >= 0; --y) {
    std::vector<uint8_t> row(maskRow, 0);
    for (int x = 0; x < p.width; ++x) {
      // Transparent pixels keep colour index 0, black, from the parser's zero fill, so that the
      // screen under a set mask bit shows unchanged.
      if (p.transparent[size_t(y * p.width + x)]) row[size_t(x / 8)] |= uint8_t(0x80 >> (x % 8));
    }
    out.insert(out.end(), row.begin(), row.end());
  }
}

bool ParseHeader(const std::string& key, std::istringstream& words, Picture& p) {
  if (key == "format") {
    std::string f;
    words >> f;
    if (f == "bmp4") p.kind = Kind::kBitmap4;
    else if (f == "bmp1") p.kind = Kind::kBitmap1;
    else if (f == "ico4") p.kind = Kind::kIcon4;
    else return false;
    return true;
  }
  if (key == "size") return bool(words >> p.width >> p.height) && p.width > 0 && p.height > 0;
  return false;
}

}  // namespace

bool ParsePicture(const std::string& text, Picture& p, std::string& error) {
  std::istringstream in(text);
  std::string line;
  int lineNo = 0;
  bool inPixels = false;
  int row = 0;
  auto fail = [&](const std::string& what) {
    error = "line " + std::to_string(lineNo) + ": " + what;
    return false;
  };
  while (std::getline(in, line)) {
    ++lineNo;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!inPixels) {
      // '#' starts a comment only in the header; after "pixels" it is a pixel like the others.
      if (line.empty() || line[0] == '#') continue;
      std::istringstream words(line);
      std::string key;
      words >> key;
      if (key == "pixels") {
        // The width stays 0 until a size line is accepted, and the arrays cannot be sized without
        // it.
        if (p.width == 0) return fail("pixels before size");
        p.index.assign(size_t(p.width * p.height), 0);
        p.transparent.assign(p.index.size(), 0);
        inPixels = true;
      } else if (!ParseHeader(key, words, p)) {
        return fail("bad header line \"" + line + "\"");
      }
      continue;
    }
    if (row >= p.height) {
      if (line.empty()) continue;
      return fail("more rows than the height " + std::to_string(p.height));
    }
    if (int(line.size()) != p.width) {
      return fail("row of " + std::to_string(line.size()) + " pixels, width is " +
                  std::to_string(p.width));
    }
    const auto& legend = p.kind == Kind::kBitmap1 ? kMonoLegend : kColourLegend;
    for (int x = 0; x < p.width; ++x) {
      const size_t at = size_t(row * p.width + x);
      // Tested before the lookup because '_' is in neither legend; in a bitmap it therefore ends
      // as an unknown pixel.
      if (p.kind == Kind::kIcon4 && line[size_t(x)] == kTransparent) {
        p.transparent[at] = 1;
        continue;
      }
      auto it = legend.find(line[size_t(x)]);
      if (it == legend.end()) return fail(std::string("unknown pixel '") + line[size_t(x)] + "'");
      p.index[at] = it->second;
    }
    ++row;
  }
  if (!inPixels) return fail("no pixels");
  if (row != p.height)
    return fail(std::to_string(row) + " rows, height is " + std::to_string(p.height));
  // Checked at the end because the format and size lines may come in either order.
  if (p.kind == Kind::kIcon4 && (p.width != 32 || p.height != 32)) return fail("icons are 32 x 32");
  return true;
}

std::vector<uint8_t> EncodeBitmap(const Picture& p) {
  std::vector<uint8_t> dib;
  AppendDib(dib, p, false);
  const uint32_t paletteBytes = (p.kind == Kind::kBitmap1 ? 2 : 16) * 4;
  std::vector<uint8_t> out{'B', 'M'};
  Put32(out, uint32_t(14 + dib.size()));
  Put32(out, 0);
  // 14 + 40 + 64 = 118 for 16 colours, 14 + 40 + 8 = 62 for monochrome.
  Put32(out, 14 + 40 + paletteBytes);  // offset of the pixels
  out.insert(out.end(), dib.begin(), dib.end());
  return out;
}

std::vector<uint8_t> EncodeIcon(const Picture& p) {
  std::vector<uint8_t> dib;
  AppendDib(dib, p, true);
  std::vector<uint8_t> out;
  Put16(out, 0);  // reserved
  Put16(out, 1);  // icon
  Put16(out, 1);  // one image
  // The size fits these single bytes because the parser takes icons only at 32 x 32.
  out.insert(out.end(), {uint8_t(p.width), uint8_t(p.height), 16, 0});
  Put16(out, 1);  // planes
  Put16(out, 4);  // bits per pixel
  Put32(out, uint32_t(dib.size()));
  Put32(out, 6 + 16);  // offset of the image
  out.insert(out.end(), dib.begin(), dib.end());
  return out;
}

}  // namespace zt::art
