/*
 * Turns source text into a flat list of tokens in a single pass. Run alternates between skipping
 * space and comments and reading one token, whose kind is chosen by its first character. All
 * readers move the same position forward, and the line number advances with it so that tokens and
 * errors can name their line. The operand of an include directive is taken as raw text instead of
 * being split.
 */
#include "lexer.h"

#include <cctype>

namespace zt::rc {
namespace {

class Lexer {
 public:
  Lexer(const std::string& source, const std::string& file) : src_(source), file_(file) {
    if (src_.rfind("\xEF\xBB\xBF", 0) == 0) pos_ = 3;  // a UTF-8 byte order mark
  }

  std::vector<Token> Run() {
    std::vector<Token> tokens;
    for (;;) {
      size_t before = pos_;
      SkipSpaceAndComments();
      Token token;
      token.afterSpace = pos_ != before;
      token.where = {file_, line_};
      // Set at the start of the file and after each newline, then cleared by the first token. This
      // lets a # that begins a directive be told from one in mid-line.
      token.firstOnLine = atLineStart_;
      atLineStart_ = false;
      // The token still has its default kind, End, and carries the last line number for messages
      // about a premature end.
      if (pos_ >= src_.size()) {
        tokens.push_back(token);
        return tokens;
      }
      ReadToken(token);
      tokens.push_back(std::move(token));
      // A path must not go through ReadToken: angle brackets would split it, and backslashes in a
      // quoted path would be read as escapes. The raw token keeps its quotes or brackets.
      if (IsIncludeDirective(tokens)) {
        Token raw;
        ReadRawLine(raw);
        tokens.push_back(std::move(raw));
      }
    }
  }

 private:
  static bool IsIncludeDirective(const std::vector<Token>& tokens) {
    size_t n = tokens.size();
    return n >= 2 && tokens[n - 2].kind == TokenKind::Punct && tokens[n - 2].text == "#" &&
           tokens[n - 2].firstOnLine && tokens[n - 1].kind == TokenKind::Identifier &&
           tokens[n - 1].text == "include" && !tokens[n - 1].firstOnLine;
  }

  // Gives '\0' past the end, so looking ahead needs no bounds check. A NUL byte in the source
  // looks the same, which is why loops that run to the end of the file compare pos_ as well.
  char At(size_t offset = 0) const {
    return pos_ + offset < src_.size() ? src_[pos_ + offset] : '\0';
  }

  [[noreturn]] void Fail(const std::string& message) const {
    throw CompileError({file_, line_}, message);
  }

  void SkipSpaceAndComments() {
    while (pos_ < src_.size()) {
      char c = At();
      if (c == '\n') {
        ++line_;
        ++pos_;
        atLineStart_ = true;
      } else if (c == '\\' && At(1) == '\n') {
        // Leaves atLineStart_ alone, so the next token still belongs to the same logical line; a
        // newline inside a block comment is treated likewise.
        pos_ += 2;  // line continuation
        ++line_;
      } else if (std::isspace(static_cast<unsigned char>(c))) {
        ++pos_;
      } else if (c == '/' && At(1) == '/') {
        while (pos_ < src_.size() && At() != '\n') ++pos_;
      } else if (c == '/' && At(1) == '*') {
        SkipBlockComment();
      } else {
        return;
      }
    }
  }

  void SkipBlockComment() {
    // Remembered so that the error names the line where the comment opens, not the end of the
    // file.
    int startLine = line_;
    pos_ += 2;
    while (pos_ < src_.size() && !(At() == '*' && At(1) == '/')) {
      if (At() == '\n') ++line_;
      ++pos_;
    }
    if (pos_ >= src_.size()) throw CompileError({file_, startLine}, "unterminated comment");
    pos_ += 2;
  }

  // The cast is needed because the ctype functions are undefined for negative char values, which
  // bytes above 0x7F can be.
  static bool IsIdentStart(char c) {
    return std::isalpha(static_cast<unsigned char>(c)) || c == '_';
  }
  static bool IsIdentChar(char c) {
    // A dot is allowed inside a name so that unquoted file names such as
    // TICK.bmp stay one token.
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.';
  }

  void ReadToken(Token& token) {
    char c = At();
    if (IsIdentStart(c)) {
      size_t start = pos_;
      while (IsIdentChar(At())) ++pos_;
      token.kind = TokenKind::Identifier;
      token.text = src_.substr(start, pos_ - start);
    } else if (std::isdigit(static_cast<unsigned char>(c))) {
      ReadNumber(token);
    } else if (c == '"') {
      ReadString(token);
    } else {
      ReadPunct(token);
    }
  }

