/*
 * Turns the token stream of a resource script into a list of resources. Run reads statements until
 * the input ends; Statement looks at the name and the type word and hands over to the routine for
 * that type, which reads the rest and stores the bytes through Add. Strings take another path:
 * StringTable gathers them in strings_, and FinishStringTables packs them after the last
 * statement, since tables in different places can fill the same bundle. The input offers one token
 * of lookahead, so routines peek before they consume. Errors leave as CompileError and end the
 * parse.
 */
#include "parser.h"

#include <strings.h>

#include <fstream>
#include <sstream>

#include "builtin_symbols.h"
#include "image_files.h"
#include "script_parser.h"

namespace zt::rc {

namespace {

// A name as the compiled resources store it: text up to a NUL, where a
// first byte 0xFF would mark a number instead.
ResName StorableName(const Token& t, const std::string& text) {
  // An empty text gets through here, because text[0] is then the terminating NUL, so Name turns
  // away empty quoted names itself.
  if (text.find('\0') != std::string::npos || static_cast<unsigned char>(text[0]) == 0xFF)
    throw CompileError(t.where, "a resource name cannot hold a NUL byte or begin with byte 0xFF");
  return ResName::Text(text);
}

}  // namespace

// ---- tokens ----

bool Parser::IsKeyword(const Token& t, const char* word) const {
  // Keywords match in either case, but only as bare identifiers: a quoted "END" remains a string.
  return t.kind == TokenKind::Identifier && strcasecmp(t.text.c_str(), word) == 0;
}

bool Parser::IsPunct(const Token& t, const char* text) const {
  return t.kind == TokenKind::Punct && t.text == text;
}

// The word and the brace are interchangeable, and no record is kept of which one opened a block,
// so BEGIN may be closed by "}".
bool Parser::AtBegin() {
  return IsKeyword(in_.Peek(), "BEGIN") || IsPunct(in_.Peek(), "{");
}
bool Parser::AtEnd() {
  return IsKeyword(in_.Peek(), "END") || IsPunct(in_.Peek(), "}");
}

void Parser::ExpectBegin(const char* what) {
  if (!AtBegin()) Unexpected(in_.Peek(), std::string("BEGIN to open ") + what);
  in_.Next();
}

void Parser::ExpectComma(const char* what) {
  if (!IsPunct(in_.Peek(), ",")) Unexpected(in_.Peek(), std::string("',' before ") + what);
  in_.Next();
}

bool Parser::SkipComma() {
  if (!IsPunct(in_.Peek(), ",")) return false;
  in_.Next();
  return true;
}

void Parser::Unexpected(const Token& t, const std::string& expected) const {
  std::string found = t.kind == TokenKind::End      ? "end of file"
                      : t.kind == TokenKind::String ? "\"" + t.text + "\""
                                                    : "'" + t.text + "'";
  throw CompileError(t.where, "expected " + expected + ", found " + found);
}

std::string Parser::ExpectString(const char* what) {
  if (in_.Peek().kind != TokenKind::String) Unexpected(in_.Peek(), what);
  return in_.Next().text;
}

// ---- values ----

int64_t Parser::Number(const char* what) {
  // END is an identifier and could pass for a symbol in an expression. Testing AtEnd first gives
  // an error that names the missing value instead of consuming the block's end.
  if (!StartsExpression(in_.Peek()) || (in_.Peek().kind == TokenKind::Identifier && AtEnd())) {
    Unexpected(in_.Peek(), what);
  }
  return EvaluateExpression(in_, lookup_);
}

// Keeps the low 16 bits of the value, so -1 becomes 65535.
uint16_t Parser::Word(const char* what) {
  return static_cast<uint16_t>(Number(what));
}
int16_t Parser::Coordinate(const char* what) {
  return static_cast<int16_t>(Number(what));
}

uint32_t Parser::Style(uint32_t base, const char* what) {
  if (!StartsExpression(in_.Peek())) Unexpected(in_.Peek(), what);
  return EvaluateStyle(in_, base, lookup_);
}

// ---- statements ----

std::vector<Resource> Parser::Run() {
  // Resolves names that are still identifiers after preprocessing. An unknown name gives nullopt,
  // which leaves the decision to the expression evaluator.
  lookup_ = [](const Token& t) -> std::optional<int64_t> {
    const auto& symbols = BuiltinSymbols();
    auto it = symbols.find(t.text);
    if (it == symbols.end()) return std::nullopt;
    return static_cast<int64_t>(it->second);
  };
  while (in_.Peek().kind != TokenKind::End) Statement();
  // Has to follow the last statement, when the set of strings and their flags are final.
  FinishStringTables();
  return std::move(out_);
}

void Parser::Statement() {
  const Token& first = in_.Peek();
  // Copied before anything is consumed: first refers to the preprocessor's lookahead token, which
  // Next moves from.
  SourceLocation where = first.where;
  if (IsKeyword(first, "STRINGTABLE")) {
    in_.Next();
    return StringTable();
  }
  if (IsKeyword(first, "LANGUAGE") || IsKeyword(first, "VERSION") ||
      IsKeyword(first, "CHARACTERISTICS")) {
    in_.Next();
    return SkipOptionalArguments();
  }
  // STRINGTABLE and the three words above are tested before this call, since Name would accept
  // each of them as a resource name.
  ResName name = Name("a resource name or STRINGTABLE");
  const Token kind = in_.Next();
  if (IsKeyword(kind, "DIALOG")) return Dialog(name, where);
  if (IsKeyword(kind, "BITMAP")) return Bitmap(name, where);
  if (IsKeyword(kind, "ICON")) return IconOrCursor(name, false, where);
  if (IsKeyword(kind, "CURSOR")) return IconOrCursor(name, true, where);
  if (IsKeyword(kind, "VERSIONINFO")) return VersionInfo(name, where);
  if (IsKeyword(kind, "RCDATA")) return UserData(ResName::Number(10), name, where);
  if (IsKeyword(kind, "DIALOGEX") || IsKeyword(kind, "MENU") || IsKeyword(kind, "MENUEX") ||
      IsKeyword(kind, "ACCELERATORS") || IsKeyword(kind, "FONT") ||
      IsKeyword(kind, "MESSAGETABLE")) {
    throw CompileError(kind.where, kind.text + " resources are not supported");
  }
  // An identifier that matched none of the words above names a type of the script's own, and a
  // number in its place is used directly as the type.
  if (kind.kind == TokenKind::Identifier)
    return UserData(StorableName(kind, kind.text), name, where);
  if (kind.kind == TokenKind::Number)
    return UserData(ResName::Number(static_cast<uint16_t>(kind.value)), name, where);
  Unexpected(kind, "a resource type after " + name.Describe());
}

// Takes an identifier or a quoted string as a text name; anything else has to be an expression,
// whose low 16 bits become a numeric name.
ResName Parser::Name(const char* what) {
  const Token& t = in_.Peek();
  if (t.kind == TokenKind::Identifier) {
    const Token name = in_.Next();
    return StorableName(name, name.text);
  }
  if (t.kind == TokenKind::String) {
    const Token name = in_.Next();
    if (name.text.empty()) throw CompileError(name.where, "a resource name cannot be empty");
    return StorableName(name, name.text);
  }
  return ResName::Number(Word(what));
}

// Applies option words in the order written, starting from the caller's defaults, so a later word
// overrides an earlier one: FIXED DISCARDABLE ends up moveable and discardable. SHARED and
// NONSHARED are consumed without effect. The first other token stays unread for the caller.
uint16_t Parser::MemoryOptions(uint16_t flags) {
  for (;;) {
    const Token& t = in_.Peek();
    if (IsKeyword(t, "PRELOAD")) flags |= kPreload;
    else if (IsKeyword(t, "LOADONCALL")) flags &= static_cast<uint16_t>(~kPreload);
    else if (IsKeyword(t, "MOVEABLE")) flags |= kMoveable;
    else if (IsKeyword(t, "FIXED")) flags &= static_cast<uint16_t>(~(kMoveable | kDiscardable));
    else if (IsKeyword(t, "PURE")) flags |= kPure;
    else if (IsKeyword(t, "IMPURE")) flags &= static_cast<uint16_t>(~kPure);
    else if (IsKeyword(t, "DISCARDABLE")) flags |= kDiscardable | kMoveable;
    else if (IsKeyword(t, "SHARED") || IsKeyword(t, "NONSHARED")) {
    } else return flags;
    in_.Next();
  }
}

// LANGUAGE, VERSION and CHARACTERISTICS carry nothing a 16-bit resource
// can hold: their values are read and dropped.
void Parser::SkipOptionalArguments() {
  Number("a value");
  while (SkipComma()) Number("a value");
}

void Parser::Add(ResName type, ResName name, uint16_t flags, std::vector<uint8_t> data,
                 const SourceLocation& where) {
  // Type and name together identify a resource, so an icon and a bitmap may share a name. The
  // index found in out_ also finds the earlier definition's position in outWhere_.
  for (size_t i = 0; i < out_.size(); ++i) {
    if (out_[i].type == type && out_[i].name == name) {
      throw CompileError(where, "resource " + name.Describe() + " of type " + type.Describe() +
                                    " is already defined at line " +
                                    std::to_string(outWhere_[i].line));
    }
  }
  out_.push_back({std::move(type), std::move(name), flags, std::move(data)});
  outWhere_.push_back(where);
}

std::vector<uint8_t> Parser::FileBytes(const Token& fileToken, std::string* pathOut) {
  if (fileToken.kind != TokenKind::String && fileToken.kind != TokenKind::Identifier) {
    Unexpected(fileToken, "a file name");
  }
  // The search starts from the file in which the name was written, and FindFile adds the file it
  // finds to the dependencies.
  std::filesystem::path path = in_.FindFile(fileToken.text, fileToken.where);
  std::ifstream file(path, std::ios::binary);
  if (!file) throw CompileError(fileToken.where, "cannot read '" + path.string() + "'");
  std::ostringstream text;
  text << file.rdbuf();
  std::string s = text.str();
  if (pathOut) *pathOut = path.string();
  return std::vector<uint8_t>(s.begin(), s.end());
}

void Parser::Bitmap(ResName name, const SourceLocation& where) {
  uint16_t flags = MemoryOptions(kMoveable | kPure);
  Token file = in_.Next();
  std::vector<uint8_t> bytes = FileBytes(file);
  Add(ResName::Number(2), std::move(name), flags, BitmapFromFile(bytes, file.where), where);
}

// One icon or cursor file becomes several resources: each image under a number of its own (type 3
// for icons, 1 for cursors), then a directory (type 14 or 12) under the name the script gave.
void Parser::IconOrCursor(ResName name, bool cursor, const SourceLocation& where) {
  uint16_t flags = MemoryOptions(kMoveable | kDiscardable);
  Token file = in_.Next();
  std::vector<uint8_t> bytes = FileBytes(file);
  IconGroup group = cursor ? CursorsFromFile(bytes, nextImageId_, file.where)
                           : IconsFromFile(bytes, nextImageId_, file.where);
  for (auto& image : group.images) {
    Add(ResName::Number(cursor ? 1 : 3), ResName::Number(image.first), kMoveable | kDiscardable,
        std::move(image.second), where);
  }
  // Icons and cursors draw on the same counter. If the first file holds three images, the next
  // file starts at 4.
  nextImageId_ = static_cast<uint16_t>(nextImageId_ + group.images.size());
  Add(ResName::Number(cursor ? 12 : 14), std::move(name), flags | kPure, std::move(group.directory),
      where);
}

void Parser::StringTable() {
  // Starts from the flags the previous table left, and the final value applies to the bundles of
  // all the tables.
  stringFlags_ = MemoryOptions(stringFlags_);
  while (IsKeyword(in_.Peek(), "LANGUAGE") || IsKeyword(in_.Peek(), "VERSION") ||
         IsKeyword(in_.Peek(), "CHARACTERISTICS")) {
    in_.Next();
    SkipOptionalArguments();
  }
  ExpectBegin("the string table");
  while (!AtEnd()) {
    // Taken before the id is consumed, so errors about this string point at the start of its
    // entry.
    SourceLocation at = in_.Peek().where;
    uint16_t id = Word("a string id or END");
    SkipComma();
    std::string text = ExpectString("the string's text");
    // The length is stored in a single byte, which cannot express more than 255.
    if (text.size() > 255)
      throw CompileError(at, "string " + std::to_string(id) + " is longer than 255 characters");
    // An existing entry is left as it was by emplace, so on a duplicate the iterator leads to the
    // position of the first definition.
    auto [it, added] = strings_.emplace(id, std::make_pair(text, at));
    if (!added) {
      throw CompileError(at, "string " + std::to_string(id) + " is already defined at line " +
                                 std::to_string(it->second.second.line));
    }
  }
  in_.Next();
}

// Strings go out in bundles of sixteen: bundle n holds ids 16(n-1) to
// 16n-1, each as a length byte and its characters.
void Parser::FinishStringTables() {
  std::map<uint16_t, std::vector<const std::string*>> bundles;
  for (const auto& [id, entry] : strings_) {
    // Id 35 goes to bundle (35 >> 4) + 1 = 3, slot 35 & 15 = 3. The highest id, 65535, gives
    // bundle 4096.
    auto& bundle = bundles[static_cast<uint16_t>((id >> 4) + 1)];
    bundle.resize(16, nullptr);
    // The pointer refers into strings_, which must not change until the bundles are written.
    bundle[id & 15] = &entry.first;
  }
  for (const auto& [bundleId, strings] : bundles) {
    ByteWriter data;
    for (const std::string* s : strings) {
      // A slot without a string still takes its zero length byte, because a reader finds a string
      // by counting past the slots before it.
      data.U8(s ? static_cast<uint32_t>(s->size()) : 0);
      if (s) data.Bytes(std::vector<uint8_t>(s->begin(), s->end()));
    }
    out_.push_back(
        {ResName::Number(6), ResName::Number(bundleId), stringFlags_, std::move(data.Data())});
    // Bundles come from no single line; the blank position keeps outWhere_ in step with out_.
    outWhere_.push_back({});
  }
}

// RCDATA and resources of a type of the script's own: a file, or a list of
// numbers (a WORD each, a DWORD with an L suffix) and strings (their bytes).
void Parser::UserData(ResName type, ResName name, const SourceLocation& where) {
  uint16_t flags = MemoryOptions(kMoveable | kPure);
  // Without BEGIN or "{" the next token has to name the file that holds the data.
  if (!AtBegin()) {
    Token file = in_.Next();
    Add(std::move(type), std::move(name), flags, FileBytes(file), where);
    return;
  }
  in_.Next();
  // Items are packed one after another, with no terminator added to a string: "AB", 1, 2L takes 2
  // + 2 + 4 = 8 bytes.
  ByteWriter data;
  while (!AtEnd()) {
    if (in_.Peek().kind == TokenKind::String) {
      std::string s = in_.Next().text;
      data.Bytes(std::vector<uint8_t>(s.begin(), s.end()));
    } else {
      // Has to be read before Number consumes the token that carries the suffix.
      bool isLong = in_.Peek().isLong;
      int64_t value = Number("a number, a string or END");
      if (isLong) data.U32(static_cast<uint32_t>(value));
      else data.U16(static_cast<uint32_t>(value));
    }
    SkipComma();
  }
  in_.Next();
  Add(std::move(type), std::move(name), flags, std::move(data.Data()), where);
}

// ---- entry points ----

CompileResult CompileScript(const std::filesystem::path& script,
                            const std::vector<std::filesystem::path>& includeDirs) {
  // The parser keeps a reference to the preprocessor, so the preprocessor must outlive it.
  Preprocessor in(includeDirs);
  in.Open(script);
  Parser parser(in);
  CompileResult result;
  result.resources = parser.Run();
  // Files are opened while the parser pulls tokens, so the list is complete only after Run.
  result.dependencies = in.Dependencies();
  return result;
}

CompileResult CompileScriptText(const std::string& text, const std::string& name,
                                const std::vector<std::filesystem::path>& includeDirs) {
  Preprocessor in(includeDirs);
  // The text itself is not listed as a dependency, though files it includes are. The directory
  // part of name is where quoted includes are looked for first.
  in.OpenText(text, name);
  Parser parser(in);
  CompileResult result;
  result.resources = parser.Run();
  result.dependencies = in.Dependencies();
  return result;
}

}  // namespace zt::rc
