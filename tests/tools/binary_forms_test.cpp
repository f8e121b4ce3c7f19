// The binary forms the compiler writes: the .RES entry layout and a dialog
// template byte for byte, string-table bundles, version blocks, bitmaps,
// icons and cursors.
#include <gtest/gtest.h>

#include <fstream>

#include "builtin_symbols.h"
#include "compile_helpers.h"
#include "rsrc/version_info.h"
#include "temp_dir.h"

namespace {

using zt::test::TempDir;

using zt::rsrc::ResourceId;
using Bytes = std::vector<uint8_t>;

// A numeric type is 0xFF and a word, a text name ends in a zero byte, and then come the flags
// word, a four-byte size and the data. Flags 0x30 are MOVEABLE (0x10) and PURE (0x20), and 0x0201
// is stored low byte first.
TEST(BinaryForms, ResEntryLayout) {
  TempDir dir;
  // type 0xFF 10, name "X", flags MOVEABLE|PURE, size 2, data.
  EXPECT_EQ(CompileToImage("x RCDATA BEGIN 0x0201 END\n", dir.path()),
            (Bytes{0xFF, 10, 0, 'X', 0, 0x30, 0x00, 2, 0, 0, 0, 0x01, 0x02}));
  // A numeric name takes the same 0xFF form as the type. PRELOAD adds 0x40 and FIXED takes away
  // 0x10, which leaves 0x60.
  EXPECT_EQ(CompileToImage("7 RCDATA PRELOAD FIXED BEGIN 1 END\n", dir.path()),
            (Bytes{0xFF, 10, 0, 0xFF, 7, 0, 0x60, 0x00, 2, 0, 0, 0, 1, 0}));
}

TEST(BinaryForms, DialogTemplateByteForByte) {
  TempDir dir;
  Bytes image = CompileToImage(R"(D DIALOG 1, 2, 3, 4
BEGIN
  LTEXT "A", 5, 6, 7, 8, 9
END
)",
                               dir.path());
  // Type 5 is a dialog, and flags 0x1030 add DISCARDABLE to the usual two. The size, 34, is 16
  // bytes for the dialog and 18 for its one item.
  Bytes header = {0xFF, 5, 0, 'D', 0, 0x30, 0x10, 34, 0, 0, 0};
  // The fields follow one another without padding. The item's position and size are stored before
  // its id, although the script gives the id first.
  Bytes dialog = {0x00, 0x00, 0x88, 0x80,                    // WS_POPUP | WS_BORDER | WS_SYSMENU
                  1,                                         // one item
                  1,    0,    2,    0,    3,    0,    4, 0,  // x, y, cx, cy
                  0,    0,    0,                             // no menu, standard class, no caption
                  6,    0,    7,    0,    8,    0,    9, 0,
                  5,    0,    0x00, 0x00, 0x02, 0x50,  // WS_CHILD | WS_VISIBLE | WS_GROUP | SS_LEFT
                  0x82, 'A',  0,    0};                // STATIC, text, no creation data
  Bytes expected = header;
  expected.insert(expected.end(), dialog.begin(), dialog.end());
  EXPECT_EQ(image, expected);
}

// A string's bundle is its id / 16 + 1: string 1 falls in bundle 1, while 17 and 31 both fall in
// bundle 2. The script leaves out the comma after 17 to show that it is optional.
TEST(BinaryForms, StringTableBundlesOfSixteen) {
  TempDir dir;
  Bytes image = CompileToImage(R"(STRINGTABLE
BEGIN
  1, "one"
  17 "seventeen"
  31, "last of bundle two"
END
)",
                               dir.path());
  auto entries = zt::rsrc::ParseResImage(image);
  ASSERT_TRUE(entries.has_value());
  ASSERT_EQ(entries->size(), 2u);
  EXPECT_EQ((*entries)[0].name, ResourceId::Number(1));
  EXPECT_EQ((*entries)[1].name, ResourceId::Number(2));
  // Each string is a length byte and its text, so the fifteen unused places cost one zero byte
  // each.
  EXPECT_EQ((*entries)[0].data.size(), 16u + 3u);  // sixteen length bytes and "one"
  EXPECT_EQ(zt::rsrc::FindString(*entries, 1), "one");
  EXPECT_EQ(zt::rsrc::FindString(*entries, 17), "seventeen");
  EXPECT_EQ(zt::rsrc::FindString(*entries, 31), "last of bundle two");
  // Both ids lie in bundles that exist, but their places are empty; that must read as no string,
  // not as an empty one.
  EXPECT_FALSE(zt::rsrc::FindString(*entries, 0).has_value());
  EXPECT_FALSE(zt::rsrc::FindString(*entries, 18).has_value());
}

