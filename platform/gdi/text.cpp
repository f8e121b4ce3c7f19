// Text output, measuring, text metrics and font enumeration.
#include <cmath>
#include <cstring>
#include <strings.h>

#include "gdi/font_match.h"
#include "gdi/paint.h"
#include "gdi/text_render.h"

using namespace zt::gdi;

namespace {

// Tenths of a degree. With no font selected the answer is 0, so the fallback font is drawn level.
int Escapement(DeviceContext& dc) {
  auto* font = static_cast<FontObject*>(dc.state.font.get());
  return font ? font->logFont.lfEscapement : 0;
}

// Shared by GetTextMetrics and EnumFontFamilies, so a font reports the same numbers through both.
// The character range is fixed at 32 to 255 and is not read from the font.
TEXTMETRIC MetricsOf(RealFont& font) {
  TEXTMETRIC tm{};
  tm.tmHeight = font.Height();
  tm.tmAscent = font.ascent;
  tm.tmDescent = font.descent;
  tm.tmInternalLeading = font.internalLeading;
  tm.tmExternalLeading = font.externalLeading;
  tm.tmAveCharWidth = font.aveCharWidth;
  tm.tmMaxCharWidth = font.maxCharWidth;
  tm.tmWeight = font.weight;
  tm.tmItalic = font.italic;
  tm.tmUnderlined = font.underline;
  tm.tmStruckOut = font.strikeOut;
  tm.tmFirstChar = 32;
  tm.tmLastChar = 255;
  tm.tmDefaultChar = '?';
  tm.tmBreakChar = ' ';
  // Bit 0 set means a variable pitch font in this field.
  tm.tmPitchAndFamily =
      static_cast<BYTE>((font.fixedPitch ? 0 : TMPF_FIXED_PITCH) | TMPF_VECTOR | TMPF_TRUETYPE);
  tm.tmCharSet = ANSI_CHARSET;
  tm.tmDigitizedAspectX = tm.tmDigitizedAspectY = Screen().dpi;
  return tm;
}

// Draws with the DC's alignment from the reference point (device
// coordinates); returns the run's width.
int AlignedRun(DeviceContext& dc, int x, int y, const char* text, int length,
               const RunStyle& style) {
  // The width must add up the same advances RenderRun will use, or centred and right-aligned text
  // would drift from its reference point.
  RealFont& font = CurrentFont(dc);
  int width = 0;
  for (int i = 0; i < length; ++i) {
    width += style.advances ? style.advances[i]
                            : font.GlyphFor(static_cast<unsigned char>(text[i])).advance;
  }
  UINT align = dc.state.textAlign;
  double u = 0, v = 0;  // the reference point's place in the run's cell box
  // TA_CENTER contains the TA_RIGHT bit, and TA_BASELINE the TA_BOTTOM bit. The full-mask tests
  // therefore come first; a plain bit test would take centred text for right-aligned.
  if ((align & TA_CENTER) == TA_CENTER) {
    u = width / 2;
  } else if (align & TA_RIGHT) {
    u = width;
  }
  if ((align & TA_BASELINE) == TA_BASELINE) {
    v = font.ascent;
  } else if (align & TA_BOTTOM) {
    v = font.Height();
  }
  int escapement = Escapement(dc);
  double a = escapement / 10.0 * 3.14159265358979323846 / 180.0;
  // Whole turns get exactly 1 and 0, which matches RenderRun's own test for an unrotated run.
  double c = escapement % 3600 ? std::cos(a) : 1.0, s = escapement % 3600 ? std::sin(a) : 0.0;
  // Solves for the cell box corner that puts (u, v) on the reference point after rotation. A
  // right-aligned run 40 wide with escapement 900 has c = 0 and s = 1, so the corner is (x, y +
  // 40) and the text climbs to end at y.
  int left = static_cast<int>(std::lround(x - (u * c + v * s)));
  int top = static_cast<int>(std::lround(y - (-u * s + v * c)));
  RenderRun(dc, font, escapement, left, top, text, length, style);
  return width;
}

// Null text counts as empty whatever length was passed, so a call can fill just the rectangle. A
// negative length means up to the terminator.
int TextLength(LPCSTR text, int length) {
  if (!text) return 0;
  return length < 0 ? static_cast<int>(std::strlen(text)) : length;
}

BOOL Output(HDC handle, int x, int y, UINT options, LPCRECT rect, LPCSTR text, int length,
            const int* advances) {
  DeviceContext* dc = FindDC(handle);
  if (!dc) return FALSE;
  length = TextLength(text, length);
  bool updateCP = dc->state.textAlign & TA_UPDATECP;
  // With TA_UPDATECP the caller's x and y are ignored and the run starts at the DC's current
  // position.
  if (updateCP) {
    x = dc->state.position.x;
    y = dc->state.position.y;
  }
  std::optional<Region> clip;
  if (rect) {
    RECT r = ToDevice(*dc, Normalized(*rect));
    // The rectangle is filled before the text is drawn, otherwise it would cover the glyphs.
    if (options & ETO_OPAQUE) {
      PaintRect(*dc, r.left, r.top, r.right, r.bottom, DevicePixel(*dc, dc->state.bkColor),
                R2_COPYPEN);
    }
    if (options & ETO_CLIPPED) {
      clip = Region::Combine(dc->Clip(), Region::FromRect(r.left, r.top, r.right, r.bottom),
                             SetOp::And);
    }
  }
  RunStyle style;
  style.advances = advances;
  // A filled rectangle replaces the run's own background box, so parts of the run outside the
  // rectangle get no background.
  style.opaque = dc->state.bkMode == OPAQUE && !(rect && (options & ETO_OPAQUE));
  // Points into the local `clip`, which outlives the AlignedRun call below.
  style.clip = clip ? &*clip : nullptr;
  int width = AlignedRun(*dc, x + dc->originX, y + dc->originY, text, length, style);
  // The position moves by the run's full width, even if clipping hid part of it.
  if (updateCP) dc->state.position.x += width;
  return TRUE;
}

}  // namespace

