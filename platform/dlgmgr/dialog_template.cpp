/*
 * Turns a compiled dialog template, from a bare pointer or a named resource, into an
 * rsrc::DialogTemplate. Memory gives no length, so MeasureTemplate first steps through the header,
 * the optional font and each control with a bounded Walker, and its byte count limits what the
 * parser is shown. A resource knows its size and goes straight to the parser.
 */
#include "dlgmgr/dialog_template.h"

#include <cstdint>
#include <cstring>
#include <span>

#include "winapi/resource.h"

namespace zt::dlg {
namespace {

// Walks the compiled layout: each helper advances `pos` or fails.
class Walker {
 public:
  Walker(const uint8_t* bytes, size_t limit) : bytes_(bytes), limit_(limit) {}
  bool Skip(size_t n) {
    // `pos_` never passes `limit_`, so this subtraction cannot wrap, whereas `pos_ + n` might.
    if (limit_ - pos_ < n) return false;
    pos_ += n;
    return true;
  }
  bool Byte(uint8_t* value) {
    if (pos_ >= limit_) return false;
    *value = bytes_[pos_++];
    return true;
  }
  bool Str() {
    const void* nul = std::memchr(bytes_ + pos_, 0, limit_ - pos_);
    if (!nul) return false;
    pos_ = static_cast<size_t>(static_cast<const uint8_t*>(nul) - bytes_) + 1;
    return true;
  }
  bool TextOrOrdinal() {
    // 0xFF marks an ordinal: the marker and a 16-bit number make 3 bytes.
    if (pos_ < limit_ && bytes_[pos_] == 0xFF) return Skip(3);
    return Str();
  }
  size_t pos() const { return pos_; }
  const uint8_t* at(size_t offset) const { return bytes_ + offset; }

 private:
  const uint8_t* bytes_;
  size_t limit_;
  size_t pos_ = 0;
};

}  // namespace

size_t MeasureTemplate(const void* bytes, size_t limit) {
  if (!bytes) return 0;
  Walker in(static_cast<const uint8_t*>(bytes), limit);
  uint8_t count = 0;
  if (!in.Skip(4)) return 0;
  const uint8_t* styleBytes = in.at(0);
  uint32_t style = styleBytes[0] | (styleBytes[1] << 8) | (styleBytes[2] << 16) |
                   (static_cast<uint32_t>(styleBytes[3]) << 24);
  // The 8 bytes are position and size, four 16-bit values; then come menu, class and caption.
  if (!in.Byte(&count) || !in.Skip(8) || !in.TextOrOrdinal() || !in.Str() || !in.Str()) return 0;
  if ((style & DS_SETFONT) && (!in.Skip(2) || !in.Str())) return 0;
  for (unsigned i = 0; i < count; ++i) {
    uint8_t classByte = 0, extra = 0;
    // Five 16-bit values (position, size, id) and a 32-bit style make 14 bytes.
    if (!in.Skip(14) || !in.Byte(&classByte)) return 0;
    // A set high bit means a predefined class in that one byte, and zero is an empty name.
    // Otherwise the byte was the first letter, and Str passes the rest.
    if (!(classByte & 0x80) && classByte != 0 && !in.Str()) return 0;
    if (!in.TextOrOrdinal() || !in.Byte(&extra) || !in.Skip(extra)) return 0;
  }
  return in.pos();
}

std::optional<rsrc::DialogTemplate> TemplateFromMemory(const void* bytes) {
  // A template in memory carries no length; a dialog template of 255
  // controls stays well inside this bound.
  constexpr size_t kLargestTemplate = 1 << 20;
  size_t length = MeasureTemplate(bytes, kLargestTemplate);
  if (length == 0) return std::nullopt;
  return rsrc::ParseDialogTemplate(
      std::span<const uint8_t>(static_cast<const uint8_t*>(bytes), length));
}

std::optional<rsrc::DialogTemplate> TemplateFromResource(HINSTANCE instance, LPCSTR name) {
  HRSRC found = FindResource(instance, name, RT_DIALOG);
  if (!found) return std::nullopt;
  HGLOBAL loaded = LoadResource(instance, found);
  const void* bytes = loaded ? LockResource(loaded) : nullptr;
  if (!bytes) return std::nullopt;
  auto parsed = rsrc::ParseDialogTemplate(std::span<const uint8_t>(
      static_cast<const uint8_t*>(bytes), SizeofResource(instance, found)));
  // Parsing has to finish before this point, since it reads the locked bytes directly.
  UnlockResource(loaded);
  FreeResource(loaded);
  return parsed;
}

}  // namespace zt::dlg
