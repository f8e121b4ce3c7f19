#include "gdi/fontconfig_library.h"

namespace zt::gdi {
namespace {

// Binds every function, then starts the library: a fontconfig that fails
// to initialise counts as missing.
bool BindAndInit(void* so, FontconfigLibrary& f) {
  return Bind(so, f.init, "FcInit") && Bind(so, f.fini, "FcFini") &&
         Bind(so, f.patternCreate, "FcPatternCreate") &&
         Bind(so, f.patternDestroy, "FcPatternDestroy") &&
         Bind(so, f.patternAddString, "FcPatternAddString") &&
         Bind(so, f.patternAddInteger, "FcPatternAddInteger") &&
         Bind(so, f.patternAddBool, "FcPatternAddBool") &&
         Bind(so, f.patternAddCharSet, "FcPatternAddCharSet") &&
         Bind(so, f.patternGetString, "FcPatternGetString") &&
         Bind(so, f.patternGetInteger, "FcPatternGetInteger") &&
         Bind(so, f.configSubstitute, "FcConfigSubstitute") &&
         Bind(so, f.defaultSubstitute, "FcDefaultSubstitute") &&
         Bind(so, f.fontMatch, "FcFontMatch") && Bind(so, f.fontList, "FcFontList") &&
         Bind(so, f.fontSetDestroy, "FcFontSetDestroy") &&
         Bind(so, f.objectSetBuild, "FcObjectSetBuild") &&
         Bind(so, f.objectSetDestroy, "FcObjectSetDestroy") &&
         Bind(so, f.charSetCreate, "FcCharSetCreate") &&
         Bind(so, f.charSetAddChar, "FcCharSetAddChar") &&
         Bind(so, f.charSetDestroy, "FcCharSetDestroy") &&
         Bind(so, f.weightFromOpenType, "FcWeightFromOpenType") &&
         Bind(so, f.weightToOpenType, "FcWeightToOpenType") && f.init();
}

// FcFini frees the configuration and unmaps the caches; after it the
// library holds nothing of ours and can go.
void Finish(const FontconfigLibrary& f) {
  f.fini();
}

void CloseIfUnused();
constinit OnDemandLibrary<FontconfigLibrary> library{"libfontconfig.so.1", BindAndInit, Finish,
                                                     CloseIfUnused};
void CloseIfUnused() {
  library.CloseIfUnused();
}

}  // namespace

OnDemandLibrary<FontconfigLibrary>& Fontconfig() {
  return library;
}

}  // namespace zt::gdi
