// The interface's resource calls over the probe script linked into this
// test program.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "probe_ids.h"
#include "rsrc/dialog_template.h"
#include "winapi/resource.h"

namespace {

// Copies a resource out through the load, lock, size and free calls, so that the caller holds no
// handle. A resource that cannot be locked gives an empty string.
std::string Bytes(HRSRC found) {
  HGLOBAL loaded = LoadResource(nullptr, found);
  const char* data = static_cast<const char*>(LockResource(loaded));
  // The explicit length keeps zero bytes inside the data, where a plain C string would end.
  std::string bytes = data ? std::string(data, SizeofResource(nullptr, found)) : std::string();
  FreeResource(loaded);
  return bytes;
}

// "#300" spells in text the same number that MAKEINTRESOURCE(IDD_PROBE) carries in the pointer
// value.
TEST(FindResource, FindsByNameWhateverTheCaseAndByNumber) {
  struct Case {
    LPCSTR name;
    LPCSTR type;
  } cases[] = {
      {"ProbeDialog", RT_DIALOG},
      {"PROBEDIALOG", RT_DIALOG},
      {"probedialog", RT_DIALOG},
      {MAKEINTRESOURCE(IDD_PROBE), RT_DIALOG},
      {"#300", RT_DIALOG},
      {"ProbeBitmap", RT_BITMAP},
      {MAKEINTRESOURCE(IDB_NUMBERED), RT_BITMAP},
      {"ProbeIcon", RT_GROUP_ICON},
      {"ProbeCursor", RT_GROUP_CURSOR},
      {MAKEINTRESOURCE(1), RT_VERSION},
      {"ProbeData", RT_RCDATA},
  };
  for (const Case& c : cases) {
    // A numeric name is an integer in a pointer's place, and reading it as text would access an
    // invalid address, so its value is printed instead.
    SCOPED_TRACE(IS_INTRESOURCE(c.name) ? std::to_string(reinterpret_cast<uintptr_t>(c.name))
                                        : c.name);
    EXPECT_NE(FindResource(nullptr, c.name, c.type), nullptr);
  }
}

TEST(FindResource, MissesWrongTypeNameAndNull) {
  EXPECT_EQ(FindResource(nullptr, "ProbeDialog", RT_BITMAP), nullptr);
  EXPECT_EQ(FindResource(nullptr, "NoSuchDialog", RT_DIALOG), nullptr);
  EXPECT_EQ(FindResource(nullptr, MAKEINTRESOURCE(IDD_PROBE + 1), RT_DIALOG), nullptr);
  EXPECT_EQ(FindResource(nullptr, nullptr, RT_DIALOG), nullptr);
  EXPECT_EQ(FindResource(nullptr, "", RT_DIALOG), nullptr);
}

TEST(LoadResource, GivesTheCompiledBytes) {
  // RCDATA: WORD 1, WORD 2, DWORD 0x12345678, "ab".
  const char expected[] = {1, 0, 2, 0, 0x78, 0x56, 0x34, 0x12, 'a', 'b'};
  // The numbers are stored low byte first, so 0x12345678 becomes 78 56 34 12. With two words and
  // two letters that makes 10 bytes, and no NUL follows "ab".
  EXPECT_EQ(Bytes(FindResource(nullptr, "ProbeData", RT_RCDATA)),
            std::string(expected, sizeof expected));
  // A bitmap resource is the file without its 14-byte file header.
  std::string bitmap = Bytes(FindResource(nullptr, "ProbeBitmap", RT_BITMAP));
  // Stops the test before bitmap[0] is read from an empty or short string.
  ASSERT_GE(bitmap.size(), 40u);
  EXPECT_EQ(bitmap[0], 40);  // BITMAPINFOHEADER size
  EXPECT_EQ(bitmap, Bytes(FindResource(nullptr, MAKEINTRESOURCE(IDB_NUMBERED), RT_BITMAP)));
}

// Two loads need two frees: after the first free the second handle still locks, and after the
// second it no longer does. FreeResource returns FALSE for success, so the extra third free must
// return something else.
TEST(LoadResource, HandleIsRefusedAfterItsLastFree) {
  HRSRC found = FindResource(nullptr, "ProbeDialog", RT_DIALOG);
  HGLOBAL first = LoadResource(nullptr, found);
  HGLOBAL second = LoadResource(nullptr, found);
  EXPECT_EQ(FreeResource(first), FALSE);
  EXPECT_NE(LockResource(second), nullptr);
  EXPECT_EQ(FreeResource(second), FALSE);
  EXPECT_EQ(LockResource(second), nullptr);
  EXPECT_NE(FreeResource(second), FALSE);
  EXPECT_EQ(LoadResource(nullptr, nullptr), nullptr);
  EXPECT_EQ(SizeofResource(nullptr, nullptr), 0u);
}

TEST(LoadResource, DialogParsesFromTheProgram) {
  std::string bytes = Bytes(FindResource(nullptr, "ProbeDialog", RT_DIALOG));
  auto dialog = zt::rsrc::ParseDialogTemplate(
      std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
  ASSERT_TRUE(dialog.has_value());
  EXPECT_EQ(dialog->caption, "Probe");
  EXPECT_EQ(dialog->x, 10);
  EXPECT_EQ(dialog->cy, 60);
  ASSERT_EQ(dialog->items.size(), 2u);
  EXPECT_EQ(dialog->items[1].id, IDC_PROBE_EDIT);
  EXPECT_EQ(dialog->items[1].className, "EDIT");
}

TEST(LoadString, CopiesTruncatesAndMisses) {
  char buffer[32];
  // The returned length leaves out the NUL: "Good morning" is 12 characters.
  EXPECT_EQ(LoadString(nullptr, IDS_GREETING, buffer, sizeof buffer), 12);
  EXPECT_STREQ(buffer, "Good morning");
  // A buffer of 5 has room for 4 characters and the NUL, so the text is cut but still terminated.
  EXPECT_EQ(LoadString(nullptr, IDS_FAREWELL, buffer, 5), 4);
  EXPECT_STREQ(buffer, "Good");
  // Strings are stored in blocks of sixteen ids. Id 22 falls in the same block as 17 and 18, so
  // the block exists but its slot is empty; 999 would belong to a different block. Both must give
  // 0, and the buffer is emptied rather than left with old text.
  EXPECT_EQ(LoadString(nullptr, IDS_GREETING + 5, buffer, sizeof buffer), 0);
  EXPECT_STREQ(buffer, "");
  EXPECT_EQ(LoadString(nullptr, 999, buffer, sizeof buffer), 0);
}

}  // namespace
