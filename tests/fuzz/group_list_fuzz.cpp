// Program Manager's group-list text as any server may send it: the parser
// never reads past the block, keeps at most 51 entries of at most 80
// characters, and every entry is NUL-terminated.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "install/group_list.h"

namespace {

void Expect(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // An exact-size copy, so reading one byte too far is caught.
  std::vector<char> text(data, data + size);
  GroupList list;
  std::memset(&list, 0x55, sizeof list);
  const int count = ParseGroupList(text.data(), text.size(), list);
  Expect(count >= 0 && count <= kMaxGroups);
  for (int i = 0; i < count; ++i) {
    Expect(std::memchr(list.entries[i], '\0', kGroupEntryChars + 1) != nullptr);
    Expect(std::strchr(list.entries[i], '\r') == nullptr);
  }
  return 0;
}
