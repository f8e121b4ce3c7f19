// The 16-bit .RES layout that carries a program's resources: entries one
// after another, each
//   type  (0xFF and a WORD number, or a NUL-terminated upper-case name),
//   name  (the same),
//   WORD memory flags, DWORD size of the data, the data.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zt::rsrc {

// A resource type or name: a number, or a text kept in upper case.
struct ResourceId {
  bool isNumber = false;
  uint16_t number = 0;
  std::string text;

  static ResourceId Number(uint16_t n) { return {true, n, {}}; }
  static ResourceId Text(std::string_view text);
  // From an argument of FindResource: MAKEINTRESOURCE(n), "#n" or a name.
  // nullopt for a null pointer or an empty name.
  static std::optional<ResourceId> FromArgument(const char* nameOrNumber);
  bool operator==(const ResourceId&) const = default;
};

struct ResourceEntry {
  ResourceId type;
  ResourceId name;
  uint16_t memoryFlags = 0;
  std::span<const uint8_t> data;  // points into the parsed bytes
};

// The entries of one .RES image; nullopt when it is malformed.
std::optional<std::vector<ResourceEntry>> ParseResImage(std::span<const uint8_t> image);

// The entries of every block of a zt_rsrc section (see block_format.h);
// nullopt when a block is malformed.
std::optional<std::vector<ResourceEntry>> ParseResourceSection(std::span<const uint8_t> section);

// The first entry of that type and name, or null.
const ResourceEntry* FindEntry(std::span<const ResourceEntry> entries, const ResourceId& type,
                               const ResourceId& name);

// String `id` of the string-table bundles among `entries` (type 6, bundle
// id / 16 + 1, sixteen length-prefixed strings each); nullopt if absent.
std::optional<std::string_view> FindString(std::span<const ResourceEntry> entries, unsigned id);

}  // namespace zt::rsrc
