/*
 * Turns a text of bracketed commands into names and argument lists in one pass, without going
 * back. ParseProgManCommands hands one Reader down through ReadCommand, ReadArguments and
 * ReadArgument, and each moves its position on. A false at a lower level goes straight up, and the
 * list is then emptied, so the caller gets every command or none.
 */
#include "commands.h"

#include <cctype>

namespace {

// Blanks and line ends may stand between the parts of a command.
bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool IsControl(char c) {
  // Without the cast, letters above 0x7F could be negative and count as control characters.
  const auto u = static_cast<unsigned char>(c);
  return u < 0x20 || u == 0x7F;
}

struct Reader {
  const std::string& text;
  size_t at = 0;
  bool AtEnd() const { return at >= text.size(); }
  // The null at the end equals none of the expected characters, so Take fails there without a test
  // of its own.
  char Peek() const { return AtEnd() ? '\0' : text[at]; }
  void SkipBlanks() {
    while (!AtEnd() && IsBlank(text[at])) ++at;
  }
  bool Take(char c) {
    SkipBlanks();
    if (Peek() != c) return false;
    ++at;
    return true;
  }
};

bool EndsBareText(char c) {
  return c == '"' || c == ',' || c == '(' || c == ')' || c == '[' || c == ']';
}

bool ReadQuoted(Reader& r, std::string& argument) {
  ++r.at;  // the opening quote
  while (!r.AtEnd() && r.Peek() != '"' && !IsControl(r.Peek())) argument += r.text[r.at++];
  if (r.Peek() != '"') return false;
  ++r.at;
  return true;
}

bool ReadArgument(Reader& r, std::string& argument) {
  r.SkipBlanks();
  if (r.Peek() == '"') {
    if (!ReadQuoted(r, argument)) return false;
    r.SkipBlanks();
  } else {
    while (!r.AtEnd() && !EndsBareText(r.Peek()) && !IsControl(r.Peek()))
      argument += r.text[r.at++];
    while (!argument.empty() && argument.back() == ' ') argument.pop_back();
    r.SkipBlanks();
  }
  // Text after a closing quote, as in ("a"b), is refused here.
  return argument.size() <= kMaxArgument && (r.Peek() == ',' || r.Peek() == ')');
}

// Empty arguments count: "()" gives one and "(a,,b)" gives three.
bool ReadArguments(Reader& r, PMCommand& command) {
  do {
    if (command.arguments.size() == kMaxArguments) return false;
    command.arguments.emplace_back();
    if (!ReadArgument(r, command.arguments.back())) return false;
  } while (r.Take(','));
  return r.Take(')');
}

bool ReadCommand(Reader& r, PMCommand& command) {
  if (!r.Take('[')) return false;
  r.SkipBlanks();
  while (std::isalpha(static_cast<unsigned char>(r.Peek()))) command.name += r.text[r.at++];
  if (command.name.empty() || command.name.size() > 32) return false;
  if (r.Take('(') && !ReadArguments(r, command)) return false;
  return r.Take(']');
}

}  // namespace

bool ParseProgManCommands(const std::string& text, std::vector<PMCommand>& commands) {
  commands.clear();
  if (text.size() > kMaxCommandText) return false;
  Reader r{text};
  r.SkipBlanks();
  while (!r.AtEnd()) {
    if (commands.size() == kMaxCommands) {
      commands.clear();
      return false;
    }
    commands.emplace_back();
    if (!ReadCommand(r, commands.back())) {
      commands.clear();
      return false;
    }
    r.SkipBlanks();
  }
  if (commands.empty()) return false;
  return true;
}
