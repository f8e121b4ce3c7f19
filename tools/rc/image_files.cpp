#include "image_files.h"

#include "resource_model.h"

namespace zt::rc {
namespace {

uint32_t Get16(const std::vector<uint8_t>& b, size_t at) {
  return b[at] | (b[at + 1] << 8);
}
uint32_t Get32(const std::vector<uint8_t>& b, size_t at) {
  return Get16(b, at) | (Get16(b, at + 2) << 16);
}

struct DirEntry {
  uint8_t width, height, colors;
  uint16_t planesOrHotX, bitCountOrHotY;
  std::vector<uint8_t> image;
};

// Reads the directory of an icon (type 1) or cursor (type 2) file.
std::vector<DirEntry> ReadDirectory(const std::vector<uint8_t>& file, uint32_t type,
                                    const SourceLocation& where) {
  const char* kind = type == 1 ? "icon" : "cursor";
  if (file.size() < 6 || Get16(file, 0) != 0 || Get16(file, 2) != type) {
    throw CompileError(where, std::string("not an ") + (type == 1 ? "icon" : "cursor") + " file");
  }
  uint32_t count = Get16(file, 4);
  if (count == 0) throw CompileError(where, std::string("the ") + kind + " file holds no image");
  if (file.size() < 6 + 16 * count)
    throw CompileError(where, std::string("truncated ") + kind + " file");
  std::vector<DirEntry> entries;
  for (uint32_t i = 0; i < count; ++i) {
    size_t e = 6 + 16 * i;
    uint32_t size = Get32(file, e + 8), offset = Get32(file, e + 12);
    if (size < 40 || offset > file.size() || size > file.size() - offset) {
      throw CompileError(where, std::string("image ") + std::to_string(i + 1) + " of the " + kind +
                                    " file lies outside the file");
    }
    DirEntry entry{file[e],
                   file[e + 1],
                   file[e + 2],
                   static_cast<uint16_t>(Get16(file, e + 4)),
                   static_cast<uint16_t>(Get16(file, e + 6)),
                   std::vector<uint8_t>(file.begin() + offset, file.begin() + offset + size)};
    entries.push_back(std::move(entry));
  }
  return entries;
}

// The images of an icon (type 1) or cursor (type 2) file with ids from
// `firstId` on, and their group directory: WORD 0, WORD type, WORD count,
// then per image the record `writeRecord` writes (it returns the image's
// bytes) and the image's resource id.
template <typename WriteRecord>
IconGroup ReadGroup(const std::vector<uint8_t>& file, uint32_t type, uint16_t firstId,
                    const SourceLocation& where, WriteRecord writeRecord) {
  std::vector<DirEntry> entries = ReadDirectory(file, type, where);
  IconGroup group;
  ByteWriter dir;
  dir.U16(0);
  dir.U16(type);
  dir.U16(static_cast<uint32_t>(entries.size()));
  uint16_t id = firstId;
  for (DirEntry& e : entries) {
    std::vector<uint8_t> image = writeRecord(e, dir);
    dir.U16(id);
    group.images.emplace_back(id++, std::move(image));
  }
  group.directory = std::move(dir.Data());
  return group;
}

}  // namespace

std::vector<uint8_t> BitmapFromFile(const std::vector<uint8_t>& file, const SourceLocation& where) {
  if (file.size() < 14 + 12 || file[0] != 'B' || file[1] != 'M')
    throw CompileError(where, "not a bitmap file");
  uint32_t headerSize = Get32(file, 14);
  if (headerSize < 12 || 14 + headerSize > file.size())
    throw CompileError(where, "malformed bitmap header");
  return std::vector<uint8_t>(file.begin() + 14, file.end());
}

// Group icon directory: WORD 0, WORD 1, WORD count, then per image BYTE
// width, height, colour count, 0, WORD planes, WORD bits per pixel, DWORD
// size, WORD resource id.
IconGroup IconsFromFile(const std::vector<uint8_t>& file, uint16_t firstId,
                        const SourceLocation& where) {
  return ReadGroup(file, 1, firstId, where, [](DirEntry& e, ByteWriter& dir) {
    // Planes and bit count come from the image header when the file
    // leaves them zero.
    uint32_t planes = e.planesOrHotX ? e.planesOrHotX : Get16(e.image, 12);
    uint32_t bits = e.bitCountOrHotY ? e.bitCountOrHotY : Get16(e.image, 14);
    dir.U8(e.width);
    dir.U8(e.height);
    dir.U8(e.colors);
    dir.U8(0);
    dir.U16(planes);
    dir.U16(bits);
    dir.U32(static_cast<uint32_t>(e.image.size()));
    return std::move(e.image);
  });
}

// A cursor image is its hot spot (two WORDs) before the bitmap. Group
// cursor directory: WORD 0, WORD 2, WORD count, then per image WORD width,
// WORD height of both masks (twice the cursor's), WORD planes, WORD bits
// per pixel, DWORD size with the hot spot, WORD resource id.
IconGroup CursorsFromFile(const std::vector<uint8_t>& file, uint16_t firstId,
                          const SourceLocation& where) {
  return ReadGroup(file, 2, firstId, where, [](DirEntry& e, ByteWriter& dir) {
    ByteWriter image;
    image.U16(e.planesOrHotX);
    image.U16(e.bitCountOrHotY);
    image.Bytes(e.image);
    uint32_t width = e.width ? e.width : 256;
    uint32_t height = e.height ? e.height : 256;
    dir.U16(width);
    dir.U16(height * 2);
    dir.U16(Get16(e.image, 12));
    dir.U16(Get16(e.image, 14));
    dir.U32(static_cast<uint32_t>(image.Size()));
    return std::move(image.Data());
  });
}

}  // namespace zt::rc
