// The compiled resources of a script before they are written out: each a
// type, a name, memory flags and the bytes of its binary form.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zt::rc {

// A resource type or name: a 16-bit number or an upper-case text.
struct ResName {
  bool isNumber = false;
  uint16_t number = 0;
  std::string text;

  static ResName Number(uint16_t n) { return {true, n, {}}; }
  static ResName Text(std::string t);
  bool operator==(const ResName&) const = default;
  std::string Describe() const;
};

// Memory flags of the 16-bit resource table.
constexpr uint16_t kMoveable = 0x0010;
constexpr uint16_t kPure = 0x0020;
constexpr uint16_t kPreload = 0x0040;
constexpr uint16_t kDiscardable = 0x1000;
constexpr uint16_t kDefaultMemoryFlags = kMoveable | kPure | kDiscardable;

struct Resource {
  ResName type;
  ResName name;
  uint16_t memoryFlags = kDefaultMemoryFlags;
  std::vector<uint8_t> data;
};

// Little-endian output of the binary forms.
class ByteWriter {
 public:
  void U8(uint32_t v) { bytes_.push_back(static_cast<uint8_t>(v)); }
  void U16(uint32_t v) {
    U8(v);
    U8(v >> 8);
  }
  void U32(uint32_t v) {
    U16(v);
    U16(v >> 16);
  }
  // The text and its terminating NUL.
  void Str(const std::string& s) {
    bytes_.insert(bytes_.end(), s.begin(), s.end());
    U8(0);
  }
  void Bytes(const std::vector<uint8_t>& b) { bytes_.insert(bytes_.end(), b.begin(), b.end()); }
  // Zero bytes up to the next multiple of four.
  void Align4() {
    while (bytes_.size() % 4) U8(0);
  }
  void PatchU16(size_t at, uint32_t v) {
    bytes_[at] = static_cast<uint8_t>(v);
    bytes_[at + 1] = static_cast<uint8_t>(v >> 8);
  }
  size_t Size() const { return bytes_.size(); }
  std::vector<uint8_t>& Data() { return bytes_; }

 private:
  std::vector<uint8_t> bytes_;
};

// The resources in the layout of a 16-bit .RES file.
std::vector<uint8_t> WriteResImage(const std::vector<Resource>& resources);

// The .RES image wrapped in the block that is linked into a program (see
// rsrc/block_format.h), as a C++ source defining it in the zt_rsrc section.
std::string WriteEmbeddingSource(const std::vector<uint8_t>& resImage,
                                 const std::string& symbolSuffix, const std::string& scriptName);

}  // namespace zt::rc
