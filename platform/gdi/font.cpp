// Logical fonts: matching through fontconfig, rendering through FreeType,
// the stock fonts and CreateFont.
#include "gdi/font.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H

#include <cctype>
#include <cmath>
#include <cstring>
#include <map>
#include <numbers>

#include "gdi/font_match.h"
#include "gdi/stock.h"

namespace zt::gdi {
namespace {

constexpr int kDefaultCharHeight = 12;  // lfHeight 0

// Started on the first call and kept for later ones. A failed start is kept too, as null, and Open
// then falls back to BlankFont.
FT_Library Library() {
  static FT_Library library = [] {
    FT_Library lib = nullptr;
    if (FT_Init_FreeType(&lib) != 0) lib = nullptr;
    return lib;
  }();
  return library;
}

// Rounds 26.6 fixed point to whole pixels, halves upwards: 96 (1.5 pixels) gives 128 >> 6 = 2,
// while 95 gives 1.
int Round26(FT_Pos v) {
  return static_cast<int>((v + 32) >> 6);
}

// Everything that decides how glyphs look; fonts equal in it share glyphs.
struct RenderKey {
  std::string file;
  int index = 0;
  // Em size in 1/64 pixel, as FT_Set_Char_Size takes it at 72 dpi, where a point equals a pixel.
  FT_F26Dot6 emX = 0, emY = 0;
  bool emboldenSynthetic = false;
  bool slantSynthetic = false;
  int escapement = 0;  // tenths of a degree
  auto operator<=>(const RenderKey&) const = default;
};

// Owns its FT_Face, already set to the right size. Loading a glyph overwrites the face's single
// glyph slot, so results are copied into glyphs_ and advances_ and each character is rendered at
// most once.
class FreeTypeFont : public RealFont {
 public:
  FreeTypeFont(FT_Face face, const RenderKey& key) : face_(face), key_(key) {
    // Whole turns need no matrix. The matrix is 16.16 fixed point and turns counter-clockwise: 900
    // makes it (0, -65536, 65536, 0), which sends a point on the baseline straight up.
    if (key.escapement % 3600 != 0) {
      double a = key.escapement / 10.0 * std::numbers::pi / 180.0;
      rotation_ = FT_Matrix{static_cast<FT_Fixed>(std::lround(std::cos(a) * 65536)),
                            static_cast<FT_Fixed>(std::lround(-std::sin(a) * 65536)),
                            static_cast<FT_Fixed>(std::lround(std::sin(a) * 65536)),
                            static_cast<FT_Fixed>(std::lround(std::cos(a) * 65536))};
      rotated_ = true;
    }
  }
  ~FreeTypeFont() override { FT_Done_Face(face_); }
  // A copy would make FT_Done_Face run twice on the same face.
  FreeTypeFont(const FreeTypeFont&) = delete;
  FreeTypeFont& operator=(const FreeTypeFont&) = delete;

  const Glyph& GlyphFor(unsigned char ch) override {
    if (!made_[ch]) {
      glyphs_[ch] = Render(ch);
      made_[ch] = true;
    }
    return glyphs_[ch];
  }

  // Loads the outline without rendering it and uses the same formula as Render, so measured and
  // drawn text agree. A character that fails to load is remembered with advance 0.
  int AdvanceOf(unsigned char ch) override {
    if (made_[ch]) return glyphs_[ch].advance;
    if (advances_[ch] < 0) {
      FT_UInt index = FT_Get_Char_Index(face_, AnsiToUnicode(ch));
      advances_[ch] = FT_Load_Glyph(face_, index, FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP) != 0
                          ? 0
                          : Round26(face_->glyph->metrics.horiAdvance) + boldExtra;
    }
    return advances_[ch];
  }

  // Set this before the first glyph is measured or rendered, because the kept advances already
  // include it.
  int boldExtra = 0;  // pixels a synthetic emboldening adds to each advance

