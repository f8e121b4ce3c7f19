// Splits one file of a resource script (or an included header) into
// tokens: identifiers, numbers, strings and punctuation, with comments
// removed and each token's line kept.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "diagnostics.h"

namespace zt::rc {

enum class TokenKind { Identifier, Number, String, Punct, End };

struct Token {
  TokenKind kind = TokenKind::End;
  std::string text;     // identifier or punctuation as written; decoded string bytes
  uint32_t value = 0;   // value of a number
  bool isLong = false;  // a number written with an L suffix
  bool firstOnLine = false;
  bool afterSpace = false;  // white space or a comment stands before it
  SourceLocation where;
};

// Tokens of `source`, which is named `file` in messages. The last token is
// always End. Throws CompileError on a malformed token.
std::vector<Token> Tokenize(const std::string& source, const std::string& file);

}  // namespace zt::rc
