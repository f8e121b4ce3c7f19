/*
 * Turns raw resource bytes into a flat list of entries and searches that list.
 * ParseResourceSection walks the blocks of a section and passes each image to ParseResImage, which
 * reads the entries through a Reader; FindString reaches its bundle through FindEntry. Resource
 * data is not copied: entries and found strings are views, so the parsed bytes must outlive them.
 * Names from the image and from callers both pass through ResourceId::Text, so lookups compare
 * upper case with upper case.
 */
#include "rsrc/res_image.h"

#include <cctype>
#include <cstring>

#include "rsrc/block_format.h"

namespace zt::rsrc {

ResourceId ResourceId::Text(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return {false, 0, std::move(upper)};
}

std::optional<ResourceId> ResourceId::FromArgument(const char* nameOrNumber) {
  uintptr_t raw = reinterpret_cast<uintptr_t>(nameOrNumber);
  if (raw == 0) return std::nullopt;
  // A value below 0x10000 is a number in a pointer's clothing and must be caught before the
  // argument is read as a string.
  if ((raw >> 16) == 0) return Number(static_cast<uint16_t>(raw));
  std::string_view text(nameOrNumber);
  if (text.empty()) return std::nullopt;
  if (text[0] == '#' && text.size() > 1) {
    unsigned value = 0;
    for (char c : text.substr(1)) {
      // The range test runs before each digit is added, so value stays at or below 655359 and
      // cannot overflow. "#12" gives the number 12, while "#12a" and "#70000" are kept as names.
      if (!std::isdigit(static_cast<unsigned char>(c)) || value > 0xFFFF) return Text(text);
      value = value * 10 + static_cast<unsigned>(c - '0');
    }
    if (value <= 0xFFFF) return Number(static_cast<uint16_t>(value));
  }
  return Text(text);
}

namespace {

class Reader {
 public:
  explicit Reader(std::span<const uint8_t> bytes) : bytes_(bytes) {}
  bool AtEnd() const { return pos_ >= bytes_.size(); }
  size_t Pos() const { return pos_; }
  bool U16(uint16_t& v) {
    // pos_ never passes the size, so this subtraction cannot wrap.
    if (bytes_.size() - pos_ < 2) return false;
    v = static_cast<uint16_t>(bytes_[pos_] | (bytes_[pos_ + 1] << 8));
    pos_ += 2;
    return true;
  }
  bool U32(uint32_t& v) {
    uint16_t lo, hi;
    if (!U16(lo) || !U16(hi)) return false;
    v = lo | (static_cast<uint32_t>(hi) << 16);
    return true;
  }
  bool Id(ResourceId& id) {
    if (AtEnd()) return false;
    if (bytes_[pos_] == 0xFF) {
      ++pos_;
      id.isNumber = true;
      return U16(id.number);
    }
    const void* nul = std::memchr(bytes_.data() + pos_, 0, bytes_.size() - pos_);
    if (!nul) return false;
    size_t length = static_cast<const uint8_t*>(nul) - (bytes_.data() + pos_);
    id = ResourceId::Text(
        std::string_view(reinterpret_cast<const char*>(bytes_.data() + pos_), length));
    pos_ += length + 1;
    return true;
  }
  bool Data(uint32_t size, std::span<const uint8_t>& out) {
    if (bytes_.size() - pos_ < size) return false;
    out = bytes_.subspan(pos_, size);
    pos_ += size;
    return true;
  }

 private:
  std::span<const uint8_t> bytes_;
  size_t pos_ = 0;
};

uint32_t Le32(const uint8_t* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

}  // namespace

std::optional<std::vector<ResourceEntry>> ParseResImage(std::span<const uint8_t> image) {
  std::vector<ResourceEntry> entries;
  Reader in(image);
  while (!in.AtEnd()) {
    ResourceEntry entry;
    uint32_t size = 0;
    // The fields are read in file order, which relies on || evaluating from left to right and
    // stopping at the first failure.
    if (!in.Id(entry.type) || !in.Id(entry.name) || !in.U16(entry.memoryFlags) || !in.U32(size) ||
        !in.Data(size, entry.data)) {
      return std::nullopt;
    }
    entries.push_back(std::move(entry));
  }
  return entries;
}

std::optional<std::vector<ResourceEntry>> ParseResourceSection(std::span<const uint8_t> section) {
  std::vector<ResourceEntry> all;
  size_t pos = 0;
  // pos is at most the section's size whenever this is tested, so the subtraction cannot wrap. A
  // remainder too short for a header is ignored.
  while (section.size() - pos >= kBlockHeaderSize) {
    const uint8_t* header = section.data() + pos;
    if (std::memcmp(header, kBlockMagic, sizeof kBlockMagic) != 0) {
      // Only zero padding may stand between blocks.
      if (header[0] != 0) return std::nullopt;
      // Blocks start at multiples of kBlockAlignment from the section's start, so a whole unit is
      // skipped at once.
      pos += kBlockAlignment;
      continue;
    }
    uint32_t length = Le32(header + 8);
    if (length > section.size() - pos - kBlockHeaderSize) return std::nullopt;
    auto entries = ParseResImage(section.subspan(pos + kBlockHeaderSize, length));
    if (!entries) return std::nullopt;
    for (auto& e : *entries) all.push_back(std::move(e));
    pos += kBlockHeaderSize + length;
    // A first block with a 20-byte image ends at 36, and the next is sought at 48. Rounding can
    // step past the end when the last block has no padding, hence the check that follows.
    pos = (pos + kBlockAlignment - 1) / kBlockAlignment * kBlockAlignment;
    if (pos > section.size()) break;
  }
  return all;
}

const ResourceEntry* FindEntry(std::span<const ResourceEntry> entries, const ResourceId& type,
                               const ResourceId& name) {
  for (const ResourceEntry& e : entries)
    if (e.type == type && e.name == name) return &e;
  return nullptr;
}

std::optional<std::string_view> FindString(std::span<const ResourceEntry> entries, unsigned id) {
  if (id > 0xFFFF) return std::nullopt;
  // String 35 lies in bundle 3, since 35 >> 4 is 2, at position 35 & 15 = 3. The strings before it
  // are passed over by their length bytes.
  const ResourceEntry* bundle = FindEntry(entries, ResourceId::Number(6),
                                          ResourceId::Number(static_cast<uint16_t>((id >> 4) + 1)));
  if (!bundle) return std::nullopt;
  size_t pos = 0;
  for (unsigned i = 0; i < 16 && pos < bundle->data.size(); ++i) {
    size_t length = bundle->data[pos++];
    if (length > bundle->data.size() - pos) return std::nullopt;
    if (i == (id & 15)) {
      // A bundle has sixteen positions whether used or not, so a zero length counts as an absent
      // string.
      if (length == 0) return std::nullopt;
      return std::string_view(reinterpret_cast<const char*>(bundle->data.data() + pos), length);
    }
    pos += length;
  }
  return std::nullopt;
}

}  // namespace zt::rsrc
