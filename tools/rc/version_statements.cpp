// VERSIONINFO, written as 16-bit version blocks. Every block is
//   WORD length of the whole block with its children,
//   WORD length of the value in bytes,
//   the key (NUL-terminated), zero bytes to a multiple of four,
//   the value, zero bytes to a multiple of four, the child blocks.
// The root block "VS_VERSION_INFO" has the 52-byte fixed file information
// as its value; BLOCK statements become children, VALUE statements leaf
// blocks whose value is the text with its NUL, or a WORD per number (a
// DWORD for a number written with L).
#include "parser.h"

namespace zt::rc {
namespace {

constexpr uint32_t kFixedSignature = 0xFEEF04BD;
constexpr uint32_t kFixedStructVersion = 0x00010000;

struct FixedInfo {
  uint32_t fileMS = 0, fileLS = 0, productMS = 0, productLS = 0;
  uint32_t flagsMask = 0, flags = 0, os = 0, type = 0, subtype = 0;
};

// Starts a block; returns the offset of its length word.
size_t OpenBlock(ByteWriter& out, const std::string& key) {
  out.Align4();
  size_t start = out.Size();
  out.U16(0);
  out.U16(0);
  out.Str(key);
  out.Align4();
  return start;
}

void CloseBlock(ByteWriter& out, size_t start, const SourceLocation& where) {
  size_t length = out.Size() - start;
  if (length > 0xFFFF) throw CompileError(where, "version block is larger than 64 KB");
  out.PatchU16(start, static_cast<uint32_t>(length));
}

}  // namespace

void Parser::VersionInfo(ResName name, const SourceLocation& where) {
  FixedInfo fixed;
  auto versionPair = [this](uint32_t& ms, uint32_t& ls) {
    uint32_t parts[4] = {0, 0, 0, 0};
    parts[0] = Word("a version number");
    for (int i = 1; i < 4 && SkipComma(); ++i) parts[i] = Word("a version number");
    ms = (parts[0] << 16) | parts[1];
    ls = (parts[2] << 16) | parts[3];
  };
  uint16_t flags = MemoryOptions(kDefaultMemoryFlags);
  while (!AtBegin()) {
    Token t = in_.Next();
    if (IsKeyword(t, "FILEVERSION")) versionPair(fixed.fileMS, fixed.fileLS);
    else if (IsKeyword(t, "PRODUCTVERSION")) versionPair(fixed.productMS, fixed.productLS);
    else if (IsKeyword(t, "FILEFLAGSMASK"))
      fixed.flagsMask = static_cast<uint32_t>(Number("a flags mask"));
    else if (IsKeyword(t, "FILEFLAGS")) fixed.flags = static_cast<uint32_t>(Number("file flags"));
    else if (IsKeyword(t, "FILEOS"))
      fixed.os = static_cast<uint32_t>(Number("an operating system"));
    else if (IsKeyword(t, "FILETYPE")) fixed.type = static_cast<uint32_t>(Number("a file type"));
    else if (IsKeyword(t, "FILESUBTYPE"))
      fixed.subtype = static_cast<uint32_t>(Number("a file subtype"));
    else
      Unexpected(t,
                 "FILEVERSION, PRODUCTVERSION, FILEFLAGSMASK, FILEFLAGS, FILEOS, FILETYPE, "
                 "FILESUBTYPE or BEGIN");
  }
  in_.Next();

  ByteWriter out;
  size_t root = OpenBlock(out, "VS_VERSION_INFO");
  out.PatchU16(root + 2, 52);
  for (uint32_t v : {kFixedSignature, kFixedStructVersion, fixed.fileMS, fixed.fileLS,
                     fixed.productMS, fixed.productLS, fixed.flagsMask, fixed.flags, fixed.os,
                     fixed.type, fixed.subtype, 0u, 0u}) {
    out.U32(v);
  }
  while (!AtEnd()) VersionBlock(out);
  in_.Next();
  CloseBlock(out, root, where);
  Add(ResName::Number(16), std::move(name), flags, std::move(out.Data()), where);
}

void Parser::VersionBlock(ByteWriter& out) {
  Token t = in_.Next();
  if (IsKeyword(t, "VALUE")) return VersionValue(out);
  if (!IsKeyword(t, "BLOCK")) Unexpected(t, "BLOCK, VALUE or END");
  std::string key = ExpectString("the block's name");
  size_t start = OpenBlock(out, key);
  ExpectBegin("the block");
  while (!AtEnd()) VersionBlock(out);
  in_.Next();
  CloseBlock(out, start, t.where);
}

void Parser::VersionValue(ByteWriter& out) {
  SourceLocation where = in_.Peek().where;
  std::string key = ExpectString("the value's name");
  size_t start = OpenBlock(out, key);
  size_t valueStart = out.Size();
  while (SkipComma()) {
    if (in_.Peek().kind == TokenKind::String) {
      out.Str(in_.Next().text);
    } else {
      bool isLong = in_.Peek().isLong;
      int64_t value = Number("a text or a number");
      if (isLong) out.U32(static_cast<uint32_t>(value));
      else out.U16(static_cast<uint32_t>(value));
    }
  }
  out.PatchU16(start + 2, static_cast<uint32_t>(out.Size() - valueStart));
  CloseBlock(out, start, where);
}

}  // namespace zt::rc
