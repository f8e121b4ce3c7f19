// Faults in a script are reported with the file and line they are on.
#include <gtest/gtest.h>

#include <cstdio>

#include "compile_helpers.h"
#include "temp_dir.h"

namespace {

using zt::test::TempDir;

// A script with one fault, and where and how it must be reported.
struct ErrorCase {
  const char* script;
  int line;
  // A part of the message, which may stand anywhere in it.
  const char* message;
};

const ErrorCase kCases[] = {
    {"X RCDATA\nBEGIN\n  1, MISSING_NAME\nEND\n", 3, "unknown name 'MISSING_NAME'"},
    {"D DIALOG 0, 0, 10, 10\nCAPTION \"open\n", 2, "unterminated string"},
    {"D DIALOG 0, 0, 10, 10\nBEGIN\n  LTEXT \"a\" 1, 2, 3, 4, 5\nEND\n", 3,
     "expected ',' before the control's id"},
    {"D DIALOG 0, 0, 10, 10\nBEGIN\n  BUTTONISH \"a\", 1, 2, 3, 4, 5\nEND\n", 3,
     "expected a control statement"},
    {"D DIALOG 0, 0, 10\nBEGIN\nEND\n", 2, "expected ',' before the dialog's height"},
    {"D DIALOG 0, 0, 10, 10\nBEGIN\n  LTEXT \"a\", 1, 2, 3, 4, 5\n", 4, "found end of file"},
    {"\n\nPic BITMAP \"absent.bmp\"\n", 3, "cannot find file 'absent.bmp'"},
    {"#include \"absent.h\"\n", 1, "cannot find included file 'absent.h'"},
    {"\n#if 1\nX RCDATA BEGIN 1 END\n", 2, "#if without #endif"},
    {"#else\n", 1, "#else without #if"},
    {"X RCDATA BEGIN 1 END\n\nX RCDATA BEGIN 2 END\n", 3, "already defined at line 1"},
    {"#define TWICE(x) ((x) * 2)\nX RCDATA BEGIN TWICE(2) END\n", 2, "macro with parameters"},
    {"D DIALOGEX 0, 0, 1, 1\n", 1, "DIALOGEX resources are not supported"},
    {"X RCDATA BEGIN 1 / 0 END\n", 1, "division by zero"},
    {"STRINGTABLE\nBEGIN\n  1, \"a\"\n  1, \"b\"\nEND\n", 4,
     "string 1 is already defined at line 3"},
    {"Ico ICON \"text.txt\"\n", 1, "not an icon file"},
    {"#bogus\n", 1, "unknown directive '#bogus'"},
};

TEST(Errors, NameFileAndLine) {
  TempDir dir;
  // The file has to exist, so that the ICON case fails on its contents and not on opening it.
  // absent.bmp and absent.h are deliberately not created.
  WriteFile(dir.path() / "text.txt", "plain text");
  for (const ErrorCase& c : kCases) {
    SCOPED_TRACE(c.script);
    std::string message = CompileErrorOf(c.script, dir.path());
    std::string where =
        (dir.path() / "test.rc").string() + ":" + std::to_string(c.line) + ": error: ";
    // Searching backwards from position 0 can match only at the start, so this is a prefix test. A
    // script that compiles gives "" and fails here too.
    EXPECT_EQ(message.rfind(where, 0), 0u) << message;
    EXPECT_NE(message.find(c.message), std::string::npos) << message;
  }
}

TEST(Errors, InAnIncludedHeaderNameTheHeader) {
  TempDir dir;
  WriteFile(dir.path() / "ids.h", "#define A 1\n\n#error ids are out of date\n");
  std::string message = CompileErrorOf("#include \"ids.h\"\n", dir.path());
  EXPECT_EQ(
      message.rfind((dir.path() / "ids.h").string() + ":3: error: #error ids are out of date", 0),
      0u)
      << message;
}

// Deep nesting is refused with a message instead of running the compiler
// out of stack; ordinary depths still compile.
TEST(Errors, DeeplyNestedExpressionsAreRefused) {
  TempDir dir;
  const auto nested = [](int depth) {
    return std::string(depth, '(') + "1" + std::string(depth, ')');
  };
  // Parentheses and chains of unary operators are both tried, in #if, in RCDATA and in a control's
  // style, since each can nest without limit in the text. A depth of 200 must still compile.
  const struct {
    std::string script;
    bool refused;
  } cases[] = {
      {"#if " + nested(100000) + "\n#endif\n", true},
      {"X RCDATA BEGIN " + nested(100000) + " END\n", true},
      {"X RCDATA BEGIN " + std::string(100000, '-') + "1 END\n", true},
      {"D DIALOG 0, 0, 9, 9\nBEGIN\n  LTEXT \"a\", 1, 2, 3, 4, 5, " + std::string(100000, '~') +
           "0\nEND\n",
       true},
      {"X RCDATA BEGIN " + nested(200) + " END\n", false},
      {"#if " + nested(200) + "\n#endif\n", false},
  };
  for (const auto& c : cases) {
    // The scripts run to 100000 characters and more, so the trace shows only their beginning.
    SCOPED_TRACE(c.script.substr(0, 40));
    const std::string message = CompileErrorOf(c.script, dir.path());
    if (!c.refused) {
      EXPECT_EQ(message, "");
      continue;
    }
    // Only the file is checked here, not the line number.
    EXPECT_EQ(message.rfind((dir.path() / "test.rc").string() + ":", 0), 0u) << message;
    EXPECT_NE(message.find("expression nested too deeply"), std::string::npos) << message;
  }
}

TEST(Errors, ToolExitsWithTheMessageAndWritesNothing) {
  TempDir dir;
  WriteFile(dir.path() / "bad.rc", "X RCDATA\nBEGIN\n  oops\nEND\n");
  // popen reads standard output alone, so standard error is joined to it to catch the message
  // wherever the tool prints it.
  std::string command = std::string(ZT_RC_TOOL) + " -o " + (dir.path() / "bad.res").string() + " " +
                        (dir.path() / "bad.rc").string() + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string output;
  char buffer[256];
  while (fgets(buffer, sizeof buffer, pipe)) output += buffer;
  // pclose waits for the tool to end, so the check for the output file below can't run too early.
  int status = pclose(pipe);
  EXPECT_NE(status, 0);
  EXPECT_NE(output.find("bad.rc:3: error: unknown name 'oops'"), std::string::npos) << output;
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "bad.res"));
}

}  // namespace
