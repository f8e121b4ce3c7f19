// How compiled resources travel inside a program file. The resource
// compiler wraps a script's .RES image in a block and links it into the
// ELF section named kSectionName; the run-time lookup finds the section
// through the linker's __start_/__stop_ symbols, and the file reader
// through the ELF section headers.
//
// Block: 8 bytes kBlockMagic, DWORD length of the .RES image, DWORD 0,
// the image, zero bytes up to a multiple of kBlockAlignment. A section may
// hold several blocks one after another (one per script of the program).
#pragma once

#include <cstddef>

namespace zt::rsrc {

inline constexpr char kSectionName[] = "zt_rsrc";
inline constexpr char kBlockMagic[8] = {'Z', 'T', 'R', 'S', 'R', 'C', '1', '\0'};
inline constexpr size_t kBlockHeaderSize = 16;
inline constexpr size_t kBlockAlignment = 16;

}  // namespace zt::rsrc
