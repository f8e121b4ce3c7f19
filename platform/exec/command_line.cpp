/*
 * Splits a command line into a program name and arguments in a single left-to-right pass, with one
 * index handed from TakeProgram to the argument loop.
 */
#include "exec/exec_internal.h"

namespace zt::exec {
namespace {

bool Blank(char c) {
  return c == ' ' || c == '\t';
}

// An unclosed quote runs to the end of the line. Text right after the closing quote becomes the
// first argument: "a b"c gives a b and c.
std::string TakeProgram(const std::string& line, size_t& at) {
  while (at < line.size() && Blank(line[at])) ++at;
  std::string program;
  if (at < line.size() && line[at] == '"') {
    size_t end = line.find('"', at + 1);
    if (end == std::string::npos) end = line.size();
    program = line.substr(at + 1, end - at - 1);
    at = end < line.size() ? end + 1 : end;
    return program;
  }
  while (at < line.size() && !Blank(line[at])) program.push_back(line[at++]);
  return program;
}

}  // namespace

CommandLine SplitCommandLine(const std::string& line) {
  CommandLine out;
  size_t at = 0;
  out.program = TakeProgram(line, at);
  for (;;) {
    while (at < line.size() && Blank(line[at])) ++at;
    if (at >= line.size()) break;
    std::string word;
    bool quoted = false;
    while (at < line.size() && (quoted || !Blank(line[at]))) {
      size_t slashes = 0;
      while (at < line.size() && line[at] == '\\') ++slashes, ++at;
      if (at < line.size() && line[at] == '"') {
        // Three backslashes and a quote give one backslash and a literal quote; two give one
        // backslash and toggle grouping.
        word.append(slashes / 2, '\\');
        if (slashes % 2) word.push_back('"');
        else quoted = !quoted;
        ++at;
        continue;
      }
      word.append(slashes, '\\');
      if (at < line.size() && (quoted || !Blank(line[at]))) word.push_back(line[at++]);
    }
    out.arguments.push_back(std::move(word));
  }
  return out;
}

}  // namespace zt::exec
