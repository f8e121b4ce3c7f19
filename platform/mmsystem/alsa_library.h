// The functions of libasound the wave output uses, opened for a sound or a
// device count and closed when idle (kernel/on_demand_library.h).
#pragma once

#include <alsa/asoundlib.h>

#include "kernel/on_demand_library.h"

namespace zt::mm {

struct AlsaLibrary {
  decltype(&snd_pcm_open) pcm_open;
  decltype(&snd_pcm_close) pcm_close;
  decltype(&snd_pcm_nonblock) pcm_nonblock;
  decltype(&snd_pcm_set_params) pcm_set_params;
  decltype(&snd_pcm_writei) pcm_writei;
  decltype(&snd_pcm_recover) pcm_recover;
  decltype(&snd_pcm_drain) pcm_drain;
  decltype(&snd_pcm_drop) pcm_drop;
  decltype(&snd_card_next) card_next;
  decltype(&snd_ctl_open) ctl_open;
  decltype(&snd_ctl_close) ctl_close;
  decltype(&snd_ctl_pcm_next_device) ctl_pcm_next_device;
  decltype(&snd_ctl_pcm_info) ctl_pcm_info;
  decltype(&snd_pcm_info_malloc) pcm_info_malloc;
  decltype(&snd_pcm_info_free) pcm_info_free;
  decltype(&snd_pcm_info_set_device) pcm_info_set_device;
  decltype(&snd_pcm_info_set_subdevice) pcm_info_set_subdevice;
  decltype(&snd_pcm_info_set_stream) pcm_info_set_stream;
  decltype(&snd_config_update_free_global) config_update_free_global;
};

// libasound.so.2. Before it closes, ALSA's global configuration cache is
// freed, so it is read afresh when the library opens again.
OnDemandLibrary<AlsaLibrary>& Alsa();
using AlsaUse = LibraryUse<AlsaLibrary>;

}  // namespace zt::mm