TEST(BinaryForms, VersionInfoRoundTrips) {
  TempDir dir;
  Bytes image = CompileToImage(R"(1 VERSIONINFO
FILEVERSION 1, 2, 3, 4
PRODUCTVERSION 5, 6
FILEFLAGSMASK VS_FFI_FILEFLAGSMASK
FILEFLAGS VS_FF_DEBUG | VS_FF_PATCHED
FILEOS VOS_DOS_WINDOWS16
FILETYPE VFT_DRV
FILESUBTYPE VFT2_DRV_SOUND
BEGIN
  BLOCK "StringFileInfo"
  BEGIN
    BLOCK "040904E4"
    BEGIN
      VALUE "CompanyName", "Odd"
      VALUE "FileVersion", "1.2.3.4"
    END
  END
  BLOCK "VarFileInfo"
  BEGIN
    VALUE "Translation", 0x0409, 1252, 0x0407, 850
  END
END
)",
                               dir.path());
  auto entries = zt::rsrc::ParseResImage(image);
  ASSERT_TRUE(entries && entries->size() == 1);
  const auto& data = (*entries)[0].data;
  // The first word, low byte first, is the length of the root block with all its children.
  EXPECT_EQ(data[0] | (data[1] << 8), static_cast<int>(data.size()));  // root length covers it all
  auto info = zt::rsrc::ParseVersionInfo(data);
  ASSERT_TRUE(info.has_value());
  EXPECT_EQ(info->fixed.signature, 0xFEEF04BDu);
  EXPECT_EQ(info->fixed.structVersion, 0x00010000u);
  // Two version numbers share each 32-bit field, the first in the high half: 1, 2 gives
  // 0x00010002.
  EXPECT_EQ(info->fixed.fileVersionMS, 0x00010002u);
  EXPECT_EQ(info->fixed.fileVersionLS, 0x00030004u);
  EXPECT_EQ(info->fixed.productVersionMS, 0x00050006u);
  // PRODUCTVERSION names only two of the four numbers; the others become zero.
  EXPECT_EQ(info->fixed.productVersionLS, 0u);
  EXPECT_EQ(info->fixed.fileFlagsMask, 0x3Fu);
  // VS_FF_DEBUG (1) and VS_FF_PATCHED (4) together.
  EXPECT_EQ(info->fixed.fileFlags, 0x05u);
  EXPECT_EQ(info->fixed.fileOS, 0x00010001u);
  EXPECT_EQ(info->fixed.fileType, 3u);
  EXPECT_EQ(info->fixed.fileSubtype, 9u);
  ASSERT_EQ(info->stringTables.size(), 1u);
  const auto& table = info->stringTables[0];
  // The language and code page in hexadecimal: 0x0409 and 0x04E4, which is 1252, the same pair as
  // the first translation below.
  EXPECT_EQ(table.languageCodePage, "040904E4");
  ASSERT_EQ(table.values.size(), 2u);
  EXPECT_EQ(*table.Find("CompanyName"), "Odd");  // an odd length, so padding follows
  EXPECT_EQ(*table.Find("FileVersion"), "1.2.3.4");
  // The four words of the Translation value are read in pairs, language first and then code page.
  EXPECT_EQ(info->translations,
            (std::vector<std::pair<uint16_t, uint16_t>>{{0x0409, 1252}, {0x0407, 850}}));
}

