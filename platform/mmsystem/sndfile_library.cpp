#include "sndfile_library.h"

#include <optional>

#include "shared_library.h"

namespace zt::mm {
namespace {

std::optional<SndfileLibrary> Load() {
  void* so = OpenLibrary("libsndfile.so.1");
  if (!so) return std::nullopt;
  SndfileLibrary s{};
  // The library stays mapped until exit: open sources use it.
  if (!(Bind(so, s.open, "sf_open") && Bind(so, s.open_virtual, "sf_open_virtual") &&
        Bind(so, s.close, "sf_close") && Bind(so, s.readf_short, "sf_readf_short") &&
        Bind(so, s.seek, "sf_seek")))
    return std::nullopt;
  return s;
}

}  // namespace

const SndfileLibrary* Sndfile() {
  static const std::optional<SndfileLibrary> library = Load();
  return library ? &*library : nullptr;
}

}  // namespace zt::mm
