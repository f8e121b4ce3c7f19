/*
 * Compiles script text to a .RES image in memory and takes single dialogs back out of it, so that
 * a test can compare what went in with what came out. The text goes straight to the compiler: the
 * test.rc path only names the script, and no such file is written here. Bitmap and icon files are
 * built field by field, low byte first, around one shared 4-bit DIB. A test must put them on disk
 * with WriteFile before it compiles a script that names them.
 */
#include "compile_helpers.h"

#include <fstream>

namespace {

void Put16(std::string& s, uint32_t v) {
  s += static_cast<char>(v & 0xFF);
  s += static_cast<char>((v >> 8) & 0xFF);
}
void Put32(std::string& s, uint32_t v) {
  Put16(s, v);
  Put16(s, v >> 16);
}

// BITMAPINFOHEADER, a 16-colour palette and the pixels (and a mask).
std::string Dib(int width, int height, bool withMask) {
  std::string dib;
  // Rows are padded to whole 32-bit units: a width of 4 gives 16 bits and so 4 bytes, a width of
  // 32 gives 16 bytes of pixels and 4 of mask.
  uint32_t row = ((width * 4 + 31) / 32) * 4, maskRow = ((width + 31) / 32) * 4;
  Put32(dib, 40);
  Put32(dib, static_cast<uint32_t>(width));
  // In an icon the header's height counts the pixels and the mask together, so 32 rows are stored
  // as 64.
  Put32(dib, static_cast<uint32_t>(withMask ? height * 2 : height));
  Put16(dib, 1);
  Put16(dib, 4);
  // These six zero fields bring the header to the 40 bytes it declares; zero colours used means
  // the full palette of 16.
  for (int i = 0; i < 6; ++i) Put32(dib, 0);
  for (int i = 0; i < 16; ++i) Put32(dib, static_cast<uint32_t>(i * 0x101010));
  dib.append(row * static_cast<uint32_t>(height), '\x21');
  if (withMask) dib.append(maskRow * static_cast<uint32_t>(height), '\0');
  return dib;
}

}  // namespace

std::vector<uint8_t> CompileToImage(const std::string& script, const std::filesystem::path& dir,
                                    const std::vector<std::filesystem::path>& includeDirs) {
  auto result = zt::rc::CompileScriptText(script, (dir / "test.rc").string(), includeDirs);
  return zt::rc::WriteResImage(result.resources);
}

std::string CompileErrorOf(const std::string& script, const std::filesystem::path& dir) {
  try {
    zt::rc::CompileScriptText(script, (dir / "test.rc").string(), {});
  } catch (const zt::rc::CompileError& error) {
    // Other exception types pass through and fail the test.
    return error.what();
  }
  return "";
}

std::optional<zt::rsrc::DialogTemplate> DialogOf(const std::vector<uint8_t>& image,
                                                 const std::string& name) {
  auto entries = zt::rsrc::ParseResImage(image);
  if (!entries) return std::nullopt;
  // Type 5 is RT_DIALOG.
  const auto* entry = zt::rsrc::FindEntry(*entries, zt::rsrc::ResourceId::Number(5),
                                          zt::rsrc::ResourceId::Text(name));
  if (!entry) return std::nullopt;
  return zt::rsrc::ParseDialogTemplate(entry->data);
}

void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
  // The temporary stream closes at the end of this statement, so the bytes are flushed before a
  // compile reads them.
  std::ofstream(path, std::ios::binary) << bytes;
}

std::string BitmapFile(int width, int height) {
  std::string dib = Dib(width, height, false);
  std::string file = "BM";
  Put32(file, static_cast<uint32_t>(14 + dib.size()));
  Put32(file, 0);
  // The pixels start after the file header, the info header and 16 palette entries of 4 bytes, at
  // offset 118.
  Put32(file, 14 + 40 + 64);
  return file + dib;
}

std::string IconFile(int width, int height) {
  std::string image = Dib(width, height, true);
  std::string file;
  Put16(file, 0);
  Put16(file, 1);
  Put16(file, 1);
  file += static_cast<char>(width);
  file += static_cast<char>(height);
  file += static_cast<char>(16);
  file += '\0';
  Put16(file, 0);  // planes and bit count left to the image header
  Put16(file, 0);
  Put32(file, static_cast<uint32_t>(image.size()));
  // The image follows a 6-byte header and one 16-byte directory entry.
  Put32(file, 22);
  return file + image;
}
