/*
 * Feeds the parser one stream of tokens drawn from a script and the files it includes. Open or
 * OpenText puts the first file on a stack of frames, and each include adds a frame that is read to
 * its end before the one below resumes. Produce does the work when a token is asked for: it hands
 * out macro replacements still waiting in pending_, carries out directives, and drops tokens in
 * inactive branches or in headers. The conditionals of all files share one stack, and each frame
 * remembers how deep it was on entry, so an #if has to close in the file that opened it.
 */
#include "preprocessor.h"

#include <fstream>
#include <sstream>

namespace zt::rc {
namespace fs = std::filesystem;
namespace {

bool IsPunct(const Token& t, const char* text) {
  return t.kind == TokenKind::Punct && t.text == text;
}

// Headers hold C or C++ code besides their directives; only the
// directives mean something to the script.
bool IsHeader(const fs::path& path) {
  std::string ext = path.extension().string();
  // Lower-cased so that an extension such as ".H" counts too.
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext == ".h" || ext == ".hh" || ext == ".hpp" || ext == ".hxx" || ext == ".c" ||
         ext == ".cpp";
}

// Lets the expression evaluator read the tokens of one #if line. Past the last token both Peek and
// Next go on returning end_, which carries the directive's position for error messages.
class VectorStream : public TokenStream {
 public:
  explicit VectorStream(std::vector<Token> tokens, const SourceLocation& where)
      : tokens_(std::move(tokens)) {
    end_.where = where;
  }
  const Token& Peek() override { return pos_ < tokens_.size() ? tokens_[pos_] : end_; }
  Token Next() override { return pos_ < tokens_.size() ? tokens_[pos_++] : end_; }
  bool AtEnd() const { return pos_ >= tokens_.size(); }

 private:
  std::vector<Token> tokens_;
  size_t pos_ = 0;
  Token end_;
};

}  // namespace

Preprocessor::Preprocessor(std::vector<fs::path> includeDirs)
    : includeDirs_(std::move(includeDirs)) {}

void Preprocessor::Open(const fs::path& path) {
  PushFile(path, nullptr);
}

void Preprocessor::OpenText(const std::string& source, const std::string& name) {
  PushText(source, name, false);
}

void Preprocessor::PushFile(const fs::path& path, const SourceLocation* from) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::string message = "cannot open '" + path.string() + "'";
    if (from) throw CompileError(*from, message);
    throw CompileError({path.string(), 0}, message);
  }
  std::ostringstream text;
  text << in.rdbuf();
  dependencies_.push_back(path);
  PushText(text.str(), path, from != nullptr && IsHeader(path));
}

void Preprocessor::PushText(std::string source, const fs::path& name, bool directivesOnly) {
  Frame frame;
  // The token list must finish with an End token: Produce and DirectiveLine stop at it instead of
  // checking the index, and PopFrame takes it from the back.
  frame.tokens = Tokenize(source, name.string());
  frame.file = name;
  frame.directivesOnly = directivesOnly;
  frame.conditionalDepth = conditionals_.size();
  frames_.push_back(std::move(frame));
}

void Preprocessor::PopFrame() {
  Frame& frame = frames_.back();
  // A deeper stack than on entry means that this file left an #if open; the innermost one is
  // reported.
  if (conditionals_.size() > frame.conditionalDepth) {
    throw CompileError(conditionals_.back().where, "#if without #endif");
  }
  // Saved before the frame goes, so that after the last file Peek and Next keep returning an End
  // token with a position in that file.
  end_ = frame.tokens.back();
  frames_.pop_back();
}

// Looking ahead can already carry out directives and open included files. The reference is good
// until Next, which moves the token out.
const Token& Preprocessor::Peek() {
  if (!hasPeeked_) {
    peeked_ = Produce();
    hasPeeked_ = true;
  }
  return peeked_;
}

Token Preprocessor::Next() {
  Peek();
  hasPeeked_ = false;
  return std::move(peeked_);
}

