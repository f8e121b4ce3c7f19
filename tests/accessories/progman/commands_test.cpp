// Program Manager's command language: what is well formed, and that no
// text can break out of its argument into a command of its own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commands.h"

namespace {

using Words = std::vector<std::string>;

// Each command as its name followed by its arguments.
std::vector<Words> Parsed(const std::string& text, bool* ok) {
  std::vector<PMCommand> commands;
  *ok = ParseProgManCommands(text, commands);
  std::vector<Words> out;
  for (const PMCommand& c : commands) {
    Words w{c.name};
    w.insert(w.end(), c.arguments.begin(), c.arguments.end());
    out.push_back(w);
  }
  return out;
}

TEST(ProgManCommands, WellFormedTexts) {
  struct Case {
    std::string text;
    std::vector<Words> commands;
  };
  const Case cases[] = {
      {"[CreateGroup(\"My Tools\")]", {{"CreateGroup", "My Tools"}}},
      {"[ShowGroup(\"My Tools\",1)]", {{"ShowGroup", "My Tools", "1"}}},
      {"[AddItem(\"C:\\ZENTRAVE\\ZENTRAVE.EXE\",\"Zentraver\")]",
       {{"AddItem", "C:\\ZENTRAVE\\ZENTRAVE.EXE", "Zentraver"}}},
      {"[AddItem(C:\\A.EXE, Title ,,0,,,C:\\)]",
       {{"AddItem", "C:\\A.EXE", "Title", "", "0", "", "", "C:\\"}}},
      {"[Reload]", {{"Reload"}}},
      {" [ExitProgman ( 1 ) ] \r\n[Reload()]", {{"ExitProgman", "1"}, {"Reload", ""}}},
      {"[CreateGroup(\"a,b)][c\")][DeleteItem(\"(x)\")]",
       {{"CreateGroup", "a,b)][c"}, {"DeleteItem", "(x)"}}},
  };
  for (const Case& c : cases) {
    bool ok = false;
    EXPECT_EQ(Parsed(c.text, &ok), c.commands) << c.text;
    EXPECT_TRUE(ok) << c.text;
  }
}

TEST(ProgManCommands, MalformedTextsRunNothing) {
  const std::string longName(kMaxArgument + 1, 'n');
  std::string manyCommands;
  for (size_t k = 0; k <= kMaxCommands; ++k) manyCommands += "[Reload]";
  const std::string cases[] = {
      "",
      "   ",
      "CreateGroup(\"x\")",                          // no brackets
      "[CreateGroup(\"x\")",                         // unclosed bracket
      "[CreateGroup(\"x)]",                          // unclosed quote
      "[CreateGroup(\"x\"]",                         // unclosed parenthesis
      "[CreateGroup(\"x\"))]",                       // one parenthesis too many
      "[CreateGroup(\"My \"old\" tools\")]",         // a quote inside a quoted name
      "[CreateGroup(\"x\")][DeleteGroup(\"Main\")",  // the injected tail unbalanced
      "[CreateGroup(x\"y)]",                         // a quote inside a bare argument
      "[CreateGroup(\"x\")]junk",
      "[]",
      "[Create-Group]",
      "[CreateGroup(\"tab\there\")]",
      "[CreateGroup(\"line\nend\")]",
      "[AddItem(a,b,c,d,e,f,g,h,i)]",  // nine arguments
      "[CreateGroup(\"" + longName + "\")]",
      manyCommands,
      "[CreateGroup(\"" + std::string(kMaxCommandText, 'x') + "\")]",
  };
  for (const std::string& text : cases) {
    bool ok = true;
    EXPECT_TRUE(Parsed(text, &ok).empty()) << text;
    EXPECT_FALSE(ok) << text;
  }
}

}  // namespace