 private:
  // On failure returns what is known so far: nothing when loading fails, the advance with no
  // coverage when rendering fails.
  Glyph Render(unsigned char ch) {
    Glyph g;
    FT_UInt index = FT_Get_Char_Index(face_, AnsiToUnicode(ch));
    if (FT_Load_Glyph(face_, index, FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP) != 0) return g;
    FT_GlyphSlot slot = face_->glyph;
    g.advance = Round26(slot->metrics.horiAdvance) + boldExtra;
    if (slot->format != FT_GLYPH_FORMAT_OUTLINE) return g;
    // Strength is in 1/64 pixel, hence the 64. Only the width grows; the 0 leaves the height
    // alone.
    if (key_.emboldenSynthetic) FT_Outline_EmboldenXY(&slot->outline, boldExtra * 64, 0);
    if (key_.slantSynthetic) {
      // Moves each point right by 0x3800/0x10000 = 0.21875 of its height, so one 16 rows up moves
      // 3.5 pixels. This must come before the rotation, since it leans along an untilted baseline.
      FT_Matrix shear{0x10000, 0x3800, 0, 0x10000};  // about 12 degrees
      FT_Outline_Transform(&slot->outline, &shear);
    }
    if (rotated_) FT_Outline_Transform(&slot->outline, &rotation_);
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return g;
    const FT_Bitmap& bm = slot->bitmap;
    g.left = slot->bitmap_left;
    g.top = slot->bitmap_top;
    g.width = static_cast<int>(bm.width);
    g.height = static_cast<int>(bm.rows);
    g.coverage.resize(static_cast<size_t>(g.width) * static_cast<size_t>(g.height));
    for (int y = 0; y < g.height; ++y) {
      // FreeType's rows may be padded to a pitch other than the width; coverage is packed, so rows
      // are copied one at a time.
      const unsigned char* row = bm.buffer + static_cast<ptrdiff_t>(y) * bm.pitch;
      std::memcpy(&g.coverage[static_cast<size_t>(y * g.width)], row, static_cast<size_t>(g.width));
    }
    return g;
  }

  FT_Face face_;
  RenderKey key_;
  FT_Matrix rotation_{};
  bool rotated_ = false;
  std::array<Glyph, 256> glyphs_;
  // Tells a glyph already rendered as blank, such as a space, from one not rendered yet.
  std::array<bool, 256> made_{};
  std::array<int, 256> advances_ = MakeUnmeasured();  // -1: not measured yet

  // A plain initializer of -1 would set only the first entry and leave the others at 0, which
  // reads as a measured advance.
  static std::array<int, 256> MakeUnmeasured() {
    std::array<int, 256> a;
    a.fill(-1);
    return a;
  }
};

// A font with no face at all: every character is blank but measured, so
// text layout still works when no font file can be opened.
class BlankFont : public RealFont {
 public:
  // Splits the height 4:1 around the baseline and makes each character half as wide: 16 gives
  // ascent 12, descent 4 and width 8. The width is at least 1.
  explicit BlankFont(int height) {
    ascent = height * 4 / 5;
    descent = height - ascent;
    aveCharWidth = maxCharWidth = height / 2 > 0 ? height / 2 : 1;
    blank_.advance = aveCharWidth;
  }
  const Glyph& GlyphFor(unsigned char) override { return blank_; }