  // Reads decimal or 0x numbers. A leading zero does not mean octal: 010 is ten.
  void ReadNumber(Token& token) {
    size_t start = pos_;
    uint64_t value = 0;
    bool hex = At() == '0' && (At(1) == 'x' || At(1) == 'X');
    if (hex) {
      pos_ += 2;
      if (!std::isxdigit(static_cast<unsigned char>(At()))) Fail("malformed hexadecimal number");
      while (std::isxdigit(static_cast<unsigned char>(At()))) {
        char d = At();
        int digit =
            std::isdigit(static_cast<unsigned char>(d)) ? d - '0' : (std::tolower(d) - 'a' + 10);
        value = value * 16 + static_cast<uint64_t>(digit);
        // Testing after every digit keeps value within 32 bits before the next multiplication, so
        // the 64-bit variable cannot overflow however long the number is.
        if (value > 0xFFFFFFFFull) Fail("number does not fit in 32 bits");
        ++pos_;
      }
    } else {
      while (std::isdigit(static_cast<unsigned char>(At()))) {
        value = value * 10 + static_cast<uint64_t>(At() - '0');
        if (value > 0xFFFFFFFFull) Fail("number does not fit in 32 bits");
        ++pos_;
      }
    }
    // Suffixes may come in any number and order; U is accepted without effect, and 10L is 10 with
    // isLong set.
    while (At() == 'L' || At() == 'l' || At() == 'U' || At() == 'u') {
      if (At() == 'L' || At() == 'l') token.isLong = true;
      ++pos_;
    }
    // For 1.5f the digits stop at the dot, and the whole of 1.5f becomes one Punct token.
    if (IsIdentChar(At())) {
      // Not a number of the script language (a float in a C++ header, say):
      // kept as one token that no statement accepts.
      while (IsIdentChar(At())) ++pos_;
      token.kind = TokenKind::Punct;
      token.text = src_.substr(start, pos_ - start);
      return;
    }
    token.kind = TokenKind::Number;
    token.value = static_cast<uint32_t>(value);
    token.text = src_.substr(start, pos_ - start);
  }

  // Stores the decoded bytes without the outer quotes: "say ""hi""" yields say "hi". The text may
  // contain NUL bytes, so its length must come from the std::string.
  void ReadString(Token& token) {
    ++pos_;
    std::string bytes;
    for (;;) {
      char c = At();
      if (pos_ >= src_.size() || c == '\n') Fail("unterminated string");
      ++pos_;
      if (c == '"') {
        if (At() == '"') {  // "" stands for one quote
          bytes += '"';
          ++pos_;
          continue;
        }
        break;
      }
      bytes += c == '\\' ? ReadEscape() : c;
    }
    token.kind = TokenKind::String;
    token.text = std::move(bytes);
  }

  // Expects the backslash to be consumed already and leaves pos_ after the escape.
  char ReadEscape() {
    char c = At();
    ++pos_;
    switch (c) {
      case 'n': return '\n';
      case 't': return '\t';
      case 'r': return '\r';
      case 'a': return '\a';
      case '0': return '\0';
      case '\\': return '\\';
      case '"': return '"';
      case 'x': {
        int value = 0;
        int digits = 0;
        // Takes at most two digits, so \x412 is the byte 0x41 followed by the character 2.
        while (digits < 2 && std::isxdigit(static_cast<unsigned char>(At()))) {
          char d = At();
          value =
              value * 16 +
              (std::isdigit(static_cast<unsigned char>(d)) ? d - '0' : std::tolower(d) - 'a' + 10);
          ++pos_;
          ++digits;
        }
        if (digits == 0) Fail("\\x needs a hexadecimal digit");
        return static_cast<char>(value);
      }
      default: Fail(std::string("unknown escape '\\") + c + "' in string");
    }
  }

  void ReadCharLiteral(Token& token) {
    ++pos_;
    char c = At();
    ++pos_;
    if (c == '\\') c = ReadEscape();
    if (At() != '\'') Fail("malformed character constant");
    ++pos_;
    token.kind = TokenKind::Number;
    // Going through unsigned char keeps the value in 0 to 255: 'A' is 65 and '\xFF' is 255, not a
    // negative number.
    token.value = static_cast<unsigned char>(c);
    token.text = std::string("'") + c + "'";
  }

  // The rest of the line after #include, as written.
  void ReadRawLine(Token& token) {
    while (At() == ' ' || At() == '\t') ++pos_;
    size_t start = pos_;
    // Stops before the newline or a comment and leaves both for SkipSpaceAndComments, which counts
    // the line and marks the start of the next.
    while (pos_ < src_.size() && At() != '\n' && !(At() == '/' && (At(1) == '/' || At(1) == '*')))
      ++pos_;
    std::string raw = src_.substr(start, pos_ - start);
    while (!raw.empty() && std::isspace(static_cast<unsigned char>(raw.back()))) raw.pop_back();
    token.kind = TokenKind::String;
    token.text = raw;
    token.where = {file_, line_};
  }

  void ReadPunct(Token& token) {
    static const char* const kTwoChar[] = {"<<", ">>", "==", "!=", "<=", ">=", "&&", "||"};
    token.kind = TokenKind::Punct;
    // Pairs are tried before single characters; otherwise << would come out as two < tokens.
    for (const char* two : kTwoChar) {
      if (At() == two[0] && At(1) == two[1]) {
        token.text = two;
        pos_ += 2;
        return;
      }
    }
    if (At() == '\'') {
      ReadCharLiteral(token);
      return;
    }
    // Any other character is a token of its own; the parser rejects those
    // it has no use for, so C++ code in an included header does no harm.
    token.text = std::string(1, At());
    ++pos_;
  }

  // Only a reference, so the source string must outlive the Lexer; Tokenize ensures this by
  // finishing the run within the call.
  const std::string& src_;
  std::string file_;
  size_t pos_ = 0;
  int line_ = 1;
  bool atLineStart_ = true;
};

}  // namespace

std::vector<Token> Tokenize(const std::string& source, const std::string& file) {
  return Lexer(source, file).Run();
}

}  // namespace zt::rc