BOOL TextOut(HDC dc, int x, int y, LPCSTR text, int length) {
  return Output(dc, x, y, 0, nullptr, text, length, nullptr);
}

BOOL ExtTextOut(HDC dc, int x, int y, UINT options, LPCRECT rect, LPCSTR text, UINT length,
                const int* advances) {
  // A length of 0xFFFFFFFF turns into -1 here, which TextLength reads as up to the terminator.
  return Output(dc, x, y, options, rect, text, static_cast<int>(length), advances);
}

BOOL GetTextExtentPoint(HDC handle, LPCSTR text, int length, LPSIZE size) {
  DeviceContext* dc = FindDC(handle);
  if (!dc || !size) return FALSE;
  RealFont& font = CurrentFont(*dc);
  size->cx = MeasureRun(font, text, TextLength(text, length));
  size->cy = font.Height();
  return TRUE;
}

// Width goes in the low word and height in the high word. MAKELONG keeps 16 bits of both, so a
// width of 70000 comes back as 4464. Failure gives 0.
DWORD GetTextExtent(HDC dc, LPCSTR text, int length) {
  SIZE size{0, 0};
  if (!GetTextExtentPoint(dc, text, length, &size)) return 0;
  return static_cast<DWORD>(MAKELONG(size.cx, size.cy));
}

BOOL GetTextMetrics(HDC handle, LPTEXTMETRIC metrics) {
  DeviceContext* dc = FindDC(handle);
  if (!dc || !metrics) return FALSE;
  *metrics = MetricsOf(CurrentFont(*dc));
  return TRUE;
}

int GetTextFace(HDC handle, int size, LPSTR face) {
  DeviceContext* dc = FindDC(handle);
  if (!dc) return 0;
  auto* font = static_cast<FontObject*>(dc->state.font.get());
  // The name asked for in the LOGFONT wins; the realised font's family is used when that name is
  // empty or no font is selected.
  std::string name =
      font && font->logFont.lfFaceName[0] ? font->logFont.lfFaceName : CurrentFont(*dc).family;
  // A null buffer asks for the room needed, terminator included, while a real copy returns the
  // count without it. "Arial" gives 6 for null; a size of 4 stores "Ari" and returns 3.
  if (!face) return static_cast<int>(name.size()) + 1;
  if (size <= 0) return 0;
  size_t n = std::min(name.size(), static_cast<size_t>(size - 1));
  std::memcpy(face, name.data(), n);
  face[n] = '\0';
  return static_cast<int>(n);
}

int EnumFontFamilies(HDC, LPCSTR family, FONTENUMPROC proc, LPARAM data) {
  if (!proc) return 0;
  int result = 1;
  // Comparing with just the previous face works as long as ListFaces keeps the faces of one family
  // next to each other.
  std::string last;
  for (const FaceStyle& face : ListFaces()) {
    if (family && strcasecmp(family, face.family.c_str()) != 0) continue;
    // Without a family: one entry per family (its first, lightest style).
    if (!family && face.family == last) continue;
    last = face.family;
    LOGFONT lf{};
    lf.lfHeight = -16;
    lf.lfWeight = face.weight;
    lf.lfItalic = face.italic;
    lf.lfCharSet = ANSI_CHARSET;
    lf.lfOutPrecision = OUT_TT_PRECIS;
    lf.lfQuality = PROOF_QUALITY;
    lf.lfPitchAndFamily = face.fixedPitch ? FIXED_PITCH : VARIABLE_PITCH;
    // `lf` starts zeroed and the last byte is left alone, so a long name is cut but still
    // terminated.
    std::strncpy(lf.lfFaceName, face.family.c_str(), LF_FACESIZE - 1);
    // A temporary font object takes the LOGFONT through Realize, so the callback gets metrics of
    // the realised font.
    FontObject probe;
    probe.logFont = lf;
    TEXTMETRIC tm = MetricsOf(Realize(probe));
    result = proc(&lf, &tm, TRUETYPE_FONTTYPE, data);
    // A zero from the callback stops the listing and becomes the result. If no face matches, the
    // result stays 1.
    if (!result) break;
  }
  return result;
}
