// fontconfig, opened with dlopen for a font match and closed again when the
// program goes idle: it is needed only to find the file of a face, and its
// configuration, caches and expat would otherwise stay mapped for good.
#pragma once

#include <fontconfig/fontconfig.h>

#include "kernel/on_demand_library.h"

namespace zt::gdi {

struct FontconfigLibrary {
  decltype(&FcInit) init;
  decltype(&FcFini) fini;
  decltype(&FcPatternCreate) patternCreate;
  decltype(&FcPatternDestroy) patternDestroy;
  decltype(&FcPatternAddString) patternAddString;
  decltype(&FcPatternAddInteger) patternAddInteger;
  decltype(&FcPatternAddBool) patternAddBool;
  decltype(&FcPatternAddCharSet) patternAddCharSet;
  decltype(&FcPatternGetString) patternGetString;
  decltype(&FcPatternGetInteger) patternGetInteger;
  decltype(&FcConfigSubstitute) configSubstitute;
  decltype(&FcDefaultSubstitute) defaultSubstitute;
  decltype(&FcFontMatch) fontMatch;
  decltype(&FcFontList) fontList;
  decltype(&FcFontSetDestroy) fontSetDestroy;
  decltype(&FcObjectSetBuild) objectSetBuild;
  decltype(&FcObjectSetDestroy) objectSetDestroy;
  decltype(&FcCharSetCreate) charSetCreate;
  decltype(&FcCharSetAddChar) charSetAddChar;
  decltype(&FcCharSetDestroy) charSetDestroy;
  decltype(&FcWeightFromOpenType) weightFromOpenType;
  decltype(&FcWeightToOpenType) weightToOpenType;
};

// fontconfig, opened, bound and initialised on demand; closed (after
// FcFini) at the idle moment after its last use ends.
OnDemandLibrary<FontconfigLibrary>& Fontconfig();

// One use of fontconfig: keeps it open while the object lives. Falsy when
// fontconfig is missing or fails to start.
class FontconfigUse : public LibraryUse<FontconfigLibrary> {
 public:
  FontconfigUse() : LibraryUse(Fontconfig()) {}
};

// Finishes and closes fontconfig if it is open and unused (the idle task).
inline void ReleaseFontconfig() {
  Fontconfig().CloseIfUnused();
}
// Whether fontconfig is open now.
inline bool FontconfigOpen() {
  return Fontconfig().IsOpen();
}

}  // namespace zt::gdi
