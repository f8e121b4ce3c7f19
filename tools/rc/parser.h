// The statement parser shared by the resource kinds (one source file per
// kind): token helpers, names, memory options and the output list.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "expr.h"
#include "preprocessor.h"
#include "resource_model.h"

namespace zt::rc {

// Control takes it by reference, so the declaration is enough here.
struct DialogSpec;

// Good for one script: Run moves the finished list out and leaves the gathered strings behind. The
// preprocessor is borrowed and has to be opened before Run.
class Parser {
 public:
  explicit Parser(Preprocessor& in) : in_(in) {}
  std::vector<Resource> Run();

 private:
  // Tokens.
  bool IsKeyword(const Token& t, const char* word) const;
  bool IsPunct(const Token& t, const char* text) const;
  bool AtBegin();
  bool AtEnd();
  void ExpectBegin(const char* what);
  void ExpectComma(const char* what);
  bool SkipComma();
  [[noreturn]] void Unexpected(const Token& t, const std::string& expected) const;
  std::string ExpectString(const char* what);

  // Values.
  int64_t Number(const char* what);
  uint16_t Word(const char* what);
  int16_t Coordinate(const char* what);
  uint32_t Style(uint32_t base, const char* what);

  // Statements.
  void Statement();
  ResName Name(const char* what);
  uint16_t MemoryOptions(uint16_t flags);
  void SkipOptionalArguments();
  void Add(ResName type, ResName name, uint16_t flags, std::vector<uint8_t> data,
           const SourceLocation& where);
  void Dialog(ResName name, const SourceLocation& where);
  void Control(DialogSpec& dialog);
  void Bitmap(ResName name, const SourceLocation& where);
  void IconOrCursor(ResName name, bool cursor, const SourceLocation& where);
  void StringTable();
  void VersionInfo(ResName name, const SourceLocation& where);
  void VersionBlock(ByteWriter& out);
  void VersionValue(ByteWriter& out);
  void UserData(ResName type, ResName name, const SourceLocation& where);
  std::vector<uint8_t> FileBytes(const Token& fileToken, std::string* pathOut = nullptr);
  void FinishStringTables();

  Preprocessor& in_;
  // Set at the start of Run; Number and Style depend on it.
  SymbolLookup lookup_;
  std::vector<Resource> out_;
  // Runs parallel to out_, index for index: whoever appends to one must append to the other.
  std::vector<SourceLocation> outWhere_;
  // The number for the next icon or cursor image, unique across the whole script.
  uint16_t nextImageId_ = 1;
  // Strings by id, each with the position of its definition for the duplicate message.
  std::map<uint16_t, std::pair<std::string, SourceLocation>> strings_;
  // Shared by all string tables, since one bundle can hold strings from several.
  uint16_t stringFlags_ = kDefaultMemoryFlags;
};

}  // namespace zt::rc
