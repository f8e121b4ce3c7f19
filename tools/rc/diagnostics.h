// Where a token came from, and the one error type of the compiler: a
// message that names the file and line it concerns.
#pragma once

#include <stdexcept>
#include <string>

namespace zt::rc {

struct SourceLocation {
  std::string file;
  int line = 0;
};

class CompileError : public std::runtime_error {
 public:
  CompileError(const SourceLocation& where, const std::string& message)
      : std::runtime_error(where.file + ":" + std::to_string(where.line) + ": error: " + message) {}
};

}  // namespace zt::rc
