// The preprocessor of the script language: #include, #define (names with
// a value), #undef, #if/#ifdef/#ifndef/#elif/#else/#endif with defined and
// __has_include, #pragma once and #error. Included headers (.h and the like) contribute only their
// directives, so one header of ids serves the programs and the script; an
// #include <...> they make that is not on the include path is passed over.
#pragma once

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "expr.h"
#include "lexer.h"

namespace zt::rc {

class Preprocessor : public TokenStream {
 public:
  explicit Preprocessor(std::vector<std::filesystem::path> includeDirs);

  // Starts reading the script at `path`.
  void Open(const std::filesystem::path& path);
  // Starts reading `source` as if it were the file `name` (for tests).
  void OpenText(const std::string& source, const std::string& name);

  const Token& Peek() override;
  Token Next() override;

  // The file named in the script (a bitmap, say): found beside the script
  // or along the include directories. Throws with `where` if missing.
  std::filesystem::path FindFile(const std::string& name, const SourceLocation& where);

  // Every file read so far, for the build's dependency list.
  const std::vector<std::filesystem::path>& Dependencies() const { return dependencies_; }

 private:
  struct Frame {
    std::vector<Token> tokens;
    size_t pos = 0;
    std::filesystem::path file;
    bool directivesOnly = false;
    size_t conditionalDepth = 0;
  };
  struct Conditional {
    bool active = false;        // this branch is being read
    bool taken = false;         // some branch of this #if was taken
    bool parentActive = false;  // the enclosing text is being read
    bool seenElse = false;
    SourceLocation where;
  };

  Token Produce();
  bool Active() const { return conditionals_.empty() || conditionals_.back().active; }
  void PushFile(const std::filesystem::path& path, const SourceLocation* from);
  void PushText(std::string source, const std::filesystem::path& name, bool directivesOnly);
  void PopFrame();
  std::vector<Token> DirectiveLine(Frame& frame);
  void Directive(std::vector<Token> line, const Token& hash);
  void Include(const std::vector<Token>& line);
  void Define(const std::vector<Token>& line);
  void If(const std::vector<Token>& line, size_t from, const Token& where);
  void Elif(const std::vector<Token>& line, const Token& where);
  void Else(const Token& where);
  void EndIf(const Token& where);
  bool Condition(const std::vector<Token>& line, size_t from, const Token& where);
  bool HasInclude(const std::vector<Token>& line, size_t& at);
  void Expand(const Token& token, std::vector<Token>& out, int depth);

  std::vector<std::filesystem::path> includeDirs_;
  std::vector<Frame> frames_;
  std::vector<Conditional> conditionals_;
  std::map<std::string, std::vector<Token>> macros_;
  std::set<std::string> functionMacros_;
  std::set<std::string> expanding_;
  std::set<std::filesystem::path> onceFiles_;
  std::vector<Token> pending_;  // expanded tokens not yet handed out, in reverse
  std::vector<std::filesystem::path> dependencies_;
  Token peeked_;
  bool hasPeeked_ = false;
  Token end_;
};

}  // namespace zt::rc