 private:
  Glyph blank_;
};

// Descent is positive downwards here, whereas FreeType's descender is normally negative.
struct Vertical {
  double ascent, descent;  // font units
  double lineGap;
};

Vertical VerticalMetrics(FT_Face face) {
  auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
  auto* hhea = static_cast<TT_HoriHeader*>(FT_Get_Sfnt_Table(face, FT_SFNT_HHEA));
  // FreeType gives version 0xFFFF when a font has no OS/2 table. Without usable Windows metrics
  // the face's general ones are used.
  if (os2 && os2->version != 0xFFFF && os2->usWinAscent + os2->usWinDescent > 0) {
    double gap = 0;
    if (hhea) {
      double hheaHeight = hhea->Ascender - hhea->Descender;
      // The line gap shrinks by whatever the Windows cell already adds to the hhea height. With
      // Windows 1900 + 500, hhea 1800 and -500, and a gap of 200, 100 remains; a negative result
      // becomes 0.
      gap = hhea->Line_Gap - ((os2->usWinAscent + os2->usWinDescent) - hheaHeight);
    }
    return {double(os2->usWinAscent), double(os2->usWinDescent), gap > 0 ? gap : 0};
  }
  double gap = face->height - (face->ascender - face->descender);
  return {double(face->ascender), double(-face->descender), gap > 0 ? gap : 0};
}

// Needs font.ascent set beforehand, for the strike-out fallback. Font positions below the baseline
// are negative, so the underline is negated into rows downwards and kept at 1 or more.
void SetStyleMetrics(FreeTypeFont& font, FT_Face face, double scale) {
  auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
  font.underlinePosition =
      std::max(1, static_cast<int>(std::lround(-face->underline_position * scale)));
  font.underlineThickness =
      std::max(1, static_cast<int>(std::lround(face->underline_thickness * scale)));
  if (os2 && os2->version != 0xFFFF && os2->yStrikeoutPosition > 0) {
    font.strikeOutPosition = static_cast<int>(std::lround(os2->yStrikeoutPosition * scale));
  } else {
    font.strikeOutPosition = font.ascent / 3;
  }
}

int AverageWidth(FreeTypeFont& font, FT_Face face, double scaleX) {
  auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
  if (os2 && os2->version != 0xFFFF && os2->xAvgCharWidth > 0) {
    // boldExtra is added here because the table knows only the unemboldened face; the fallback
    // below gets it through AdvanceOf.
    return std::max(1, static_cast<int>(std::lround(os2->xAvgCharWidth * scaleX))) + font.boldExtra;
  }
  int sum = 0;
  for (unsigned char c = 'a'; c <= 'z'; ++c) sum += font.AdvanceOf(c);
  return std::max(1, sum / 26);
}

// Matches a face, turns the requested height and width into em sizes, then fills in the metrics.
// The order matters: the size and boldExtra must be set before AverageWidth measures anything.
std::shared_ptr<RealFont> Open(const LOGFONT& lf) {
  FaceMatch match = MatchFace(lf);
  FT_Face face = nullptr;
  if (!Library() || match.file.empty() ||
      FT_New_Face(Library(), match.file.c_str(), match.index, &face) != 0) {
    return std::make_shared<BlankFont>(lf.lfHeight ? std::abs(lf.lfHeight) : 16);
  }
  double upem = face->units_per_EM ? face->units_per_EM : 2048;
  Vertical v = VerticalMetrics(face);
  double emY;
  // A negative height is the em height itself; a positive one is the whole cell, ascent plus
  // descent. For 16 with 2048 units per em, ascent 1854 and descent 434, the em is 16 * 2048 /
  // 2288, about 14.3 pixels.
  if (lf.lfHeight < 0) {
    emY = -lf.lfHeight;
  } else if (lf.lfHeight > 0) {
    emY = lf.lfHeight * upem / (v.ascent + v.descent);
  } else {
    emY = kDefaultCharHeight;
  }
  double emX = emY;
  // lfWidth asks for an average character width, so only the horizontal em is stretched: 8 with an
  // average of 1024 out of 2048 units gives 16.
  if (lf.lfWidth > 0) {
    auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    double avg = (os2 && os2->xAvgCharWidth > 0) ? os2->xAvgCharWidth : upem / 2;
    emX = lf.lfWidth * upem / avg;
  }
  RenderKey key{match.file,
                match.index,
                static_cast<FT_F26Dot6>(std::lround(emX * 64)),
                static_cast<FT_F26Dot6>(std::lround(emY * 64)),
                lf.lfWeight >= FW_SEMIBOLD && match.weight < FW_SEMIBOLD,
                lf.lfItalic && !match.italic,
                lf.lfEscapement};
  FT_Set_Char_Size(face, key.emX, key.emY, 72, 72);
  // From here the font owns the face and closes it; the raw pointer is still used below while the
  // font is alive.
  auto font = std::make_shared<FreeTypeFont>(face, key);
  double scale = emY / upem;
  font->family = match.family;
  font->style = match.style;
  font->ascent = static_cast<int>(std::lround(v.ascent * scale));
  // Taken as the remainder so that rounding cannot change the requested cell height: 16 with a
  // rounded ascent of 13 leaves 3.
  font->descent = lf.lfHeight > 0 ? lf.lfHeight - font->ascent
                                  : static_cast<int>(std::lround(v.descent * scale));
  font->internalLeading = std::max(0, font->Height() - static_cast<int>(std::lround(emY)));
  font->externalLeading = static_cast<int>(std::lround(v.lineGap * scale));
  // One pixel per 24 pixels of em, at least one: an em of 13 gives 1, one of 48 gives 2.
  font->boldExtra = key.emboldenSynthetic ? std::max(1, static_cast<int>(emY / 24)) : 0;
  font->weight = lf.lfWeight ? lf.lfWeight : FW_NORMAL;
  font->italic = lf.lfItalic != 0;
  font->underline = lf.lfUnderline != 0;
  font->strikeOut = lf.lfStrikeOut != 0;
  font->fixedPitch = match.fixedPitch;
  SetStyleMetrics(*font, face, scale);
  // Underline and strike-out stay inside the character cell.
  font->underlineThickness = std::min(font->underlineThickness, std::max(1, font->descent));
  // Relies on the thickness limited just above: with descent 3 and thickness 1 the position is at
  // most 2.
  font->underlinePosition =
      std::min(font->underlinePosition, std::max(0, font->descent - font->underlineThickness));
  font->aveCharWidth = AverageWidth(*font, face, emX / upem);
  // The face's own widest advance: measuring every glyph would render all
  // of them before the first text is drawn.
  font->maxCharWidth = std::max(
      font->aveCharWidth,
      static_cast<int>(std::lround(face->max_advance_width * emX / upem)) + font->boldExtra);
  return font;
}

}  // namespace

RealFont& Realize(FontObject& font) {
  if (font.real) return *font.real;
  // Logical fonts asking for the same thing share one realisation.
  static std::map<std::string, std::shared_ptr<RealFont>> realised;
  LOGFONT key = font.logFont;
  // Open does not use these fields, so requests differing only in them share an entry.
  key.lfCharSet = key.lfOutPrecision = key.lfClipPrecision = key.lfQuality = 0;
  bool ended = false;  // bytes after the name's end do not count
  for (char& c : key.lfFaceName) {
    ended = ended || c == '\0';
    // Lower case and zeros after the end make equal names equal byte for byte, as the whole struct
    // becomes the map key.
    c = ended ? '\0' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  std::string bytes(reinterpret_cast<const char*>(&key), sizeof key);
  auto it = realised.find(bytes);
  if (it == realised.end()) {
    // Drops the first entry in key order, not the oldest. Font objects already realised hold their
    // own shared_ptr, so their fonts stay alive.
    if (realised.size() >= 64) realised.erase(realised.begin());
    it = realised.emplace(bytes, Open(font.logFont)).first;
  }
  font.real = it->second;
  return *font.real;
}

char32_t AnsiToUnicode(unsigned char ch) {
  static constexpr char16_t kHigh[32] = {
      0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
      0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
      0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
  // Only 0x80 to 0x9F differ from Latin-1: 0x80 becomes 0x20AC, while 0xE9 stays 0xE9.
  if (ch >= 0x80 && ch < 0xA0) return kHigh[ch - 0x80];
  return ch;
}

// Fills in only the logical font; the face is matched when Realize first needs it. The heights are
// positive, so they are cell heights. An index that is no font gives null.
std::unique_ptr<Object> MakeStockFont(int index) {
  LOGFONT lf{};
  switch (index) {
    case SYSTEM_FONT:
    case DEVICE_DEFAULT_FONT:
      lf.lfHeight = 16;
      std::strcpy(lf.lfFaceName, "System");
      break;
    case ANSI_VAR_FONT:
      lf.lfHeight = 13;
      std::strcpy(lf.lfFaceName, "MS Sans Serif");
      break;
    case OEM_FIXED_FONT:
    case ANSI_FIXED_FONT:
    case SYSTEM_FIXED_FONT:
      lf.lfHeight = index == ANSI_FIXED_FONT ? 13 : 16;
      lf.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
      std::strcpy(lf.lfFaceName, "Courier");
      break;
    default: return nullptr;
  }
  lf.lfWeight = FW_NORMAL;
  auto font = std::make_unique<FontObject>();
  font->logFont = lf;
  return font;
}

}  // namespace zt::gdi

using namespace zt::gdi;

HFONT CreateFontIndirect(const LOGFONT* logFont) {
  if (!logFont) return nullptr;
  auto font = std::make_unique<FontObject>();
  font->logFont = *logFont;
  // A caller's name may fill the whole array, and the matching code reads it as a terminated
  // string.
  font->logFont.lfFaceName[LF_FACESIZE - 1] = '\0';
  return Make<HFONT>(Register(std::move(font)));
}

HFONT CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic,
                 BYTE underline, BYTE strikeOut, BYTE charSet, BYTE outPrecision,
                 BYTE clipPrecision, BYTE quality, BYTE pitchAndFamily, LPCSTR faceName) {
  // The values are given by position and must follow the order of LOGFONT's members. The name
  // starts zeroed, so copying at most LF_FACESIZE - 1 characters leaves it terminated; a null name
  // stays empty and the pitch and family choose the face.
  LOGFONT lf{height,    width,   escapement,   orientation,   weight,  italic,         underline,
             strikeOut, charSet, outPrecision, clipPrecision, quality, pitchAndFamily, {}};
  if (faceName) std::strncpy(lf.lfFaceName, faceName, LF_FACESIZE - 1);
  return CreateFontIndirect(&lf);
}