Token Preprocessor::Produce() {
  for (;;) {
    // Replacements go out before more of the file is read, which keeps them in the place of the
    // macro's name.
    if (!pending_.empty()) {
      Token token = std::move(pending_.back());
      pending_.pop_back();
      return token;
    }
    if (frames_.empty()) return end_;
    Frame& frame = frames_.back();
    const Token& token = frame.tokens[frame.pos];
    if (token.kind == TokenKind::End) {
      PopFrame();
      continue;
    }
    if (IsPunct(token, "#") && token.firstOnLine) {
      Token hash = token;
      // Moves the frame past the whole line before Directive runs, so that reading resumes after
      // an #include once the included file ends. Directive may add to frames_, so the frame
      // reference must not be used after it.
      std::vector<Token> line = DirectiveLine(frame);
      Directive(std::move(line), hash);
      continue;
    }
    ++frame.pos;
    // Skipped before Expand, so that code in a header may use macros with parameters without
    // raising an error.
    if (!Active() || frame.directivesOnly) continue;
    std::vector<Token> expanded;
    Expand(token, expanded, 0);
    // Stored in reverse so that pop_back yields them in order. An empty macro adds nothing, and
    // the loop goes on to the next token.
    pending_.assign(expanded.rbegin(), expanded.rend());
  }
}

// A directive runs up to the next token that is first on its line, or to the end of the file.
std::vector<Token> Preprocessor::DirectiveLine(Frame& frame) {
  ++frame.pos;  // the '#'
  std::vector<Token> line;
  while (frame.tokens[frame.pos].kind != TokenKind::End && !frame.tokens[frame.pos].firstOnLine) {
    line.push_back(frame.tokens[frame.pos++]);
  }
  return line;
}

void Preprocessor::Directive(std::vector<Token> line, const Token& hash) {
  if (line.empty()) return;  // a lone '#'
  const std::string& name = line[0].text;
  // The conditional directives come before the Active test below, because nested ones in skipped
  // text still have to be counted to match each #endif with its #if.
  if (name == "if") return If(line, 1, line[0]);
  if (name == "ifdef" || name == "ifndef") {
    if (line.size() < 2 || line[1].kind != TokenKind::Identifier) {
      throw CompileError(line[0].where, "#" + name + " needs a name");
    }
    // A macro with parameters counts as defined, though using one is an error.
    bool defined = macros_.count(line[1].text) || functionMacros_.count(line[1].text);
    Conditional c;
    c.parentActive = Active();
    c.active = c.parentActive && (name == "ifdef" ? defined : !defined);
    c.taken = c.active;
    c.where = line[0].where;
    conditionals_.push_back(c);
    return;
  }
  if (name == "elif") return Elif(line, line[0]);
  if (name == "else") return Else(line[0]);
  if (name == "endif") return EndIf(line[0]);
  // In skipped text the remaining directives are ignored, unknown names and #error among them.
  if (!Active()) return;
  if (name == "include") return Include(line);
  if (name == "define") return Define(line);
  if (name == "undef") {
    if (line.size() >= 2) {
      macros_.erase(line[1].text);
      functionMacros_.erase(line[1].text);
    }
    return;
  }
  if (name == "pragma") {
    if (line.size() >= 2 && line[1].text == "once")
      onceFiles_.insert(fs::weakly_canonical(frames_.back().file));
    return;
  }
  if (name == "error") {
    std::string message;
    for (size_t i = 1; i < line.size(); ++i) message += (i > 1 ? " " : "") + line[i].text;
    throw CompileError(line[0].where, "#error " + message);
  }
  if (name == "line" || name == "warning" || name == "ident") return;
  throw CompileError(hash.where, "unknown directive '#" + name + "'");
}

void Preprocessor::Include(const std::vector<Token>& line) {
  if (line.size() < 2 || line[1].text.size() < 2)
    throw CompileError(line[0].where, "#include needs a file name");
  // The file name's token still has its quotes or angle brackets, which decide where the search
  // begins.
  const std::string& raw = line[1].text;
  bool quoted = raw.front() == '"' && raw.back() == '"';
  bool angled = raw.front() == '<' && raw.back() == '>';
  if (!quoted && !angled) throw CompileError(line[0].where, "#include needs \"file\" or <file>");
  std::string name = raw.substr(1, raw.size() - 2);
  std::vector<fs::path> candidates;
  // The quoted form looks beside the including file first; both forms then try the include
  // directories in command-line order.
  if (quoted) candidates.push_back(frames_.back().file.parent_path() / name);
  for (const fs::path& dir : includeDirs_) candidates.push_back(dir / name);
  for (const fs::path& candidate : candidates) {
    std::error_code ec;
    if (!fs::is_regular_file(candidate, ec)) continue;
    if (onceFiles_.count(fs::weakly_canonical(candidate))) return;
    PushFile(candidate, &line[0].where);
    return;
  }
  // A header may include the C++ library's headers (<cstdint>, say): they
  // hold nothing a script uses, so a missing <...> inside a header is
  // passed over.
  if (angled && frames_.back().directivesOnly) return;
  throw CompileError(line[0].where, "cannot find included file '" + name + "'");
}

