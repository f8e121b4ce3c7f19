/*
 * Ties libasound to the shared on-demand loader: one file-local library object holds the function
 * table and the callbacks for binding, cleanup and closing, and Alsa() hands out that same object
 * to its users.
 */
#include "alsa_library.h"

namespace zt::mm {
namespace {

// The chain stops at the first failed Bind, so true means the whole table is filled. A function
// added to AlsaLibrary needs its line here too.
bool BindAlsa(void* so, AlsaLibrary& a) {
  return Bind(so, a.pcm_open, "snd_pcm_open") && Bind(so, a.pcm_close, "snd_pcm_close") &&
         Bind(so, a.pcm_nonblock, "snd_pcm_nonblock") &&
         Bind(so, a.pcm_set_params, "snd_pcm_set_params") &&
         Bind(so, a.pcm_writei, "snd_pcm_writei") && Bind(so, a.pcm_recover, "snd_pcm_recover") &&
         Bind(so, a.pcm_drain, "snd_pcm_drain") && Bind(so, a.pcm_drop, "snd_pcm_drop") &&
         Bind(so, a.card_next, "snd_card_next") && Bind(so, a.ctl_open, "snd_ctl_open") &&
         Bind(so, a.ctl_close, "snd_ctl_close") &&
         Bind(so, a.ctl_pcm_next_device, "snd_ctl_pcm_next_device") &&
         Bind(so, a.ctl_pcm_info, "snd_ctl_pcm_info") &&
         Bind(so, a.pcm_info_malloc, "snd_pcm_info_malloc") &&
         Bind(so, a.pcm_info_free, "snd_pcm_info_free") &&
         Bind(so, a.pcm_info_set_device, "snd_pcm_info_set_device") &&
         Bind(so, a.pcm_info_set_subdevice, "snd_pcm_info_set_subdevice") &&
         Bind(so, a.pcm_info_set_stream, "snd_pcm_info_set_stream") &&
         Bind(so, a.config_update_free_global, "snd_config_update_free_global");
}

void FreeGlobals(const AlsaLibrary& a) {
  a.config_update_free_global();
}

// Declared ahead because the object takes this function's address while its body needs the object.
void CloseIfUnused();
// constinit demands constant initialization, so the object is ready before any dynamic initializer
// runs.
constinit OnDemandLibrary<AlsaLibrary> library{"libasound.so.2", BindAlsa, FreeGlobals,
                                               CloseIfUnused};
void CloseIfUnused() {
  library.CloseIfUnused();
}

}  // namespace

OnDemandLibrary<AlsaLibrary>& Alsa() {
  return library;
}

}  // namespace zt::mm
