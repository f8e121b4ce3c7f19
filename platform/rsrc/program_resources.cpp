/*
 * Parses the resource section linked into the running program on first use and hands out views of
 * the cached entries. The list is a function-local static, so concurrent first calls wait for a
 * single parse, and the entries' data points straight into the section.
 */
#include "rsrc/program_resources.h"

#include <cstdio>

// Set by the linker to the bounds of the zt_rsrc section; null in a program
// that links no resources.
extern "C" {
// Weak, so that a program without the section still links.
extern const unsigned char __start_zt_rsrc[] __attribute__((weak));
extern const unsigned char __stop_zt_rsrc[] __attribute__((weak));
}

namespace zt::rsrc {

std::span<const ResourceEntry> ProgramResources() {
  static const std::vector<ResourceEntry> entries = [] {
    const unsigned char* start = __start_zt_rsrc;
    const unsigned char* stop = __stop_zt_rsrc;
    if (start == nullptr || stop == nullptr || stop <= start) return std::vector<ResourceEntry>();
    std::span<const uint8_t> section(start, static_cast<size_t>(stop - start));
    auto parsed = ParseResourceSection(section);
    if (!parsed) {
      std::fprintf(stderr, "zt: the program's resources are damaged; none can be loaded\n");
      return std::vector<ResourceEntry>();
    }
    return std::move(*parsed);
  }();
  return entries;
}

bool IsResourceHandle(HGLOBAL handle) {
  uintptr_t value = HandleValue(handle);
  // With three entries, 0x7F000001 to 0x7F000003 are accepted.
  return value >= kFirstResourceHandle && value < kFirstResourceHandle + ProgramResources().size();
}

}  // namespace zt::rsrc
