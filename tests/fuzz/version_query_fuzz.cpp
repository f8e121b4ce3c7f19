// Version information as the version library's queries walk it in place:
// any bytes, with the paths an installer asks for. A value found lies
// inside the bytes and inside the length the root block gives.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <span>
#include <vector>

#include "rsrc/version_info.h"
#include "winapi/ver.h"

namespace {

const char* const kPaths[] = {"\\",
                              "",
                              "\\VarFileInfo\\Translation",
                              "\\StringFileInfo\\040904E4\\FileVersion",
                              "\\stringfileinfo\\040904e4\\ProductName",
                              "\\StringFileInfo\\\\040904E4",
                              "\\StringFileInfo\\040904E4\\FileVersion\\More"};

void CheckInside(const void* value, UINT length, const uint8_t* start, size_t size) {
  const auto* p = static_cast<const uint8_t*>(value);
  if (p < start || length > size || p + length > start + size) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> bytes(data, size);
  for (const char* path : kPaths) {
    if (auto value = zt::rsrc::FindVersionValue(bytes, path))
      CheckInside(value->data(), static_cast<UINT>(value->size()), data, size);
  }
  if (size < 4) return 0;
  // As GetFileVersionInfo hands it over: the root's length cut to the copy.
  std::vector<uint8_t> block(data, data + size);
  const size_t rootLength = std::min<size_t>(size, block[0] | (block[1] << 8));
  block[0] = static_cast<uint8_t>(rootLength & 0xFF);
  block[1] = static_cast<uint8_t>(rootLength >> 8);
  for (const char* path : kPaths) {
    void* value = nullptr;
    UINT length = 0;
    if (VerQueryValue(block.data(), path, &value, &length))
      CheckInside(value, length, block.data(), rootLength);
  }
  return 0;
}
