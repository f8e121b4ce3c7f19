/*
 * Binds five libsndfile functions into one table and gives callers the single shared library
 * object that holds it.
 */
#include "sndfile_library.h"

namespace zt::mm {
namespace {

bool BindSndfile(void* so, SndfileLibrary& s) {
  // The chain stops at the first missing symbol, so true means all five pointers are set.
  return Bind(so, s.open, "sf_open") && Bind(so, s.open_virtual, "sf_open_virtual") &&
         Bind(so, s.close, "sf_close") && Bind(so, s.readf_short, "sf_readf_short") &&
         Bind(so, s.seek, "sf_seek");
}

void CloseIfUnused();
constinit OnDemandLibrary<SndfileLibrary> library{"libsndfile.so.1", BindSndfile, nullptr,
                                                  CloseIfUnused};
void CloseIfUnused() {
  library.CloseIfUnused();
}

}  // namespace

OnDemandLibrary<SndfileLibrary>& Sndfile() {
  return library;
}

}  // namespace zt::mm
