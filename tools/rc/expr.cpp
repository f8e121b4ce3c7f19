/*
 * Computes constant expressions by recursive descent, directly from the token stream and without
 * building a tree. Each precedence level reads its operands through the next tighter one, down to
 * Unary and Primary, and Primary returns to the top level for a parenthesis. Values stay in signed
 * 32-bit range between steps. Style expressions use the same levels but split at | themselves, so
 * that NOT can clear bits gathered so far.
 */
#include "expr.h"

#include <strings.h>

#include <string>

namespace zt::rc {
namespace {

bool IsPunct(const Token& t, const char* text) {
  return t.kind == TokenKind::Punct && t.text == text;
}
bool IsNot(const Token& t) {
  return t.kind == TokenKind::Identifier && strcasecmp(t.text.c_str(), "NOT") == 0;
}
// Reduces a value to 32 bits and reads them as signed: 0xFFFFFFFF becomes -1. Since operands are
// kept in this range, a sum or product of two of them cannot overflow int64_t.
int64_t Wrap(int64_t v) {
  return static_cast<int32_t>(static_cast<uint32_t>(v));
}

class Evaluator {
 public:
  Evaluator(TokenStream& in, const SymbolLookup& lookup, bool unknownIsZero)
      : in_(in), lookup_(lookup), unknownIsZero_(unknownIsZero) {}

  int64_t Expression() { return LogicalOr(); }
  // One term of a style expression: everything above the | operator.
  int64_t StyleTerm() { return Xor(); }
  int64_t UnaryTerm() { return Unary(); }

 private:
  using Next = int64_t (Evaluator::*)();

  // A left-associative level of binary operators.
  template <size_t N>
  int64_t Binary(Next next, const char* const (&ops)[N]) {
    // Folding into left makes the level left-associative: 10 - 3 - 2 becomes 7 - 2, then 5.
    int64_t left = (this->*next)();
    for (;;) {
      const char* op = nullptr;
      for (const char* candidate : ops)
        if (IsPunct(in_.Peek(), candidate)) op = candidate;
      if (!op) return left;
      Token opToken = in_.Next();
      int64_t right = (this->*next)();
      left = Apply(op, left, right, opToken);
    }
  }

  // Both operands have been evaluated by now, so && and || do not short-circuit: 0 && 1 / 0 is
  // still a division by zero error.
  int64_t Apply(const std::string& op, int64_t a, int64_t b, const Token& where) {
    uint32_t ua = static_cast<uint32_t>(a), ub = static_cast<uint32_t>(b);
    if ((op == "/" || op == "%") && b == 0) throw CompileError(where.where, "division by zero");
    if (op == "||") return (a || b) ? 1 : 0;
    if (op == "&&") return (a && b) ? 1 : 0;
    if (op == "|") return Wrap(ua | ub);
    if (op == "^") return Wrap(ua ^ ub);
    if (op == "&") return Wrap(ua & ub);
    if (op == "==") return a == b;
    if (op == "!=") return a != b;
    // Comparisons are signed, so 0xFFFFFFFF < 1 is true.
    if (op == "<") return a < b;
    if (op == ">") return a > b;
    if (op == "<=") return a <= b;
    if (op == ">=") return a >= b;
    // Masking the count keeps the C++ shift defined for counts of 32 or more; 1 << 33 gives 2.
    if (op == "<<") return Wrap(static_cast<int64_t>(ua << (ub & 31)));
    // Shifts the unsigned value, so zeros come in from the left: -1 >> 28 is 15.
    if (op == ">>") return Wrap(ua >> (ub & 31));
    if (op == "+") return Wrap(a + b);
    if (op == "-") return Wrap(a - b);
    if (op == "*") return Wrap(a * b);
    if (op == "/") return Wrap(a / b);
    return Wrap(a % b);
  }

