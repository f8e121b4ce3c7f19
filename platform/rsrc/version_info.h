// Version information (RT_VERSION) read back from its 16-bit block layout:
// the tree of blocks, and the usual view of it (the fixed file information,
// the string tables and the translations).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zt::rsrc {

// One block: WORD length, WORD value length, key, value, children.
struct VersionBlock {
  std::string key;
  std::vector<uint8_t> value;
  std::vector<VersionBlock> children;

  const VersionBlock* Child(std::string_view childKey) const;
  // The value as text, without its NUL.
  std::string Text() const;
};

// The block at the start of `bytes`; nullopt when malformed.
std::optional<VersionBlock> ParseVersionBlocks(std::span<const uint8_t> bytes);

struct FixedFileInfo {
  uint32_t signature = 0;  // 0xFEEF04BD
  uint32_t structVersion = 0;
  uint32_t fileVersionMS = 0, fileVersionLS = 0;
  uint32_t productVersionMS = 0, productVersionLS = 0;
  uint32_t fileFlagsMask = 0, fileFlags = 0, fileOS = 0, fileType = 0, fileSubtype = 0;
  uint32_t fileDateMS = 0, fileDateLS = 0;
};

struct VersionStringTable {
  std::string languageCodePage;  // e.g. "040904E4"
  std::vector<std::pair<std::string, std::string>> values;
  const std::string* Find(std::string_view name) const;
};

struct VersionInfo {
  FixedFileInfo fixed;
  std::vector<VersionStringTable> stringTables;
  std::vector<std::pair<uint16_t, uint16_t>> translations;  // language, code page
};

// nullopt unless the root block is "VS_VERSION_INFO" with a valid fixed
// file information.
std::optional<VersionInfo> ParseVersionInfo(std::span<const uint8_t> bytes);

// The value of the block that `path` names below the root ("\\" or "" the
// root's own, "\\StringFileInfo\\040904E4\\FileVersion"), keys compared
// without regard to case. Walks the bytes as they are, never past them
// nor past a parent block's length; nullopt when absent or damaged.
std::optional<std::span<const uint8_t>> FindVersionValue(std::span<const uint8_t> bytes,
                                                         std::string_view path);

}  // namespace zt::rsrc
