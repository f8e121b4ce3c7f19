// The readers of the binary layouts on bytes built by hand: every field in
// its place, and damaged input refused rather than misread.
#include <gtest/gtest.h>

#include <vector>

#include "rsrc/block_format.h"
#include "rsrc/dialog_template.h"
#include "rsrc/res_image.h"
#include "rsrc/version_info.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Appends values low byte first, as the binary layouts store them. Each call returns the builder,
// so a chain reads in the order of the fields.
struct Builder {
  Bytes b;
  // Only the low 8 bits are kept, which lets U16 and U32 pass shifted values without masking.
  // U32(0x80C80040) appends 40 00 C8 80.
  Builder& U8(uint32_t v) {
    b.push_back(static_cast<uint8_t>(v));
    return *this;
  }
  Builder& U16(uint32_t v) { return U8(v).U8(v >> 8); }
  Builder& U32(uint32_t v) { return U16(v).U16(v >> 16); }
  Builder& Str(const std::string& s) {
    b.insert(b.end(), s.begin(), s.end());
    // The NUL that ends every string in these layouts.
    return U8(0);
  }
  // Pads relative to the start of this builder's own bytes.
  Builder& Align4() {
    while (b.size() % 4) U8(0);
    return *this;
  }
};

// A template with a font, one item of a named class with an ordinal text
// and creation data, and extended styles.
Bytes SampleDialog() {
  Builder t;
  // Style, item count, then x, y, width and height. The 0x40 bit in the style announces the font
  // fields that follow the caption.
  t.U32(0x80C80040).U8(1).U16(7).U16(8).U16(100).U16(50);
  // 0xFF says that a 16-bit number follows in place of a string.
  t.U8(0xFF).U16(12);  // menu 12
  t.Str("MyDialogClass").Str("Caption").U16(8).Str("MS Sans Serif");
  // The item's x, y, width, height, id and style. A negative x and the highest possible id catch a
  // reader that gets the sign wrong.
  t.U16(static_cast<uint16_t>(-3)).U16(4).U16(30).U16(10).U16(0xFFFF).U32(0x50010000);
  // A class name, the text as ordinal 102, then a length byte of 2 and that many bytes of creation
  // data.
  t.Str("Spinner").U8(0xFF).U16(102).U8(2).U8(0xAB).U8(0xCD);
  // The optional tail holds the dialog's extended style and then the item's, 12 bytes in all.
  t.U8('Z').U8('X').U16(2).U32(0x8).U32(0x20);
  return t.b;
}

TEST(ParseDialogTemplate, ReadsEveryField) {
  auto d = zt::rsrc::ParseDialogTemplate(SampleDialog());
  ASSERT_TRUE(d.has_value());
  EXPECT_EQ(d->style, 0x80C80040u);
  EXPECT_EQ(d->exStyle, 0x8u);
  EXPECT_EQ(d->x, 7);
  EXPECT_EQ(d->cx, 100);
  EXPECT_TRUE(d->hasMenu);
  EXPECT_TRUE(d->menu.isOrdinal);
  EXPECT_EQ(d->menu.ordinal, 12);
  EXPECT_EQ(d->className, "MyDialogClass");
  EXPECT_EQ(d->caption, "Caption");
  EXPECT_TRUE(d->hasFont);
  EXPECT_EQ(d->pointSize, 8);
  EXPECT_EQ(d->faceName, "MS Sans Serif");
  ASSERT_EQ(d->items.size(), 1u);
  const auto& item = d->items[0];
  EXPECT_EQ(item.x, -3);
  EXPECT_EQ(item.id, 0xFFFF);
  EXPECT_EQ(item.style, 0x50010000u);
  EXPECT_EQ(item.exStyle, 0x20u);
  // Zero because the class is given by name and not by a predefined class byte.
  EXPECT_EQ(item.classByte, 0);
  EXPECT_EQ(item.className, "Spinner");
  EXPECT_TRUE(item.text.isOrdinal);
  EXPECT_EQ(item.text.ordinal, 102);
  EXPECT_EQ(item.creationData, (Bytes{0xAB, 0xCD}));
}

