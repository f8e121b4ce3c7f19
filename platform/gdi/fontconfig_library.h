// fontconfig, opened with dlopen for a font match and closed again when the
// program goes idle: it is needed only to find the file of a face, and its
// configuration, caches and expat would otherwise stay mapped for good.
#pragma once

#include <fontconfig/fontconfig.h>

#include <mutex>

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

// The library, loaded and initialised, held for as long as the object
// lives; the idle release waits for it. Closing it is asked for the next
// idle moment. Falsy when fontconfig is missing or fails to start.
class FontconfigUse {
 public:
  FontconfigUse();
  explicit operator bool() const { return library_ != nullptr; }
  const FontconfigLibrary* operator->() const { return library_; }

 private:
  std::unique_lock<std::mutex> lock_;
  const FontconfigLibrary* library_;
};

// Finishes and closes fontconfig if it is open (the idle task).
void ReleaseFontconfig();
// Whether fontconfig is open now.
bool FontconfigOpen();

}  // namespace zt::gdi
