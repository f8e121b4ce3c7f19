// The integrity checksum of a program file. A program built with
// zt_add_checksum carries a slot in its ELF section zt_cksum:
//   16 bytes kChecksumMagic, DWORD 1 once stamped, DWORD CRC-32.
// The CRC-32 (zlib's) covers the whole file with the four CRC bytes read
// as zero, so that a change to any other byte, the stamp included, shows.
#pragma once

#include <cstddef>
#include <string>

namespace zt::rsrc {

inline constexpr char kChecksumSectionName[] = "zt_cksum";
inline constexpr char kChecksumMagic[16] = "ZT-CHECKSUM-V1";
inline constexpr size_t kChecksumSlotSize = 24;
inline constexpr size_t kChecksumStampedOffset = 16;
inline constexpr size_t kChecksumCrcOffset = 20;

// Stores the checksum in the file's slot (the build's post-link step).
// False, with a reason in `error`, when the file has no slot or cannot be
// written.
bool StampChecksum(const std::string& hostPath, std::string* error);

// True when the file is stamped and its checksum matches. The running
// program's own file is checked by VerifyModuleChecksum (winapi/resource.h).
bool VerifyFileChecksum(const std::string& hostPath);

}  // namespace zt::rsrc
