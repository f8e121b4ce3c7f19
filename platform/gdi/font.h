// Logical fonts and their realisation through fontconfig and FreeType.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "gdi/objects.h"

namespace zt::gdi {

// One rendered character: 8-bit coverage, placed relative to the pen
// position on the baseline (top is the rows above the baseline).
struct Glyph {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  int advance = 0;
  std::vector<uint8_t> coverage;
};

// A logical font matched to a face at a pixel size. Glyphs of the 256
// ANSI characters are rendered when first drawn and kept.
class RealFont {
 public:
  virtual ~RealFont() = default;
  virtual const Glyph& GlyphFor(unsigned char ch) = 0;
  // The glyph's advance alone: for measuring, without rendering it.
  virtual int AdvanceOf(unsigned char ch) { return GlyphFor(ch).advance; }

  std::string family;
  std::string style;
  int ascent = 0;
  int descent = 0;
  int internalLeading = 0;
  int externalLeading = 0;
  int aveCharWidth = 0;
  int maxCharWidth = 0;
  int weight = FW_NORMAL;
  bool italic = false;
  bool underline = false;
  bool strikeOut = false;
  bool fixedPitch = false;
  int underlinePosition = 0;  // rows below the baseline
  int underlineThickness = 1;
  int strikeOutPosition = 0;  // rows above the baseline
  int Height() const { return ascent + descent; }
};

struct FontObject : Object {
  FontObject() : Object(Kind::Font) {}
  LOGFONT logFont{};
  std::shared_ptr<RealFont> real;  // made on first use
};

// The realised font of a logical font (never null: falls back to a
// built-in face list and, at worst, to an empty-glyph font).
RealFont& Realize(FontObject& font);

// The Unicode character of a Windows ANSI (code page 1252) byte.
char32_t AnsiToUnicode(unsigned char ch);

}  // namespace zt::gdi