TEST(BinaryForms, BitmapIconAndCursorFromFiles) {
  TempDir dir;
  std::string bmp = BitmapFile(5, 3);
  WriteFile(dir.path() / "pic.bmp", bmp);
  WriteFile(dir.path() / "app.ico", IconFile(16, 16));
  std::string cur = IconFile(16, 16);
  // The word at offset 2 tells the kinds of file apart: 1 for icons, 2 for cursors.
  cur[2] = 2;                                          // a cursor file
  // The same two words hold the planes and bits per pixel in an icon's directory entry, but the
  // hot spot in a cursor's.
  cur[10] = 3, cur[11] = 0, cur[12] = 5, cur[13] = 0;  // hot spot (3, 5)
  WriteFile(dir.path() / "hand.cur", cur);
  Bytes image = CompileToImage(R"(Pic BITMAP "pic.bmp"
App ICON app.ico
Hand CURSOR "hand.cur"
)",
                               dir.path());
  auto entries = zt::rsrc::ParseResImage(image);
  ASSERT_TRUE(entries.has_value());
  // Type 2 is a bitmap. The script's name Pic is looked up in capitals, as are App and Hand below.
  const auto* pic = zt::rsrc::FindEntry(*entries, ResourceId::Number(2), ResourceId::Text("PIC"));
  ASSERT_NE(pic, nullptr);
  // The resource is the file without its 14-byte file header.
  EXPECT_EQ(Bytes(pic->data.begin(), pic->data.end()), Bytes(bmp.begin() + 14, bmp.end()));

  const auto* group =
      zt::rsrc::FindEntry(*entries, ResourceId::Number(14), ResourceId::Text("APP"));
  ASSERT_NE(group, nullptr);
  // A 6-byte header and one 14-byte entry; the entry ends in a two-byte resource id where the .ico
  // file has a four-byte offset.
  ASSERT_EQ(group->data.size(), 6u + 14u);
  EXPECT_EQ(group->data[4], 1);   // one image
  EXPECT_EQ(group->data[6], 16);  // width
  EXPECT_EQ(group->data[10], 1);  // planes, from the image header
  EXPECT_EQ(group->data[12], 4);  // bits per pixel, likewise
  EXPECT_EQ(group->data[18], 1);  // resource id of the image
  const auto* icon = zt::rsrc::FindEntry(*entries, ResourceId::Number(3), ResourceId::Number(1));
  ASSERT_NE(icon, nullptr);
  // The icon's data starts directly with its 40-byte bitmap header.
  EXPECT_EQ(icon->data[0], 40);

  const auto* cursorGroup =
      zt::rsrc::FindEntry(*entries, ResourceId::Number(12), ResourceId::Text("HAND"));
  ASSERT_NE(cursorGroup, nullptr);
  // Cursor entries store width and height as words, so the height is at offset 8: 16 rows in each
  // of two masks.
  EXPECT_EQ(cursorGroup->data[8], 32);  // height of both masks
  EXPECT_EQ(cursorGroup->data[18], 2);  // numbered after the icon's image
  const auto* cursor = zt::rsrc::FindEntry(*entries, ResourceId::Number(1), ResourceId::Number(2));
  ASSERT_NE(cursor, nullptr);
  // The hot spot goes in front of the image as two words, which moves the bitmap header to offset
  // 4.
  EXPECT_EQ((Bytes{cursor->data[0], cursor->data[1], cursor->data[2], cursor->data[3]}),
            (Bytes{3, 0, 5, 0}));
  EXPECT_EQ(cursor->data[4], 40);
}

TEST(BuiltinSymbols, KnowEveryNameOfTheStyleHeader) {
  std::ifstream header(std::string(ZT_SOURCE_DIR) + "/platform/include/winapi/styles.h");
  ASSERT_TRUE(header);
  std::string line;
  int names = 0;
  while (std::getline(header, line)) {
    if (line.rfind("#define ", 0) != 0) continue;
    // The name runs from offset 8, just past "#define ", to the next space: in "#define WS_POPUP
    // 0x80000000" that space is at 16, giving eight characters.
    std::string name = line.substr(8, line.find(' ', 8) - 8);
    EXPECT_TRUE(zt::rc::BuiltinSymbols().count(name)) << name;
    ++names;
  }
  // Keeps the test from passing when the loop matched few lines or none.
  EXPECT_GT(names, 100);
}

}  // namespace
