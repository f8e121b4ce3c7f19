// Libraries opened at their first use instead of linked, so a program that
// never plays a sound never maps them.
#pragma once

#include <dlfcn.h>

namespace zt::mm {

// Opens `soname` once per call; null when it is not installed.
inline void* OpenLibrary(const char* soname) { return dlopen(soname, RTLD_NOW | RTLD_LOCAL); }

// Points `fn` at the symbol `name` of `library`; false when it is missing.
template <typename Fn>
bool Bind(void* library, Fn& fn, const char* name) {
  fn = reinterpret_cast<Fn>(dlsym(library, name));
  return fn != nullptr;
}

}  // namespace zt::mm
