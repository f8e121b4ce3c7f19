#include "gdi/font_match.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>
#include <strings.h>
#include <tuple>

#include "gdi/face_cache.h"
#include "gdi/fontconfig_library.h"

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

int OpenTypeWeight(int weight) {
  return weight <= 0 ? FW_NORMAL : weight;
}

std::string GetString(const FontconfigUse& fc, FcPattern* p, const char* object) {
  FcChar8* value = nullptr;
  if (fc->patternGetString(p, object, 0, &value) != FcResultMatch || !value) return {};
  return reinterpret_cast<const char*>(value);
}

int GetInt(const FontconfigUse& fc, FcPattern* p, const char* object, int fallback) {
  int value = fallback;
  fc->patternGetInteger(p, object, 0, &value);
  return value;
}

void AddFamilies(const FontconfigUse& fc, FcPattern* pattern, const std::string& families) {
  size_t start = 0;
  while (start <= families.size()) {
    size_t end = families.find(',', start);
    if (end == std::string::npos) end = families.size();
    std::string name = families.substr(start, end - start);
    if (!name.empty()) {
      fc->patternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
    }
    start = end + 1;
  }
}

// What a match depends on.
struct Request {
  std::string families;
  int weight;
  bool italic;
  bool operator<(const Request& o) const {
    return std::tie(families, weight, italic) < std::tie(o.families, o.weight, o.italic);
  }
  // The request as the face cache names it.
  std::string Key() const {
    return families + '|' + std::to_string(weight) + '|' + (italic ? '1' : '0');
  }
};

FaceMatch Match(const Request& request) {
  FaceMatch match;
  FontconfigUse fc;
  if (!fc) return match;
  FcPattern* pattern = fc->patternCreate();
  AddFamilies(fc, pattern, request.families);
  fc->patternAddInteger(pattern, FC_WEIGHT, fc->weightFromOpenType(request.weight));
  fc->patternAddInteger(pattern, FC_SLANT, request.italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  fc->patternAddBool(pattern, FC_OUTLINE, FcTrue);
  fc->patternAddBool(pattern, FC_SCALABLE, FcTrue);
  fc->configSubstitute(nullptr, pattern, FcMatchPattern);
  fc->defaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* found = fc->fontMatch(nullptr, pattern, &result);
  if (found) {
    match.file = GetString(fc, found, FC_FILE);
    match.index = GetInt(fc, found, FC_INDEX, 0);
    match.family = GetString(fc, found, FC_FAMILY);
    match.style = GetString(fc, found, FC_STYLE);
    match.weight = fc->weightToOpenType(GetInt(fc, found, FC_WEIGHT, FC_WEIGHT_REGULAR));
    match.italic = GetInt(fc, found, FC_SLANT, FC_SLANT_ROMAN) != FC_SLANT_ROMAN;
    match.fixedPitch = GetInt(fc, found, FC_SPACING, FC_PROPORTIONAL) == FC_MONO;
    fc->patternDestroy(found);
  }
  fc->patternDestroy(pattern);
  return match;
}

// Matches made so far, so that asking again (a font made for each paint,
// say) does not open fontconfig again. Bounded: a font dialog may ask for
// every installed face.
constexpr size_t kRememberedMatches = 256;
std::mutex rememberedMutex;
std::map<Request, FaceMatch> remembered;

// The scalable faces with Latin characters, in fontconfig's order.
std::vector<FaceStyle> ListInstalled() {
  std::vector<FaceStyle> faces;
  FontconfigUse fc;
  if (!fc) return faces;
  FcPattern* pattern = fc->patternCreate();
  fc->patternAddBool(pattern, FC_SCALABLE, FcTrue);
  FcCharSet* latin = fc->charSetCreate();
  for (FcChar32 c = 'A'; c <= 'z'; ++c) fc->charSetAddChar(latin, c);
  fc->patternAddCharSet(pattern, FC_CHARSET, latin);
  FcObjectSet* objects =
      fc->objectSetBuild(FC_FAMILY, FC_STYLE, FC_WEIGHT, FC_SLANT, FC_SPACING, nullptr);
  FcFontSet* set = fc->fontList(nullptr, pattern, objects);
  if (set) {
    for (int i = 0; i < set->nfont; ++i) {
      FcPattern* p = set->fonts[i];
      FaceStyle face;
      face.family = GetString(fc, p, FC_FAMILY);
      face.style = GetString(fc, p, FC_STYLE);
      face.weight = fc->weightToOpenType(GetInt(fc, p, FC_WEIGHT, FC_WEIGHT_REGULAR));
      face.italic = GetInt(fc, p, FC_SLANT, FC_SLANT_ROMAN) != FC_SLANT_ROMAN;
      face.fixedPitch = GetInt(fc, p, FC_SPACING, FC_PROPORTIONAL) == FC_MONO;
      if (!face.family.empty() && face.family.size() < LF_FACESIZE) faces.push_back(face);
    }
    fc->fontSetDestroy(set);
  }
  fc->objectSetDestroy(objects);
  fc->charSetDestroy(latin);
  fc->patternDestroy(pattern);
  return faces;
}

// The dialogs' faces (the dialog font, bold and regular), found while
// fontconfig is open anyway: the first dialog of a run after fonts or
// fontconfig changed then finds them kept and does not start it again.
void KeepDialogFaces() {
  if (!FaceCacheInUse()) return;
  for (int weight : {FW_NORMAL, FW_BOLD}) {
    LOGFONT dialogFont{};
    std::strcpy(dialogFont.lfFaceName, "MS Sans Serif");
    const Request request{FamiliesFor(dialogFont), weight, false};
    if (remembered.count(request) || CachedFaceFor(request.Key())) continue;
    const FaceMatch match = Match(request);
    if (!match.file.empty()) KeepFace(request.Key(), match);
  }
}

}  // namespace

FaceMatch MatchFace(const LOGFONT& font) {
  Request request{FamiliesFor(font), OpenTypeWeight(font.lfWeight), font.lfItalic != 0};
  std::lock_guard lock(rememberedMutex);
  auto known = remembered.find(request);
  if (known != remembered.end()) return known->second;
  // A face found in an earlier run, while fontconfig's state is unchanged,
  // needs no fontconfig at all.
  const std::string key = request.Key();
  std::optional<FaceMatch> cached = CachedFaceFor(key);
  FaceMatch match = cached ? *cached : Match(request);
  // A failed match is not kept: fontconfig may be there the next time.
  if (match.file.empty()) return match;
  if (!cached) {
    KeepFace(key, match);
    KeepDialogFaces();
  }
  if (remembered.size() >= kRememberedMatches) remembered.clear();
  remembered.emplace(std::move(request), match);
  return match;
}

void ForgetRememberedMatches() {
  std::lock_guard lock(rememberedMutex);
  remembered.clear();
}

std::vector<FaceStyle> ListFaces() {
  std::vector<FaceStyle> faces = ListInstalled();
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
// configuration files; FcFini frees it when the library is closed at idle,
// but a process that ends with fontconfig open still holds it. The leak is
// the library's, not ours; it is left out of leak reports so that programs
// and tests that draw text stay clean. Kept here, with the font matching,
// so it is linked in wherever fontconfig can be opened; a program that
// defines its own list wins over this weak one.
#if defined(__SANITIZE_ADDRESS__)
extern "C" __attribute__((weak, visibility("default"))) const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n";
}
#endif
