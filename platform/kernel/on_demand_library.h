// Libraries opened at their first use instead of linked, and closed again
// when the program is idle and nothing uses them: a program that never
// plays a sound never maps the sound libraries, and one that matched its
// fonts or counted sound devices at start-up does not keep fontconfig or
// ALSA mapped afterwards.
#pragma once

#include <dlfcn.h>
#include <malloc.h>

#include <mutex>

#include "kernel/idle.h"

namespace zt {

// Points `fn` at the symbol `name` of `library`; false when it is missing.
template <typename Fn>
bool Bind(void* library, Fn& fn, const char* name) {
  fn = reinterpret_cast<Fn>(dlsym(library, name));
  return fn != nullptr;
}

// A library and the functions `Api` holds of it. Every use is counted
// (LibraryUse); when the last use ends, `closeTask` is asked for at the
// next idle moment, and it calls CloseIfUnused. Meant for constinit
// objects: nothing to construct or destroy at start-up or exit.
template <typename Api>
class OnDemandLibrary {
 public:
  using Binder = bool (*)(void* library, Api& api);
  using Finisher = void (*)(const Api& api);  // runs before the library closes

  constexpr OnDemandLibrary(const char* soname, Binder bind, Finisher finish, IdleTask closeTask)
      : soname_(soname), bind_(bind), finish_(finish), closeTask_(closeTask) {}

  // The library, opened if it is not, counted as used until Release; null
  // when it or one of its functions is missing.
  const Api* Acquire() {
    std::lock_guard lock(m_);
    if (!library_ && !Open()) return nullptr;
    ++users_;
    return &api_;
  }
  void Release() {
    std::lock_guard lock(m_);
    if (--users_ == 0) RunWhenIdle(closeTask_);
  }
  // Closes the library unless something uses it now.
  void CloseIfUnused() {
    std::lock_guard lock(m_);
    if (!library_ || users_ > 0) return;
    if (finish_) finish_(api_);
    dlclose(library_);
    library_ = nullptr;
    malloc_trim(0);  // what the library had allocated goes back to the system
  }
  bool IsOpen() {
    std::lock_guard lock(m_);
    return library_ != nullptr;
  }

 private:
  bool Open() {
    library_ = dlopen(soname_, RTLD_NOW | RTLD_LOCAL);
    if (!library_) return false;
    if (bind_(library_, api_)) return true;
    dlclose(library_);
    library_ = nullptr;
    return false;
  }

  const char* soname_;
  Binder bind_;
  Finisher finish_;
  IdleTask closeTask_;
  std::mutex m_;
  void* library_ = nullptr;  // under m_, as are the two below
  Api api_{};
  int users_ = 0;
};

// One use of an on-demand library: keeps it open while the object lives.
template <typename Api>
class LibraryUse {
 public:
  explicit LibraryUse(OnDemandLibrary<Api>& library) : library_(library), api_(library.Acquire()) {}
  ~LibraryUse() {
    if (api_) library_.Release();
  }
  LibraryUse(const LibraryUse&) = delete;
  LibraryUse& operator=(const LibraryUse&) = delete;

  explicit operator bool() const { return api_ != nullptr; }
  const Api* operator->() const { return api_; }
  const Api& operator*() const { return *api_; }

 private:
  OnDemandLibrary<Api>& library_;
  const Api* api_;
};

}  // namespace zt
