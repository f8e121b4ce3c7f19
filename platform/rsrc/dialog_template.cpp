/*
 * Decodes a 16-bit dialog template from raw bytes into a DialogTemplate. A Cursor walks the bytes
 * from front to back, and its ok flag is sticky: after the first failed read, later ones return
 * zeros or empty values without moving. The parsers can therefore read field after field
 * unchecked, and ParseDialogTemplate tests the flag before it returns anything. The sequence of
 * reads is the layout itself, so statements that read cannot be reordered.
 */
#include "rsrc/dialog_template.h"

#include <cstring>

namespace zt::rsrc {
namespace {

constexpr uint32_t kSetFont = 0x40;  // DS_SETFONT

class Cursor {
 public:
  explicit Cursor(std::span<const uint8_t> bytes) : bytes_(bytes) {}
  bool ok = true;

  uint8_t U8() {
    if (!Have(1)) return 0;
    return bytes_[pos_++];
  }
  // The low byte is read in a statement of its own, because the two operands of | may be evaluated
  // in either order.
  uint16_t U16() {
    uint16_t lo = U8();
    return static_cast<uint16_t>(lo | (U8() << 8));
  }
  uint32_t U32() {
    uint32_t lo = U16();
    return lo | (static_cast<uint32_t>(U16()) << 16);
  }
  // Consumes the terminator but does not return it. Text without a terminator is a failure, not a
  // string that runs to the end.
  std::string Str() {
    if (!ok) return {};
    const void* nul =
        pos_ < bytes_.size() ? std::memchr(bytes_.data() + pos_, 0, bytes_.size() - pos_) : nullptr;
    if (!nul) {
      ok = false;
      return {};
    }
    size_t length = static_cast<const uint8_t*>(nul) - (bytes_.data() + pos_);
    std::string s(reinterpret_cast<const char*>(bytes_.data() + pos_), length);
    pos_ += length + 1;
    return s;
  }
  TemplateText TextOrOrdinal() {
    TemplateText t;
    // The byte 0xFF announces a number: FF 05 00 gives ordinal 5. Anything else starts a string,
    // so a single zero byte gives an empty text.
    if (Have(1) && bytes_[pos_] == 0xFF) {
      ++pos_;
      t.isOrdinal = true;
      t.ordinal = U16();
    } else {
      t.text = Str();
    }
    return t;
  }
  std::vector<uint8_t> Bytes(size_t n) {
    if (!Have(n)) return {};
    std::vector<uint8_t> out(bytes_.begin() + static_cast<ptrdiff_t>(pos_),
                             bytes_.begin() + static_cast<ptrdiff_t>(pos_ + n));
    pos_ += n;
    return out;
  }
  size_t Remaining() const { return bytes_.size() - pos_; }

 private:
  bool Have(size_t n) {
    // pos_ never passes the size, so the subtraction cannot wrap, whereas pos_ + n could for a
    // huge n.
    if (!ok || bytes_.size() - pos_ < n) ok = false;
    return ok;
  }
  std::span<const uint8_t> bytes_;
  size_t pos_ = 0;
};

std::string PredefinedClassName(uint8_t classByte) {
  static const char* const kNames[] = {"BUTTON",  "EDIT",      "STATIC",
                                       "LISTBOX", "SCROLLBAR", "COMBOBOX"};
  if (classByte >= 0x80 && classByte <= 0x85) return kNames[classByte - 0x80];
  return {};
}

DialogItemTemplate ParseItem(Cursor& in) {
  DialogItemTemplate item;
  item.x = static_cast<int16_t>(in.U16());
  item.y = static_cast<int16_t>(in.U16());
  item.cx = static_cast<int16_t>(in.U16());
  item.cy = static_cast<int16_t>(in.U16());
  item.id = in.U16();
  item.style = in.U32();
  uint8_t first = in.U8();
  // The high bit selects a predefined class, and 0x86 to 0xFF, which have no name here, fail the
  // whole template. Any other nonzero byte is the first letter of a class name and is already
  // consumed, so it is put back in front of the rest.
  if (first & 0x80) {
    item.classByte = first;
    item.className = PredefinedClassName(first);
    if (item.className.empty()) in.ok = false;
  } else if (first) {
    item.className.assign(1, static_cast<char>(first));
    item.className += in.Str();
  }
  item.text = in.TextOrOrdinal();
  item.creationData = in.Bytes(in.U8());
  return item;
}

// Extended styles follow the last item as "ZX", WORD count, DWORDs.
void ParseExtendedStyles(Cursor& in, DialogTemplate& dialog) {
  if (in.Remaining() < 4) return;
  // Other bytes after the last item are tolerated and leave the extended styles at 0. Once both
  // letters match, a wrong count or a short list fails the template.
  if (in.U8() != 'Z' || in.U8() != 'X') return;
  uint16_t count = in.U16();
  // One style belongs to the dialog and one to each item, so three items need a count of 4.
  if (count != dialog.items.size() + 1) {
    in.ok = false;
    return;
  }
  dialog.exStyle = in.U32();
  for (DialogItemTemplate& item : dialog.items) item.exStyle = in.U32();
}

}  // namespace

std::optional<DialogTemplate> ParseDialogTemplate(std::span<const uint8_t> bytes) {
  Cursor in(bytes);
  DialogTemplate dialog;
  dialog.style = in.U32();
  uint8_t count = in.U8();
  dialog.x = static_cast<int16_t>(in.U16());
  dialog.y = static_cast<int16_t>(in.U16());
  dialog.cx = static_cast<int16_t>(in.U16());
  dialog.cy = static_cast<int16_t>(in.U16());
  dialog.menu = in.TextOrOrdinal();
  dialog.hasMenu = dialog.menu.isOrdinal || !dialog.menu.text.empty();
  dialog.className = in.Str();
  dialog.caption = in.Str();
  if (dialog.style & kSetFont) {
    dialog.hasFont = true;
    dialog.pointSize = in.U16();
    dialog.faceName = in.Str();
  }
  for (unsigned i = 0; i < count && in.ok; ++i) dialog.items.push_back(ParseItem(in));
  if (in.ok) ParseExtendedStyles(in, dialog);
  if (!in.ok) return std::nullopt;
  return dialog;
}

}  // namespace zt::rsrc
