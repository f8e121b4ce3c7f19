/*
 * Encodes 32-bit pixels as an 8-bit RGB or RGBA PNG through libpng. WritePng passes an empty alpha
 * vector to WritePngWithAlpha, and that emptiness selects three channels instead of four, both in
 * the header and in WriteRows. Sizes are checked before the file is opened, so a call rejected for
 * its sizes leaves an existing file untouched.
 */
#include "png/png_writer.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace zt {
namespace {

struct FileCloser {
  void operator()(FILE* f) const { std::fclose(f); }
};

// The rows, top first, RGB or (with `alpha`) RGBA, through `row` (room for
// four bytes a pixel), which lives in the caller's frame: a failed write
// jumps back there.
void WriteRows(png_structp png, int width, int height, const std::vector<uint32_t>& pixels,
               const std::vector<uint8_t>& alpha, std::vector<png_byte>& row) {
  const bool withAlpha = !alpha.empty();
  const size_t channels = withAlpha ? 4 : 3;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const size_t at = static_cast<size_t>(y) * width + x;
      const uint32_t p = pixels[at];
      png_byte* out = &row[static_cast<size_t>(x) * channels];
      // The casts keep the low byte: 0x00112233 is stored as 0x11, 0x22, 0x33, and the pixel's top
      // byte is dropped.
      out[0] = static_cast<png_byte>(p >> 16);
      out[1] = static_cast<png_byte>(p >> 8);
      out[2] = static_cast<png_byte>(p);
      if (withAlpha) out[3] = alpha[at];
    }
    png_write_row(png, row.data());
  }
}

}  // namespace

bool WritePng(const std::string& path, int width, int height, const std::vector<uint32_t>& pixels,
              std::string& error) {
  return WritePngWithAlpha(path, width, height, pixels, {}, error);
}

bool WritePngWithAlpha(const std::string& path, int width, int height,
                       const std::vector<uint32_t>& pixels, const std::vector<uint8_t>& alpha,
                       std::string& error) {
  const size_t count = static_cast<size_t>(width) * height;
  // A negative size would wrap in count, but the sign tests reject it before count is compared.
  // Surplus pixels are accepted and ignored.
  if (width <= 0 || height <= 0 || pixels.size() < count ||
      (!alpha.empty() && alpha.size() < count)) {
    error = "no pixels";
    return false;
  }
  std::unique_ptr<FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
  if (!file) {
    error = path + ": " + std::strerror(errno);
    return false;
  }
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    error = "out of memory";
    return false;
  }
  std::vector<png_byte> row(static_cast<size_t>(width) * 4);
  // An error in the libpng calls below jumps back here with a nonzero value. The file and row were
  // built earlier, so returning still destroys them.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    error = path + ": write failed";
    return false;
  }
  png_init_io(png, file.get());
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               alpha.empty() ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  WriteRows(png, width, height, pixels, alpha, row);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  // Buffered bytes may be written only now, and FileCloser drops the result of fclose, so a full
  // disk has to be noticed here.
  if (std::fflush(file.get()) != 0) {
    error = path + ": " + std::strerror(errno);
    return false;
  }
  return true;
}

}  // namespace zt
