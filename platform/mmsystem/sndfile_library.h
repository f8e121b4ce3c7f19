// The functions of libsndfile the wave sources use, loaded at the first
// wave file opened.
#pragma once

#include <sndfile.h>

namespace zt::mm {

struct SndfileLibrary {
  decltype(&sf_open) open;
  decltype(&sf_open_virtual) open_virtual;
  decltype(&sf_close) close;
  decltype(&sf_readf_short) readf_short;
  decltype(&sf_seek) seek;
};

// libsndfile.so.1, loaded on the first call (thread-safe); null when it or
// one of the functions is missing.
const SndfileLibrary* Sndfile();

}  // namespace zt::mm
