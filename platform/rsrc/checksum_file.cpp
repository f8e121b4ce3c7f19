/*
 * Stamps and verifies the CRC-32 that a program file carries about itself. Both entry points open
 * the file, let ReadSlot locate the slot and check its magic, then run FileCrc over the whole
 * file. The four CRC bytes count as zero, so the stored result does not influence its own
 * computation. Stamping sets the flag before summing, because the flag is among the bytes covered.
 * Reads and writes give explicit offsets, so no step depends on a current file position.
 */
#include <fcntl.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "rsrc/checksum.h"
#include "rsrc/elf_section.h"
#include "rsrc/host_file.h"

namespace zt::rsrc {
namespace {

struct Slot {
  uint64_t offset = 0;
  unsigned char bytes[kChecksumSlotSize] = {};
};

// A section longer than a slot is accepted, and only its first kChecksumSlotSize bytes count. The
// slot's contents mean something only when this returns true.
bool ReadSlot(int fd, Slot& slot) {
  auto section = FindElfSection(fd, kChecksumSectionName);
  if (!section || section->size < kChecksumSlotSize) return false;
  slot.offset = section->offset;
  if (pread(fd, slot.bytes, kChecksumSlotSize, static_cast<off_t>(slot.offset)) !=
      static_cast<ssize_t>(kChecksumSlotSize)) {
    return false;
  }
  return std::memcmp(slot.bytes, kChecksumMagic, sizeof kChecksumMagic) == 0;
}

// The top byte is widened to unsigned before its shift, so that a value of 0x80 or more does not
// land in the sign bit of an int.
uint32_t Le32(const unsigned char* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

// CRC-32 of the whole file, the four bytes at `crcAt` counted as zero.
bool FileCrc(int fd, uint64_t crcAt, uint32_t& crc) {
  std::vector<unsigned char> buffer(1 << 16);
  uLong value = crc32(0L, Z_NULL, 0);
  uint64_t offset = 0;
  for (;;) {
    ssize_t n = pread(fd, buffer.data(), buffer.size(), static_cast<off_t>(offset));
    if (n < 0) return false;
    if (n == 0) break;
    // The four bytes may straddle two reads, so each is tested against the current chunk
    // separately: with crcAt 65534 and full 65536-byte reads, two are cleared in the first chunk
    // and two in the second.
    for (uint64_t i = crcAt; i < crcAt + 4; ++i) {
      if (i >= offset && i < offset + static_cast<uint64_t>(n)) buffer[i - offset] = 0;
    }
    value = crc32(value, buffer.data(), static_cast<uInt>(n));
    offset += static_cast<uint64_t>(n);
  }
  crc = static_cast<uint32_t>(value);
  return true;
}

bool WriteLe32(int fd, uint32_t v, uint64_t at) {
  unsigned char bytes[4] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
                            static_cast<unsigned char>(v >> 16),
                            static_cast<unsigned char>(v >> 24)};
  return pwrite(fd, bytes, 4, static_cast<off_t>(at)) == 4;
}

}  // namespace

bool StampChecksum(const std::string& hostPath, std::string* error) {
  HostFile file(hostPath, O_RDWR);
  if (file.get() < 0) {
    if (error) *error = "cannot open " + hostPath + " for writing";
    return false;
  }
  Slot slot;
  if (!ReadSlot(file.get(), slot)) {
    if (error) *error = hostPath + " has no checksum slot (section " + kChecksumSectionName + ")";
    return false;
  }
  uint32_t crc = 0;
  if (!WriteLe32(file.get(), 1, slot.offset + kChecksumStampedOffset) ||
      !FileCrc(file.get(), slot.offset + kChecksumCrcOffset, crc) ||
      !WriteLe32(file.get(), crc, slot.offset + kChecksumCrcOffset) || fsync(file.get()) != 0) {
    if (error) *error = "cannot write the checksum into " + hostPath;
    return false;
  }
  return true;
}

bool VerifyFileChecksum(const std::string& hostPath) {
  HostFile file(hostPath, O_RDONLY);
  if (file.get() < 0) return false;
  Slot slot;
  if (!ReadSlot(file.get(), slot)) return false;
  // A slot that was never stamped holds 0 here and is refused before the whole file is read.
  if (Le32(slot.bytes + kChecksumStampedOffset) != 1) return false;
  uint32_t crc = 0;
  if (!FileCrc(file.get(), slot.offset + kChecksumCrcOffset, crc)) return false;
  return crc == Le32(slot.bytes + kChecksumCrcOffset);
}

}  // namespace zt::rsrc
