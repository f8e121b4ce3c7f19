#include "gdi/fontconfig_library.h"

#include <dlfcn.h>
#include <malloc.h>

#include "kernel/idle.h"

namespace zt::gdi {
namespace {

std::mutex useMutex;
void* handle = nullptr;  // under useMutex, as is `library`
FontconfigLibrary library{};

template <typename Fn>
bool Bind(Fn& fn, const char* name) {
  fn = reinterpret_cast<Fn>(dlsym(handle, name));
  return fn != nullptr;
}

bool BindAll() {
  FontconfigLibrary& f = library;
  return Bind(f.init, "FcInit") && Bind(f.fini, "FcFini") &&
         Bind(f.patternCreate, "FcPatternCreate") && Bind(f.patternDestroy, "FcPatternDestroy") &&
         Bind(f.patternAddString, "FcPatternAddString") &&
         Bind(f.patternAddInteger, "FcPatternAddInteger") &&
         Bind(f.patternAddBool, "FcPatternAddBool") &&
         Bind(f.patternAddCharSet, "FcPatternAddCharSet") &&
         Bind(f.patternGetString, "FcPatternGetString") &&
         Bind(f.patternGetInteger, "FcPatternGetInteger") &&
         Bind(f.configSubstitute, "FcConfigSubstitute") &&
         Bind(f.defaultSubstitute, "FcDefaultSubstitute") && Bind(f.fontMatch, "FcFontMatch") &&
         Bind(f.fontList, "FcFontList") && Bind(f.fontSetDestroy, "FcFontSetDestroy") &&
         Bind(f.objectSetBuild, "FcObjectSetBuild") &&
         Bind(f.objectSetDestroy, "FcObjectSetDestroy") &&
         Bind(f.charSetCreate, "FcCharSetCreate") && Bind(f.charSetAddChar, "FcCharSetAddChar") &&
         Bind(f.charSetDestroy, "FcCharSetDestroy") &&
         Bind(f.weightFromOpenType, "FcWeightFromOpenType") &&
         Bind(f.weightToOpenType, "FcWeightToOpenType");
}

// Opens and initialises the library; false (and nothing open) on failure.
bool Open() {
  handle = dlopen("libfontconfig.so.1", RTLD_NOW | RTLD_LOCAL);
  if (!handle) return false;
  if (BindAll() && library.init()) return true;
  dlclose(handle);
  handle = nullptr;
  return false;
}

}  // namespace

FontconfigUse::FontconfigUse() : lock_(useMutex), library_(nullptr) {
  if (!handle && !Open()) return;
  library_ = &library;
  RunWhenIdle(ReleaseFontconfig);
}

void ReleaseFontconfig() {
  std::lock_guard lock(useMutex);
  if (!handle) return;
  // FcFini frees the configuration and unmaps the caches; after it the
  // library holds nothing of ours and can go.
  library.fini();
  dlclose(handle);
  handle = nullptr;
  // What the configuration held is free heap now: back to the system.
  malloc_trim(0);
}

bool FontconfigOpen() {
  std::lock_guard lock(useMutex);
  return handle != nullptr;
}

}  // namespace zt::gdi
