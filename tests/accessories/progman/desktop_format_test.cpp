// The desktop entries' texts: Exec lines that run exactly the given words,
// and names that cannot add lines or fields to an entry.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/desktop_format.h"

namespace {

using zt::shell::ExecValue;

// Each case pairs the words of a command with the value as it stands in the file, after two rounds
// of escaping. A quote or dollar sign inside a word first gets a backslash, and that backslash is
// then doubled; a backslash in the word itself therefore ends as four, and a percent sign as two.
TEST(DesktopExec, EveryWordQuotedWithTheReservedCharactersEscaped) {
  struct Case {
    std::vector<std::string> words;
    const char* value;  // as it stands in the file
  };
  const Case cases[] = {
      {{"/home/u/C/ZENTRAVE/ZENTRAVE.EXE"}, R"("/home/u/C/ZENTRAVE/ZENTRAVE.EXE")"},
      {{"/a b/P.EXE", "two words"}, R"("/a b/P.EXE" "two words")"},
      {{"/p", "x\" --evil \"y"}, R"("/p" "x\\" --evil \\"y")"},
      {{"/p", "$HOME", "`id`"}, R"("/p" "\\$HOME" "\\`id\\`")"},
      {{"/p", "100%", "%f"}, R"("/p" "100%%" "%%f")"},
      {{"/p", "C:\\DIR\\"}, R"("/p" "C:\\\\DIR\\\\")"},
      {{"/p", ";rm -rf ~|&"}, R"("/p" ";rm -rf ~|&")"},
      {{"env", "ZT_DRIVE_C=/d", "/p"}, R"("env" "ZT_DRIVE_C=/d" "/p")"},
  };
  for (const Case& c : cases) {
    const auto value = ExecValue(c.words);
    ASSERT_TRUE(value) << c.value;
    EXPECT_EQ(*value, c.value);
  }
  EXPECT_FALSE(ExecValue({}));
  EXPECT_FALSE(ExecValue({"/p", "line\nend"}));
  // The explicit length of 5 keeps the NUL inside the word; without it the string would end at
  // "nul".
  EXPECT_FALSE(ExecValue({"/p", std::string("nul\0x", 5)}));
}

TEST(DesktopExec, NamesCannotAddLines) {
  zt::shell::ItemEntry item{"Clock\nExec=/bin/evil", {"/p"}, "/w", "", "X-Cat"};
  const auto text = zt::shell::DesktopEntryText(item);
  ASSERT_TRUE(text);
  // The line break in the name must come out as a backslash and an n, which leaves the Exec text
  // inside the Name line.
  EXPECT_NE(text->find("Name=Clock\\nExec=/bin/evil\n"), std::string::npos) << *text;
  EXPECT_EQ(text->find("\nExec=/bin/evil"), std::string::npos);
  EXPECT_FALSE(zt::shell::DirectoryEntryText(std::string("a\x01")));
  EXPECT_EQ(zt::shell::NameHash("Startup"), zt::shell::NameHash("STARTUP"));
  EXPECT_NE(zt::shell::NameHash("Startup"), zt::shell::NameHash("Startup2"));
}

}  // namespace