void Preprocessor::Define(const std::vector<Token>& line) {
  if (line.size() < 2 || line[1].kind != TokenKind::Identifier) {
    throw CompileError(line[0].where, "#define needs a name");
  }
  const std::string& name = line[1].text;
  // The space decides: "#define A(x)" has parameters, while "#define A (1)" is a plain macro whose
  // value begins with a parenthesis.
  if (line.size() >= 3 && IsPunct(line[2], "(") && !line[2].afterSpace) {
    // A macro with parameters: the script language has none; a use of it
    // is reported where it occurs.
    functionMacros_.insert(name);
    // A name is held in just one of macros_ and functionMacros_, so the latest definition replaces
    // one of the other kind.
    macros_.erase(name);
    return;
  }
  macros_[name] = std::vector<Token>(line.begin() + 2, line.end());
  functionMacros_.erase(name);
}

// Replaces defined and __has_include by 1 or 0 before macros are expanded, since expansion would
// put a macro's value where defined needs its name. With X defined as 3, "defined(X) && X" is
// evaluated as "1 && 3".
bool Preprocessor::Condition(const std::vector<Token>& line, size_t from, const Token& where) {
  std::vector<Token> tokens;
  for (size_t i = from; i < line.size(); ++i) {
    if (line[i].kind == TokenKind::Identifier && line[i].text == "__has_include") {
      Token value = line[i];
      value.kind = TokenKind::Number;
      value.value = HasInclude(line, i) ? 1 : 0;
      tokens.push_back(value);
      continue;
    }
    if (line[i].kind == TokenKind::Identifier && line[i].text == "defined") {
      bool paren = i + 1 < line.size() && IsPunct(line[i + 1], "(");
      size_t nameAt = i + (paren ? 2 : 1);
      if (nameAt >= line.size() || line[nameAt].kind != TokenKind::Identifier) {
        throw CompileError(line[i].where, "defined needs a name");
      }
      Token value = line[i];
      value.kind = TokenKind::Number;
      value.value =
          (macros_.count(line[nameAt].text) || functionMacros_.count(line[nameAt].text)) ? 1 : 0;
      tokens.push_back(value);
      // Leaves i on the last token used; the loop's increment steps past it.
      i = nameAt + (paren ? 1 : 0);
      continue;
    }
    Expand(line[i], tokens, 0);
  }
  if (tokens.empty()) throw CompileError(where.where, "#" + where.text + " needs an expression");
  VectorStream stream(std::move(tokens), where.where);
  // The lookup knows no names, so the script's built-in symbols have no value in a condition.
  int64_t value = EvaluateExpression(
      stream, [](const Token&) { return std::optional<int64_t>(); }, true);
  if (!stream.AtEnd())
    throw CompileError(stream.Peek().where,
                       "unexpected '" + stream.Peek().text + "' in #" + where.text);
  return value != 0;
}

// __has_include("file") or __has_include(<file>) at line[at]; moves `at`
// to the closing parenthesis.
bool Preprocessor::HasInclude(const std::vector<Token>& line, size_t& at) {
  const Token& start = line[at];
  if (at + 1 >= line.size() || !IsPunct(line[at + 1], "("))
    throw CompileError(start.where, "__has_include needs (file)");
  std::string name;
  bool quoted = false;
  size_t i = at + 2;
  if (i < line.size() && line[i].kind == TokenKind::String) {
    name = line[i++].text;
    quoted = true;
  } else if (i < line.size() && IsPunct(line[i], "<")) {
    // The lexer splits a bracketed name into several tokens, so the pieces are joined again
    // without spaces.
    for (++i; i < line.size() && !IsPunct(line[i], ">"); ++i) name += line[i].text;
    ++i;
  }
  if (name.empty() || i >= line.size() || !IsPunct(line[i], ")")) {
    throw CompileError(start.where, "__has_include needs (\"file\") or (<file>)");
  }
  at = i;
  // The same places in the same order as Include, but the file is neither read nor added to the
  // dependencies.
  std::vector<fs::path> candidates;
  if (quoted) candidates.push_back(frames_.back().file.parent_path() / name);
  for (const fs::path& dir : includeDirs_) candidates.push_back(dir / name);
  std::error_code ec;
  for (const fs::path& candidate : candidates)
    if (fs::is_regular_file(candidate, ec)) return true;
  return false;
}

