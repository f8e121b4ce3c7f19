// Finds a named section of an ELF file through its section headers,
// reading only the headers (the file is not loaded or run).
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace zt::rsrc {

struct FileSection {
  uint64_t offset = 0;  // where the section's bytes start in the file
  uint64_t size = 0;
};

// The section `name` of the open ELF file `fd` (32 or 64 bits, little
// endian); nullopt when the file is not such an ELF file, has no section
// of that name, or the section has no bytes in the file.
std::optional<FileSection> FindElfSection(int fd, std::string_view name);

}  // namespace zt::rsrc
