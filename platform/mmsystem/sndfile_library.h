// The functions of libsndfile the wave sources use, opened while a wave
// file is open and closed when idle (kernel/on_demand_library.h).
#pragma once

#include <sndfile.h>

#include "kernel/on_demand_library.h"

namespace zt::mm {

struct SndfileLibrary {
  decltype(&sf_open) open;
  decltype(&sf_open_virtual) open_virtual;
  decltype(&sf_close) close;
  decltype(&sf_readf_short) readf_short;
  decltype(&sf_seek) seek;
};

// libsndfile.so.1 (and the codec libraries it brings).
OnDemandLibrary<SndfileLibrary>& Sndfile();
using SndfileUse = LibraryUse<SndfileLibrary>;

}  // namespace zt::mm