  int64_t LogicalOr() {
    static const char* const ops[] = {"||"};
    return Binary(&Evaluator::LogicalAnd, ops);
  }
  int64_t LogicalAnd() {
    static const char* const ops[] = {"&&"};
    return Binary(&Evaluator::Or, ops);
  }
  int64_t Or() {
    static const char* const ops[] = {"|"};
    return Binary(&Evaluator::Xor, ops);
  }
  int64_t Xor() {
    static const char* const ops[] = {"^"};
    return Binary(&Evaluator::And, ops);
  }
  int64_t And() {
    static const char* const ops[] = {"&"};
    return Binary(&Evaluator::Equality, ops);
  }
  int64_t Equality() {
    static const char* const ops[] = {"==", "!="};
    return Binary(&Evaluator::Relational, ops);
  }
  int64_t Relational() {
    static const char* const ops[] = {"<", ">", "<=", ">="};
    return Binary(&Evaluator::Shift, ops);
  }
  int64_t Shift() {
    static const char* const ops[] = {"<<", ">>"};
    return Binary(&Evaluator::Additive, ops);
  }
  int64_t Additive() {
    static const char* const ops[] = {"+", "-"};
    return Binary(&Evaluator::Multiplicative, ops);
  }
  int64_t Multiplicative() {
    static const char* const ops[] = {"*", "/", "%"};
    return Binary(&Evaluator::Unary, ops);
  }

  // Every parenthesis and unary operator nests one call deeper; a limit
  // keeps a script from running the compiler out of stack.
  int64_t Unary() {
    // Decreased again after each operand, so only nesting counts: a long sum stays at depth 1,
    // while (1) reaches 2.
    if (++depth_ > kMaxNesting) {
      throw CompileError(in_.Peek().where, "expression nested too deeply (more than " +
                                               std::to_string(kMaxNesting) + " levels)");
    }
    const int64_t value = UnaryOperand();
    --depth_;
    return value;
  }

  int64_t UnaryOperand() {
    const Token& t = in_.Peek();
    if (IsPunct(t, "-")) {
      in_.Next();
      return Wrap(-Unary());
    }
    if (IsPunct(t, "+")) {
      in_.Next();
      return Unary();
    }
    // Outside the top level of a style expression, NOT is just another spelling of ~. It binds to
    // one operand, so NOT 1 | 2 means (~1) | 2.
    if (IsPunct(t, "~") || IsNot(t)) {
      in_.Next();
      return Wrap(~static_cast<uint32_t>(Unary()));
    }
    if (IsPunct(t, "!")) {
      in_.Next();
      return Unary() == 0 ? 1 : 0;
    }
    return Primary();
  }

  int64_t Primary() {
    Token t = in_.Next();
    if (t.kind == TokenKind::Number) return Wrap(t.value);
    if (IsPunct(t, "(")) {
      int64_t value = Expression();
      Token close = in_.Next();
      if (!IsPunct(close, ")")) throw CompileError(close.where, "expected ')' in expression");
      return value;
    }
    if (t.kind == TokenKind::Identifier) {
      // The lookup comes first, so unknownIsZero_ affects only names it does not know.
      if (auto value = lookup_(t)) return Wrap(*value);
      if (unknownIsZero_) return 0;
      throw CompileError(t.where, "unknown name '" + t.text + "' in expression");
    }
    if (t.kind == TokenKind::End) throw CompileError(t.where, "expression expected at end of file");
    throw CompileError(t.where, "expression expected, found '" + t.text + "'");
  }

  static constexpr int kMaxNesting = 256;

  TokenStream& in_;
  const SymbolLookup& lookup_;
  bool unknownIsZero_;
  int depth_ = 0;
};

}  // namespace

// Accepts any identifier, statement keywords included, so a caller that expects a keyword here has
// to test for it first.
bool StartsExpression(const Token& t) {
  return t.kind == TokenKind::Number || t.kind == TokenKind::Identifier || IsPunct(t, "(") ||
         IsPunct(t, "-") || IsPunct(t, "+") || IsPunct(t, "~") || IsPunct(t, "!");
}

int64_t EvaluateExpression(TokenStream& in, const SymbolLookup& lookup, bool unknownIsZero) {
  return Evaluator(in, lookup, unknownIsZero).Expression();
}

// Applies the terms from left to right, so order matters: with base 0, 3 | NOT 1 gives 2 but NOT 1
// | 3 gives 3.
uint32_t EvaluateStyle(TokenStream& in, uint32_t base, const SymbolLookup& lookup) {
  Evaluator evaluator(in, lookup, false);
  uint32_t style = base;
  for (;;) {
    if (IsNot(in.Peek())) {
      in.Next();
      // Only one unary operand belongs to NOT; a group of bits needs parentheses, as in NOT (1 |
      // 2).
      style &= ~static_cast<uint32_t>(evaluator.UnaryTerm());
    } else {
      style |= static_cast<uint32_t>(evaluator.StyleTerm());
    }
    if (!IsPunct(in.Peek(), "|")) return style;
    in.Next();
  }
}

}  // namespace zt::rc
