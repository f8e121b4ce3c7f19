// The compiled resource layouts read from bytes: a resource section's
// blocks, a .RES image, version blocks and dialog templates. A parse that
// succeeds points only into the bytes it was given.
#include <cstdlib>
#include <span>

#include "rsrc/dialog_template.h"
#include "rsrc/res_image.h"
#include "rsrc/version_info.h"

namespace {

void CheckInside(std::span<const uint8_t> entry, std::span<const uint8_t> bytes) {
  if (entry.empty()) return;
  if (entry.data() < bytes.data() || entry.data() + entry.size() > bytes.data() + bytes.size())
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> bytes(data, size);
  if (auto entries = zt::rsrc::ParseResourceSection(bytes)) {
    for (const auto& entry : *entries) CheckInside(entry.data, bytes);
  }
  if (auto entries = zt::rsrc::ParseResImage(bytes)) {
    for (const auto& entry : *entries) CheckInside(entry.data, bytes);
    for (unsigned id = 0; id < 48; id += 7) zt::rsrc::FindString(*entries, id);
  }
  zt::rsrc::ParseVersionInfo(bytes);
  zt::rsrc::ParseVersionBlocks(bytes);
  zt::rsrc::ParseDialogTemplate(bytes);
  return 0;
}
