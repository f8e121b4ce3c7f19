// The file dialog's text work: filter blocks and typed paths.
#include <gtest/gtest.h>

#include "commdlg/file_paths.h"

namespace zt::cdlg {
namespace {

// Stands in for the current directory of other drives. Drives count from A = 0, so 4 is E; the
// empty answer for the rest makes "f:x" resolve from the root, F:\\x.
std::string OtherDrive(int drive) {
  return drive == 4 ? "E:\\WORK" : "";
}

TEST(FilterBlockTest, PairsAreReadUpToTheEmptyTextAndWithinTheLimit) {
  const char block[] = "Wave\0*.wav\0Text\0*.txt;*.doc\0\0";
  auto pairs = ParseFilters(block, sizeof block);
  ASSERT_EQ(pairs.size(), 2u);
  EXPECT_EQ(pairs[1].patterns, "*.txt;*.doc");
  EXPECT_EQ(SplitPatterns(pairs[1].patterns), (std::vector<std::string>{"*.txt", "*.doc"}));
  // The five bytes end inside the pattern, so the size limit must stop the read; the cut pattern
  // "*.a" is still kept.
  const char cut[] = {'A', 0, '*', '.', 'a'};  // no final NUL
  auto clipped = ParseFilters(cut, sizeof cut);
  ASSERT_EQ(clipped.size(), 1u);
  EXPECT_EQ(clipped[0].patterns, "*.a");
  EXPECT_TRUE(ParseFilters(nullptr).empty());
  // Eight bytes cover the label and two NULs. A label without a pattern makes no pair.
  EXPECT_TRUE(ParseFilters("Lonely\0\0", 8).empty());
}

struct Typed {
  const char* text;
  const char* full;  // nullptr: refused
};

// Steps above the root stop there, so "..\\..\\..\\x" gives C:\\x. Wildcards pass, since a typed
// pattern is a legitimate entry, but blank text and bad drives are refused.
TEST(TypedPathTest, TextIsReadAgainstTheDirectoryShown) {
  const Typed cases[] = {
      {"ring.wav", "C:\\SOUNDS\\ring.wav"},
      {"  ..\\ring.wav ", "C:\\ring.wav"},
      {"..\\..\\..\\x", "C:\\x"},
      {"\\WINDOWS\\.\\a.wav", "C:\\WINDOWS\\a.wav"},
      {"d:\\A/B", "D:\\A\\B"},
      {"e:notes.txt", "E:\\WORK\\notes.txt"},
      {"f:x", "F:\\x"},
      {"*.wav", "C:\\SOUNDS\\*.wav"},
      {"a<b", nullptr},
      {"1:\\x", nullptr},
      {"   ", nullptr},
  };
  for (const Typed& c : cases) {
    std::string full;
    bool ok = ResolveTyped("C:\\SOUNDS", c.text, OtherDrive, full);
    EXPECT_EQ(ok, c.full != nullptr) << c.text;
    if (ok && c.full) {
      EXPECT_EQ(full, c.full) << c.text;
    }
  }
}

// The root keeps its backslash: "C:" alone would mean the current directory of the drive.
TEST(TypedPathTest, JoinAndSplitKeepTheRoot) {
  EXPECT_EQ(JoinDos("C:\\", "A"), "C:\\A");
  EXPECT_EQ(JoinDos("C:\\A", "B"), "C:\\A\\B");
  std::string name;
  EXPECT_EQ(SplitDos("C:\\A\\B.WAV", &name), "C:\\A");
  EXPECT_EQ(name, "B.WAV");
  EXPECT_EQ(SplitDos("C:\\B", &name), "C:\\");
  EXPECT_EQ(name, "B");
}

}  // namespace
}  // namespace zt::cdlg
