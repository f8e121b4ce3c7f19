#include "gdi/font_match.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstring>
#include <strings.h>

namespace zt::gdi {
namespace {

// Faces of the old interface and what stands in for them here.
struct Substitute {
  const char* name;
  const char* families;  // comma separated, in order of preference
};
constexpr Substitute kSubstitutes[] = {
    {"System", "Liberation Sans,DejaVu Sans,sans-serif"},
    {"MS Sans Serif", "Liberation Sans,DejaVu Sans,sans-serif"},
    {"MS Shell Dlg", "Liberation Sans,DejaVu Sans,sans-serif"},
    {"Helv", "Liberation Sans,DejaVu Sans,sans-serif"},
    {"Helvetica", "Liberation Sans,DejaVu Sans,sans-serif"},
    {"Small Fonts", "Liberation Sans,DejaVu Sans,sans-serif"},
    {"Arial", "Arial,Liberation Sans,sans-serif"},
    {"MS Serif", "Liberation Serif,DejaVu Serif,serif"},
    {"Tms Rmn", "Liberation Serif,DejaVu Serif,serif"},
    {"Times New Roman", "Times New Roman,Liberation Serif,serif"},
    {"Courier", "Liberation Mono,DejaVu Sans Mono,monospace"},
    {"Courier New", "Courier New,Liberation Mono,monospace"},
    {"Fixedsys", "Liberation Mono,DejaVu Sans Mono,monospace"},
    {"Terminal", "Liberation Mono,DejaVu Sans Mono,monospace"},
};

std::string FamiliesFor(const LOGFONT& font) {
  if (font.lfFaceName[0]) {
    for (const Substitute& s : kSubstitutes) {
      if (strcasecmp(s.name, font.lfFaceName) == 0) return s.families;
    }
    return std::string(font.lfFaceName) + ",Liberation Sans,sans-serif";
  }
  int family = font.lfPitchAndFamily & 0xF0;
  if ((font.lfPitchAndFamily & 0x03) == FIXED_PITCH || family == FF_MODERN) {
    return "Liberation Mono,monospace";
  }
  if (family == FF_ROMAN) return "Liberation Serif,serif";
  return "Liberation Sans,sans-serif";
}

int ToFcWeight(int weight) {
  if (weight <= 0) weight = FW_NORMAL;
  return FcWeightFromOpenType(weight);
}

int FromFcWeight(int fcWeight) { return FcWeightToOpenType(fcWeight); }

std::string GetString(FcPattern* p, const char* object) {
  FcChar8* value = nullptr;
  if (FcPatternGetString(p, object, 0, &value) != FcResultMatch || !value) return {};
  return reinterpret_cast<const char*>(value);
}

int GetInt(FcPattern* p, const char* object, int fallback) {
  int value = fallback;
  FcPatternGetInteger(p, object, 0, &value);
  return value;
}

void AddFamilies(FcPattern* pattern, const std::string& families) {
  size_t start = 0;
  while (start <= families.size()) {
    size_t end = families.find(',', start);
    if (end == std::string::npos) end = families.size();
    std::string name = families.substr(start, end - start);
    if (!name.empty()) {
      FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
    }
    start = end + 1;
  }
}

// Loads the configuration once: every FcInit would parse it again.
bool FontconfigReady() {
  static const bool ready = FcInit();
  return ready;
}

}  // namespace

FaceMatch MatchFace(const LOGFONT& font) {
  FaceMatch match;
  if (!FontconfigReady()) return match;
  FcPattern* pattern = FcPatternCreate();
  AddFamilies(pattern, FamiliesFor(font));
  FcPatternAddInteger(pattern, FC_WEIGHT, ToFcWeight(font.lfWeight));
  FcPatternAddInteger(pattern, FC_SLANT, font.lfItalic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  FcPatternAddBool(pattern, FC_OUTLINE, FcTrue);
  FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* found = FcFontMatch(nullptr, pattern, &result);
  if (found) {
    match.file = GetString(found, FC_FILE);
    match.index = GetInt(found, FC_INDEX, 0);
    match.family = GetString(found, FC_FAMILY);
    match.style = GetString(found, FC_STYLE);
    match.weight = FromFcWeight(GetInt(found, FC_WEIGHT, FC_WEIGHT_REGULAR));
    match.italic = GetInt(found, FC_SLANT, FC_SLANT_ROMAN) != FC_SLANT_ROMAN;
    match.fixedPitch = GetInt(found, FC_SPACING, FC_PROPORTIONAL) == FC_MONO;
    FcPatternDestroy(found);
  }
  FcPatternDestroy(pattern);
  return match;
}

std::vector<FaceStyle> ListFaces() {
  std::vector<FaceStyle> faces;
  if (!FontconfigReady()) return faces;
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
  FcCharSet* latin = FcCharSetCreate();
  for (FcChar32 c = 'A'; c <= 'z'; ++c) FcCharSetAddChar(latin, c);
  FcPatternAddCharSet(pattern, FC_CHARSET, latin);
  FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, FC_STYLE, FC_WEIGHT, FC_SLANT, FC_SPACING,
                                          nullptr);
  FcFontSet* set = FcFontList(nullptr, pattern, objects);
  if (set) {
    for (int i = 0; i < set->nfont; ++i) {
      FcPattern* p = set->fonts[i];
      FaceStyle face;
      face.family = GetString(p, FC_FAMILY);
      face.style = GetString(p, FC_STYLE);
      face.weight = FromFcWeight(GetInt(p, FC_WEIGHT, FC_WEIGHT_REGULAR));
      face.italic = GetInt(p, FC_SLANT, FC_SLANT_ROMAN) != FC_SLANT_ROMAN;
      face.fixedPitch = GetInt(p, FC_SPACING, FC_PROPORTIONAL) == FC_MONO;
      if (!face.family.empty() && face.family.size() < LF_FACESIZE) faces.push_back(face);
    }
    FcFontSetDestroy(set);
  }
  FcObjectSetDestroy(objects);
  FcCharSetDestroy(latin);
  FcPatternDestroy(pattern);
  std::sort(faces.begin(), faces.end(), [](const FaceStyle& a, const FaceStyle& b) {
    if (a.family != b.family) return a.family < b.family;
    if (a.weight != b.weight) return a.weight < b.weight;
    return a.italic < b.italic;
  });
  faces.erase(std::unique(faces.begin(), faces.end(),
                          [](const FaceStyle& a, const FaceStyle& b) {
                            return a.family == b.family && a.weight == b.weight &&
                                   a.italic == b.italic;
                          }),
              faces.end());
  return faces;
}

}  // namespace zt::gdi

// Under LeakSanitizer: fontconfig loses a small block while it parses its
// configuration files, once per process. The leak is the library's, not
// ours; it is left out of leak reports so that programs and tests that
// draw text stay clean. Kept here, with the code that loads fontconfig, so
// it is linked in wherever that is; a program that defines its own list
// wins over this weak one.
#if defined(__SANITIZE_ADDRESS__)
extern "C" __attribute__((weak, visibility("default"))) const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n";
}
#endif
