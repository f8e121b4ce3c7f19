/*
 * Loads the resource section of an ELF file into memory and parses it into entries. The entries
 * point into the loaded bytes, so the result owns both, and the bytes sit behind a shared pointer
 * so that copying or moving the result leaves those pointers valid.
 */
#include "rsrc/file_resources.h"

#include <fcntl.h>

#include "rsrc/block_format.h"
#include "rsrc/elf_section.h"
#include "rsrc/host_file.h"

namespace zt::rsrc {

const ResourceEntry* FileResources::FindFirst(const ResourceId& type) const {
  for (const ResourceEntry& e : entries_)
    if (e.type == type) return &e;
  return nullptr;
}

std::optional<FileResources> ReadResourcesFromFile(const std::string& hostPath) {
  HostFile file(hostPath, O_RDONLY);
  if (file.get() < 0) return std::nullopt;
  unsigned char magic[4] = {};
  if (!ReadExactly(file.get(), magic, sizeof magic, 0) || magic[0] != 0x7F || magic[1] != 'E' ||
      magic[2] != 'L' || magic[3] != 'F') {
    return std::nullopt;
  }
  FileResources result;
  auto section = FindElfSection(file.get(), kSectionName);
  if (!section) {
    result.bytes_ = std::make_shared<std::vector<uint8_t>>();
    return result;
  }
  auto bytes = std::make_shared<std::vector<uint8_t>>(section->size);
  if (!ReadExactly(file.get(), bytes->data(), bytes->size(), section->offset)) return std::nullopt;
  auto entries = ParseResourceSection(*bytes);
  if (!entries) return std::nullopt;
  // Moving the pointer does not move the vector's contents, so the spans made by
  // ParseResourceSection still hold.
  result.bytes_ = std::move(bytes);
  result.entries_ = std::move(*entries);
  return result;
}

}  // namespace zt::rsrc
