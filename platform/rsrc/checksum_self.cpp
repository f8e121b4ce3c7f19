#include "rsrc/checksum.h"
#include "winapi/resource.h"

// The slot the post-link step fills in. It must reach the program file
// even though no code reads it, hence `used` and the section of its own.
extern "C" {
struct ZtChecksumSlot {
  char magic[16];
  unsigned char stamped[4];
  unsigned char crc[4];
};
extern const ZtChecksumSlot zt_checksum_slot;  // external, so the build can ask for it by name
[[gnu::section("zt_cksum"), gnu::used]] const ZtChecksumSlot zt_checksum_slot = {
    {'Z', 'T', '-', 'C', 'H', 'E', 'C', 'K', 'S', 'U', 'M', '-', 'V', '1', '\0', '\0'},
    {0, 0, 0, 0},
    {0, 0, 0, 0}};
}

static_assert(sizeof(ZtChecksumSlot) == zt::rsrc::kChecksumSlotSize);

BOOL VerifyModuleChecksum(HINSTANCE) {
  return zt::rsrc::VerifyFileChecksum("/proc/self/exe") ? TRUE : FALSE;
}