TEST(ParseDialogTemplate, RefusesEveryTruncation) {
  Bytes full = SampleDialog();
  size_t extensionStart = full.size() - 12;  // the optional extended styles
  // Stops short of extensionStart itself, because a template cut exactly there is complete and
  // merely lacks the extended styles.
  for (size_t length = 0; length < extensionStart; ++length) {
    SCOPED_TRACE(length);
    EXPECT_FALSE(zt::rsrc::ParseDialogTemplate(std::span(full.data(), length)).has_value());
  }
  Bytes badClass = full;
  // Counted back from the end: 12 bytes of extended styles, 6 for the text ordinal and creation
  // data, 8 for "Spinner" with its NUL. Predefined classes run from 0x80 to 0x85, so 0x86 is the
  // first value past them.
  badClass[badClass.size() - 12 - 6 - 8] = 0x86;  // first byte of "Spinner": no such class
  EXPECT_FALSE(zt::rsrc::ParseDialogTemplate(badClass).has_value());
}

// One entry: the type as an ordinal, the name as a string, a flags word, the data size and the
// data.
Bytes ResEntry(uint16_t type, const std::string& name, const Bytes& data) {
  Builder r;
  r.U8(0xFF).U16(type).Str(name).U16(0x1030).U32(static_cast<uint32_t>(data.size()));
  r.b.insert(r.b.end(), data.begin(), data.end());
  return r.b;
}

Bytes Block(const Bytes& image) {
  Builder b;
  for (char c : zt::rsrc::kBlockMagic) b.U8(static_cast<uint8_t>(c));
  // The size counts the image alone, without this header or the padding added below.
  b.U32(static_cast<uint32_t>(image.size())).U32(0);
  b.b.insert(b.b.end(), image.begin(), image.end());
  while (b.b.size() % zt::rsrc::kBlockAlignment) b.U8(0);
  return b.b;
}

TEST(ParseResourceSection, ReadsSeveralBlocksAndRefusesDamage) {
  Bytes section = Block(ResEntry(5, "FIRST", {1, 2, 3}));
  Bytes second = Block(ResEntry(2, "SECOND", {4}));
  section.insert(section.end(), 16, 0);  // padding the linker may add
  section.insert(section.end(), second.begin(), second.end());
  auto entries = zt::rsrc::ParseResourceSection(section);
  ASSERT_TRUE(entries.has_value());
  ASSERT_EQ(entries->size(), 2u);
  // Equal although the entry was stored as "SECOND", since text ids compare without regard to
  // case.
  EXPECT_EQ((*entries)[1].name, zt::rsrc::ResourceId::Text("second"));
  EXPECT_EQ(Bytes((*entries)[0].data.begin(), (*entries)[0].data.end()), (Bytes{1, 2, 3}));

  Bytes overlong = section;
  // Lowest byte of the size field. The first image is 18 bytes long, and this makes it claim 255.
  overlong[8] = 0xFF;  // the first block claims more bytes than there are
  EXPECT_FALSE(zt::rsrc::ParseResourceSection(overlong).has_value());
  Bytes entry = ResEntry(5, "X", {1, 2, 3});
  // Block measures the shortened entry, so the outer size is right and only the entry's own size
  // of 3 is wrong. The reader must not take the block's padding for the missing byte.
  entry.pop_back();  // its data one byte short
  Bytes truncatedEntry = Block(entry);
  EXPECT_FALSE(zt::rsrc::ParseResourceSection(truncatedEntry).has_value());
}

