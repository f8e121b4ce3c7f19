/*
 * Looks up a section by name in an ELF file, reading only its headers and its table of section
 * names. FindElfSection checks the identification bytes and picks the 32-bit or 64-bit instance of
 * Find, which reads the file header, the section headers and the names in turn. Offsets and sizes
 * taken from the file are held against the file size before they decide an allocation or are
 * handed back.
 */
#include "rsrc/elf_section.h"

#include <elf.h>
#include <sys/stat.h>

#include <cstring>
#include <vector>

#include "rsrc/host_file.h"

namespace zt::rsrc {
namespace {

// Subtracts instead of adding, because offset + size could wrap around and appear to fit.
bool Fits(uint64_t offset, uint64_t size, uint64_t fileSize) {
  return offset <= fileSize && size <= fileSize - offset;
}

template <typename Ehdr, typename Shdr>
std::optional<FileSection> Find(int fd, uint64_t fileSize, std::string_view name) {
  Ehdr header;
  if (!ReadExactly(fd, &header, sizeof header, 0)) return std::nullopt;
  if (header.e_shoff == 0 || header.e_shentsize != sizeof(Shdr)) return std::nullopt;

  Shdr first;
  if (!Fits(header.e_shoff, sizeof first, fileSize) ||
      !ReadExactly(fd, &first, sizeof first, header.e_shoff)) {
    return std::nullopt;
  }
  // Very large files keep the real counts in the first section header.
  uint64_t count = header.e_shnum ? header.e_shnum : first.sh_size;
  uint64_t namesIndex = header.e_shstrndx == SHN_XINDEX ? first.sh_link : header.e_shstrndx;
  // Bounding count by division comes first, so that count * sizeof(Shdr) cannot overflow
  // afterwards.
  if (count == 0 || namesIndex >= count || count > fileSize / sizeof(Shdr) ||
      !Fits(header.e_shoff, count * sizeof(Shdr), fileSize)) {
    return std::nullopt;
  }
  std::vector<Shdr> sections(count);
  if (!ReadExactly(fd, sections.data(), count * sizeof(Shdr), header.e_shoff)) return std::nullopt;

  const Shdr& names = sections[namesIndex];
  if (!Fits(names.sh_offset, names.sh_size, fileSize)) return std::nullopt;
  // The extra zero byte ends the last name even if the table lacks a terminator, which keeps the
  // string_view below inside the buffer.
  std::vector<char> nameTable(names.sh_size + 1, '\0');
  if (!ReadExactly(fd, nameTable.data(), names.sh_size, names.sh_offset)) return std::nullopt;

  for (const Shdr& s : sections) {
    if (s.sh_name >= names.sh_size) continue;
    if (std::string_view(nameTable.data() + s.sh_name) != name) continue;
    // The first section of that name decides. A SHT_NOBITS section has a size but occupies no
    // bytes in the file.
    if (s.sh_type == SHT_NOBITS || !Fits(s.sh_offset, s.sh_size, fileSize)) return std::nullopt;
    return FileSection{s.sh_offset, s.sh_size};
  }
  return std::nullopt;
}

}  // namespace

std::optional<FileSection> FindElfSection(int fd, std::string_view name) {
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  unsigned char ident[EI_NIDENT];
  if (!ReadExactly(fd, ident, sizeof ident, 0)) return std::nullopt;
  // Header fields are used as read, without byte swapping, so big-endian files are turned away.
  if (std::memcmp(ident, ELFMAG, SELFMAG) != 0 || ident[EI_DATA] != ELFDATA2LSB)
    return std::nullopt;
  uint64_t fileSize = static_cast<uint64_t>(st.st_size);
  if (ident[EI_CLASS] == ELFCLASS64) return Find<Elf64_Ehdr, Elf64_Shdr>(fd, fileSize, name);
  if (ident[EI_CLASS] == ELFCLASS32) return Find<Elf32_Ehdr, Elf32_Shdr>(fd, fileSize, name);
  return std::nullopt;
}

}  // namespace zt::rsrc
