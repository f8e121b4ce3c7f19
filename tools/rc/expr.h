// Constant expressions of the script language: numbers, names of
// constants, parentheses and the C operators, plus the NOT of style
// expressions, which clears bits from the default style.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "lexer.h"

namespace zt::rc {

// Where an expression reads its tokens from.
class TokenStream {
 public:
  virtual ~TokenStream() = default;
  virtual const Token& Peek() = 0;
  virtual Token Next() = 0;
};

// The value of a name in an expression; nullopt for an unknown name.
using SymbolLookup = std::function<std::optional<int64_t>(const Token&)>;

// Reads one expression and returns its value, wrapped to 32 bits. Stops
// before the first token that cannot continue it (a comma, say). Unknown
// names are an error unless `unknownIsZero` (as in #if).
int64_t EvaluateExpression(TokenStream& in, const SymbolLookup& lookup, bool unknownIsZero = false);

// Reads a style expression: terms joined by |, each either a value that is
// added to `base` or NOT value, which is removed from it.
uint32_t EvaluateStyle(TokenStream& in, uint32_t base, const SymbolLookup& lookup);

// True if the next token can start an expression.
bool StartsExpression(const Token& token);

}  // namespace zt::rc