TEST(ResourceId, ReadsTheArgumentForms) {
  using zt::rsrc::ResourceId;
  // A small integer in the pointer's place is a number, not an address to read.
  EXPECT_EQ(ResourceId::FromArgument(reinterpret_cast<const char*>(uintptr_t{42})),
            ResourceId::Number(42));
  EXPECT_EQ(ResourceId::FromArgument("#42"), ResourceId::Number(42));
  EXPECT_EQ(ResourceId::FromArgument("MainDialog"), ResourceId::Text("MAINDIALOG"));
  // One character that is no digit makes the whole argument a text name, the # included.
  EXPECT_EQ(ResourceId::FromArgument("#4x"), ResourceId::Text("#4X"));
  EXPECT_FALSE(ResourceId::FromArgument(nullptr).has_value());
}

// A block holds its length, the value's length, the key, the value and the child blocks. Value and
// children start at multiples of 4, so nested blocks keep their alignment inside the parent.
Bytes VersionBlockBytes(const std::string& key, const Bytes& value,
                        const std::vector<Bytes>& children) {
  Builder b;
  // The length is unknown until the children are in, so a zero holds its place and is overwritten
  // at the end.
  b.U16(0).U16(static_cast<uint32_t>(value.size())).Str(key).Align4();
  b.b.insert(b.b.end(), value.begin(), value.end());
  for (const Bytes& child : children) {
    b.Align4();
    b.b.insert(b.b.end(), child.begin(), child.end());
  }
  // Low byte first, and without padding after the block. For "FileVersion" it is 4 + 12 + 4 = 20.
  b.b[0] = static_cast<uint8_t>(b.b.size());
  b.b[1] = static_cast<uint8_t>(b.b.size() >> 8);
  return b.b;
}

TEST(ParseVersionInfo, ReadsFixedInfoStringsAndTranslations) {
  Builder fixed;
  // Thirteen 32-bit fields, 52 bytes, beginning with the signature. The third is the high half of
  // the file version and the eighth the file flags.
  for (uint32_t v : {0xFEEF04BDu, 0x10000u, 0x10002u, 0x30004u, 0x10000u, 0u, 0x3Fu, 2u, 0x10001u,
                     1u, 0u, 0u, 0u})
    fixed.U32(v);
  Bytes root = VersionBlockBytes(
      "VS_VERSION_INFO", fixed.b,
      {VersionBlockBytes(
           "StringFileInfo", {},
           {VersionBlockBytes("040904E4", {},
                              {VersionBlockBytes("FileVersion", {'1', '.', '2', 0}, {})})}),
       VersionBlockBytes("VarFileInfo", {},
                         {VersionBlockBytes("Translation", {0x09, 0x04, 0xE4, 0x04}, {})})});
  auto info = zt::rsrc::ParseVersionInfo(root);
  ASSERT_TRUE(info.has_value());
  EXPECT_EQ(info->fixed.fileVersionMS, 0x10002u);
  EXPECT_EQ(info->fixed.fileFlags, 2u);
  ASSERT_EQ(info->stringTables.size(), 1u);
  EXPECT_EQ(info->stringTables[0].languageCodePage, "040904E4");
  EXPECT_EQ(*info->stringTables[0].Find("FileVersion"), "1.2");
  ASSERT_EQ(info->translations.size(), 1u);
  // The bytes 09 04 E4 04 are the words 0x0409 and 0x04E4, and the latter is 1252 in decimal.
  EXPECT_EQ(info->translations[0], (std::pair<uint16_t, uint16_t>(0x409, 1252)));

  Bytes badLength = root;
  // Together these make the root claim 65535 bytes, far more than it has.
  badLength[0] = 0xFF;
  badLength[1] = 0xFF;
  EXPECT_FALSE(zt::rsrc::ParseVersionInfo(badLength).has_value());
  Bytes badSignature = root;
  // Two length words take 4 bytes and the key with its NUL 16, so the value starts at 20 with no
  // padding.
  badSignature[20] ^= 1;  // first byte of the fixed information
  EXPECT_FALSE(zt::rsrc::ParseVersionInfo(badSignature).has_value());
}

}  // namespace
