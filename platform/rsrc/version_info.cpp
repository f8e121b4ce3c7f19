/*
 * Reads version resources, which are nested blocks of a length, a value length, a NUL-terminated
 * key, a value and child blocks. Two readers share that layout. ParseAt copies the whole tree into
 * VersionBlocks, from which ParseVersionInfo takes the fixed fields, string tables and
 * translations. ViewAt and FindChild walk the bytes in place, so FindVersionValue can return a
 * span of the caller's data. Lookups in the copied tree compare keys exactly, while the walk in
 * place ignores ASCII case.
 */
#include "rsrc/version_info.h"

#include <cstring>

namespace zt::rsrc {
namespace {

constexpr uint32_t kFixedSignature = 0xFEEF04BD;
constexpr size_t kFixedInfoSize = 52;

uint16_t Le16(const uint8_t* p) {
  return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
uint32_t Le32(const uint8_t* p) {
  return Le16(p) | (static_cast<uint32_t>(Le16(p + 2)) << 16);
}
// Rounds up to a multiple of four: 13 becomes 16, and 16 stays 16.
size_t Align4(size_t n) {
  return (n + 3) & ~static_cast<size_t>(3);
}

// Offsets are from the start of the resource, which is where alignment is
// measured.
std::optional<VersionBlock> ParseAt(std::span<const uint8_t> bytes, size_t start, size_t& end,
                                    int depth) {
  // The depth limit bounds the recursion, however deeply the input nests its blocks.
  if (depth > 16 || bytes.size() < start || bytes.size() - start < 4) return std::nullopt;
  size_t length = Le16(bytes.data() + start);
  size_t valueLength = Le16(bytes.data() + start + 2);
  // The length covers the whole block, its 4-byte header and its children included. Requiring at
  // least 4 also makes every child move the loop below forward.
  if (length < 4 || length > bytes.size() - start) return std::nullopt;
  end = start + length;
  const uint8_t* keyStart = bytes.data() + start + 4;
  const void* nul = std::memchr(keyStart, 0, end - start - 4);
  if (!nul) return std::nullopt;
  VersionBlock block;
  block.key.assign(reinterpret_cast<const char*>(keyStart),
                   static_cast<const uint8_t*>(nul) - keyStart);
  // In a block at offset 0, a key of 8 characters and its terminator end at 13, so the value
  // starts at 16.
  size_t pos = Align4(start + 4 + block.key.size() + 1);
  if (pos > end || valueLength > end - pos) {
    // Alignment may step past the end of a block that stops right after its key. That is accepted
    // only when no value is declared.
    if (valueLength == 0 && pos >= end) return block;
    return std::nullopt;
  }
  block.value.assign(bytes.begin() + static_cast<ptrdiff_t>(pos),
                     bytes.begin() + static_cast<ptrdiff_t>(pos + valueLength));
  pos = Align4(pos + valueLength);
  // Fewer than four bytes cannot hold another header and are passed over as padding.
  while (pos + 4 <= end) {
    size_t childEnd = 0;
    // Cutting the span at end confines the child to its parent, while offsets still count from the
    // start of the resource as alignment requires.
    auto child = ParseAt(bytes.first(end), pos, childEnd, depth + 1);
    if (!child) return std::nullopt;
    block.children.push_back(std::move(*child));
    pos = Align4(childEnd);
  }
  return block;
}

// One block's header read in place: where its value and children lie.
struct BlockView {
  std::string_view key;
  size_t valueStart = 0, valueLength = 0, childrenStart = 0, end = 0;
};

// Applies the rules of ParseAt to a single header, with limit as the end of the enclosing block.
// The key points into bytes. In a block without a value, valueStart and childrenStart may lie past
// end, so users compare them before reading there.
std::optional<BlockView> ViewAt(std::span<const uint8_t> bytes, size_t start, size_t limit) {
  if (limit > bytes.size() || start > limit || limit - start < 4) return std::nullopt;
  const size_t length = Le16(bytes.data() + start);
  const size_t valueLength = Le16(bytes.data() + start + 2);
  if (length < 4 || length > limit - start) return std::nullopt;
  BlockView view;
  view.end = start + length;
  const uint8_t* keyStart = bytes.data() + start + 4;
  const void* nul = std::memchr(keyStart, 0, view.end - start - 4);
  if (!nul) return std::nullopt;
  view.key = std::string_view(reinterpret_cast<const char*>(keyStart),
                              static_cast<const uint8_t*>(nul) - keyStart);
  view.valueStart = Align4(start + 4 + view.key.size() + 1);
  if (valueLength > 0 && (view.valueStart > view.end || valueLength > view.end - view.valueStart))
    return std::nullopt;
  view.valueLength = valueLength;
  view.childrenStart = Align4(view.valueStart + valueLength);
  return view;
}

// Folds only A to Z, whatever the locale; other bytes must match exactly.
bool SameKey(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// The first match in file order wins. A malformed child before it ends the search, because its
// length is needed to find the next one; children after the match are not looked at.
std::optional<BlockView> FindChild(std::span<const uint8_t> bytes, const BlockView& parent,
                                   std::string_view key) {
  for (size_t pos = parent.childrenStart; pos + 4 <= parent.end;) {
    auto child = ViewAt(bytes, pos, parent.end);
    if (!child) return std::nullopt;
    if (SameKey(child->key, key)) return child;
    pos = Align4(child->end);
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::span<const uint8_t>> FindVersionValue(std::span<const uint8_t> bytes,
                                                         std::string_view path) {
  auto block = ViewAt(bytes, 0, bytes.size());
  // Each name in the path goes one level down from the root, whose own key is not part of the
  // path. Empty parts are skipped, so \VarFileInfo\Translation works with or without its leading
  // backslash, and an empty path gives the root's value.
  for (size_t pos = 0; block && pos < path.size();) {
    const size_t next = path.find('\\', pos);
    const std::string_view key =
        path.substr(pos, next == std::string_view::npos ? path.npos : next - pos);
    pos = next == std::string_view::npos ? path.size() : next + 1;
    if (!key.empty()) block = FindChild(bytes, *block, key);
  }
  if (!block) return std::nullopt;
  // The start can lie past the data when the block has no value. Clamping it yields an empty span,
  // since subspan requires an offset within the bytes.
  return bytes.subspan(block->valueStart > bytes.size() ? bytes.size() : block->valueStart,
                       block->valueLength);
}

const VersionBlock* VersionBlock::Child(std::string_view childKey) const {
  for (const VersionBlock& c : children)
    if (c.key == childKey) return &c;
  return nullptr;
}

std::string VersionBlock::Text() const {
  // The stored value may include its terminator and bytes after it, so the text is cut at the
  // first NUL; without one, the whole value is taken.
  std::string s(value.begin(), value.end());
  size_t nul = s.find('\0');
  if (nul != std::string::npos) s.resize(nul);
  return s;
}

const std::string* VersionStringTable::Find(std::string_view name) const {
  for (const auto& [key, text] : values)
    if (key == name) return &text;
  return nullptr;
}

std::optional<VersionBlock> ParseVersionBlocks(std::span<const uint8_t> bytes) {
  size_t end = 0;
  return ParseAt(bytes, 0, end, 0);
}

std::optional<VersionInfo> ParseVersionInfo(std::span<const uint8_t> bytes) {
  auto root = ParseVersionBlocks(bytes);
  if (!root || root->key != "VS_VERSION_INFO" || root->value.size() < kFixedInfoSize)
    return std::nullopt;
  VersionInfo info;
  // The order of this list is the order of the DWORDs in the value, since entry i is read at
  // offset 4 * i. Its 13 fields take 52 bytes, the minimum size checked above.
  uint32_t* fields[] = {
      &info.fixed.signature,     &info.fixed.structVersion,    &info.fixed.fileVersionMS,
      &info.fixed.fileVersionLS, &info.fixed.productVersionMS, &info.fixed.productVersionLS,
      &info.fixed.fileFlagsMask, &info.fixed.fileFlags,        &info.fixed.fileOS,
      &info.fixed.fileType,      &info.fixed.fileSubtype,      &info.fixed.fileDateMS,
      &info.fixed.fileDateLS};
  for (size_t i = 0; i < 13; ++i) *fields[i] = Le32(root->value.data() + 4 * i);
  if (info.fixed.signature != kFixedSignature) return std::nullopt;
  // Both StringFileInfo and VarFileInfo are optional, and a missing one leaves its list empty.
  if (const VersionBlock* strings = root->Child("StringFileInfo")) {
    for (const VersionBlock& table : strings->children) {
      VersionStringTable t{table.key, {}};
      for (const VersionBlock& value : table.children)
        t.values.emplace_back(value.key, value.Text());
      info.stringTables.push_back(std::move(t));
    }
  }
  if (const VersionBlock* vars = root->Child("VarFileInfo")) {
    if (const VersionBlock* translation = vars->Child("Translation")) {
      // Each translation is two WORDs. A 10-byte value gives two pairs, and its last two bytes are
      // ignored.
      for (size_t i = 0; i + 4 <= translation->value.size(); i += 4) {
        info.translations.emplace_back(Le16(translation->value.data() + i),
                                       Le16(translation->value.data() + i + 2));
      }
    }
  }
  return info;
}

}  // namespace zt::rsrc