void Preprocessor::If(const std::vector<Token>& line, size_t from, const Token& where) {
  Conditional c;
  c.parentActive = Active();
  // Inside skipped text the condition is not evaluated, so an error in it goes unreported there.
  c.active = c.parentActive && Condition(line, from, where);
  c.taken = c.active;
  c.where = where.where;
  conditionals_.push_back(c);
}

void Preprocessor::Elif(const std::vector<Token>& line, const Token& where) {
  // At the depth recorded on entry this file has no #if open, so the directive cannot attach to
  // one in the including file. Else and EndIf make the same test.
  if (conditionals_.size() <= frames_.back().conditionalDepth)
    throw CompileError(where.where, "#elif without #if");
  Conditional& c = conditionals_.back();
  if (c.seenElse) throw CompileError(where.where, "#elif after #else");
  // Once a branch was taken, later ones stay off and their conditions are not evaluated.
  if (c.taken || !c.parentActive) {
    c.active = false;
    return;
  }
  c.active = Condition(line, 1, where);
  c.taken = c.active;
}

void Preprocessor::Else(const Token& where) {
  if (conditionals_.size() <= frames_.back().conditionalDepth)
    throw CompileError(where.where, "#else without #if");
  Conditional& c = conditionals_.back();
  if (c.seenElse) throw CompileError(where.where, "second #else");
  c.seenElse = true;
  // After "#if 0" and "#elif 1" taken is set, so the #else branch is skipped.
  c.active = c.parentActive && !c.taken;
  c.taken = true;
}

void Preprocessor::EndIf(const Token& where) {
  if (conditionals_.size() <= frames_.back().conditionalDepth)
    throw CompileError(where.where, "#endif without #if");
  conditionals_.pop_back();
}

// Appends the token, or its full replacement, to out. Names being replaced are held in expanding_
// and pass through unchanged, which stops cycles: with A defined as B and B as A, A expands to B,
// then to A, and remains A.
void Preprocessor::Expand(const Token& token, std::vector<Token>& out, int depth) {
  if (token.kind == TokenKind::Identifier) {
    if (functionMacros_.count(token.text)) {
      throw CompileError(
          token.where, "'" + token.text + "' is a macro with parameters, which scripts cannot use");
    }
    auto macro = macros_.find(token.text);
    if (macro != macros_.end() && !expanding_.count(token.text)) {
      if (depth > 64) throw CompileError(token.where, "macro expansion too deep");
      expanding_.insert(token.text);
      for (Token replacement : macro->second) {
        // Gives the replacement the position of the use, so errors point there and a file named
        // through a macro is looked for beside the file that uses it.
        replacement.where = token.where;
        replacement.firstOnLine = false;
        Expand(replacement, out, depth + 1);
      }
      // Released again, so the next use of the name in the text is expanded as well.
      expanding_.erase(token.text);
      return;
    }
  }
  out.push_back(token);
}

fs::path Preprocessor::FindFile(const std::string& name, const SourceLocation& where) {
  std::vector<fs::path> candidates;
  fs::path given(name);
  if (given.is_absolute()) {
    candidates.push_back(given);
  } else {
    // Relative names start from the directory of the file that holds the token, not from the
    // working directory.
    candidates.push_back(fs::path(where.file).parent_path() / given);
    for (const fs::path& dir : includeDirs_) candidates.push_back(dir / given);
  }
  for (const fs::path& candidate : candidates) {
    std::error_code ec;
    if (fs::is_regular_file(candidate, ec)) {
      // Recorded here so that a change to a bitmap or icon file also triggers a rebuild through
      // the depfile.
      dependencies_.push_back(candidate);
      return candidate;
    }
  }
  throw CompileError(where,
                     "cannot find file '" + name + "' beside the script or on the include path");
}

}  // namespace zt::rc
