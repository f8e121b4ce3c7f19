/*
 * Loads text pictures as help pictures and encodes those as PNG images in memory. LoadTextPicture
 * leaves the parsing to the artwork code and adds the palette as packed colours. EncodePng passes
 * palette and rows to libpng, whose output comes back through AppendBytes into a vector.
 */
#include "picture_files.h"

#include <png.h>

#include <fstream>
#include <sstream>

#include "picture.h"

namespace help {

bool LoadTextPicture(const std::string& folder, const std::string& name, Picture& picture,
                     std::string& error) {
  const std::string path = folder + "/" + name + ".txt";
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = path + " cannot be read";
    return false;
  }
  std::stringstream text;
  text << in.rdbuf();
  zt::art::Picture art;
  if (!zt::art::ParsePicture(text.str(), art, error)) {
    // Puts the path before the parser's message, which already names the line.
    error = path + ": " + error;
    return false;
  }
  if (art.kind == zt::art::Kind::kIcon4) {
    error = path + " is an icon, not a bitmap";
    return false;
  }
  picture.width = art.width;
  picture.height = art.height;
  // The indices are taken over unchanged, so the colours below must be added in the palette's own
  // order.
  picture.pixels = art.index;
  picture.colours.clear();
  auto add = [&](const zt::art::Rgb& c) {
    // Packs red highest: {128, 0, 128} becomes 0x800080. EncodePng takes it apart the same way.
    picture.colours.push_back(static_cast<uint32_t>(c.r) << 16 | static_cast<uint32_t>(c.g) << 8 |
                              c.b);
  };
  if (art.kind == zt::art::Kind::kBitmap1) {
    for (const zt::art::Rgb& c : zt::art::kMonoPalette) add(c);
  } else {
    for (const zt::art::Rgb& c : zt::art::kStandardPalette) add(c);
  }
  return true;
}

namespace {

// The io pointer is the vector given to png_set_write_fn.
void AppendBytes(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}

// Memory needs no flushing, but a null function would make libpng use its own, which expects a
// FILE.
void NoFlush(png_structp) {}

}  // namespace

std::vector<uint8_t> EncodePng(const Picture& picture) {
  // Everything with a destructor is made before the error jump's mark.
  std::vector<uint8_t> out;
  std::vector<png_color> palette;
  for (uint32_t c : picture.colours)
    palette.push_back(
        {static_cast<png_byte>(c >> 16), static_cast<png_byte>(c >> 8), static_cast<png_byte>(c)});
  // One byte per pixel, to match the bit depth of 8 set below.
  std::vector<png_byte> row(static_cast<size_t>(picture.width));
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return {};
  png_infop info = png_create_info_struct(png);
  // When a later libpng call fails, control jumps back here with a nonzero value; the structures
  // are freed and the caller gets an empty vector, not a partial image.
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, info ? &info : nullptr);
    return {};
  }
  png_set_write_fn(png, &out, AppendBytes, NoFlush);
  png_set_IHDR(png, info, static_cast<png_uint_32>(picture.width),
               static_cast<png_uint_32>(picture.height), 8, PNG_COLOR_TYPE_PALETTE,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
  png_write_info(png, info);
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x)
      row[static_cast<size_t>(x)] =
          picture.pixels[static_cast<size_t>(y) * static_cast<size_t>(picture.width) +
                         static_cast<size_t>(x)];
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

}  // namespace help
