// The parts of WinExec that tests reach directly.
#pragma once

#include <string>
#include <vector>

namespace zt::exec {

constexpr unsigned kOutOfResources = 0;
constexpr unsigned kFileNotFound = 2;
constexpr unsigned kPathNotFound = 3;
constexpr unsigned kInvalidExe = 11;

struct CommandLine {
  std::string program;  // as written, without quotes
  std::vector<std::string> arguments;
};

// The program is the first word, or the text between a leading pair of
// double quotes; backslashes in it are path separators. The arguments
// follow the usual rules of the interface's C run time: words end at
// blanks; "..." groups blanks into a word; 2n backslashes before a quote
// are n backslashes and the quote groups, 2n+1 are n backslashes and a
// literal quote; other backslashes are literal.
CommandLine SplitCommandLine(const std::string& line);

// The host path of the program to start, or one of the error numbers.
unsigned ResolveProgram(const std::string& dosName, std::string& hostPath);

// The name of the environment variable that carries the show command to
// the started program.
inline constexpr const char* kShowVariable = "ZT_CMD_SHOW";

}  // namespace zt::exec
