// Program Manager's command language, as clients send it in WM_DDE_EXECUTE:
// one or several commands, each "[Name]" or "[Name(arg,arg,...)]". An
// argument is a text in double quotes (any characters but the quote) or a
// bare text without quotes, commas, brackets or parentheses, blanks around
// it dropped. Anything else is refused as a whole, so a text cannot break
// out of its argument into a command of its own.
#pragma once

#include <string>
#include <vector>

constexpr size_t kMaxCommandText = 4096;
constexpr size_t kMaxArgument = 259;  // a full DOS path with arguments
constexpr size_t kMaxArguments = 8;
constexpr size_t kMaxCommands = 32;

struct PMCommand {
  std::string name;
  std::vector<std::string> arguments;
};

// The commands of `text`, or false when it is not well formed: an
// unbalanced quote, bracket or parenthesis, text outside brackets, a
// control character, an empty or non-alphabetic name, or a text, argument
// or list beyond the limits above.
bool ParseProgManCommands(const std::string& text, std::vector<PMCommand>& commands);
