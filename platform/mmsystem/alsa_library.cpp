#include "alsa_library.h"

#include <atomic>
#include <optional>

#include "shared_library.h"

namespace zt::mm {
namespace {

std::atomic<const AlsaLibrary*> loaded{nullptr};

std::optional<AlsaLibrary> Load() {
  void* so = OpenLibrary("libasound.so.2");
  if (!so) return std::nullopt;
  AlsaLibrary a{};
  bool ok = Bind(so, a.pcm_open, "snd_pcm_open") && Bind(so, a.pcm_close, "snd_pcm_close") &&
            Bind(so, a.pcm_nonblock, "snd_pcm_nonblock") &&
            Bind(so, a.pcm_set_params, "snd_pcm_set_params") &&
            Bind(so, a.pcm_writei, "snd_pcm_writei") &&
            Bind(so, a.pcm_recover, "snd_pcm_recover") && Bind(so, a.pcm_drain, "snd_pcm_drain") &&
            Bind(so, a.pcm_drop, "snd_pcm_drop") && Bind(so, a.card_next, "snd_card_next") &&
            Bind(so, a.ctl_open, "snd_ctl_open") && Bind(so, a.ctl_close, "snd_ctl_close") &&
            Bind(so, a.ctl_pcm_next_device, "snd_ctl_pcm_next_device") &&
            Bind(so, a.ctl_pcm_info, "snd_ctl_pcm_info") &&
            Bind(so, a.pcm_info_malloc, "snd_pcm_info_malloc") &&
            Bind(so, a.pcm_info_free, "snd_pcm_info_free") &&
            Bind(so, a.pcm_info_set_device, "snd_pcm_info_set_device") &&
            Bind(so, a.pcm_info_set_subdevice, "snd_pcm_info_set_subdevice") &&
            Bind(so, a.pcm_info_set_stream, "snd_pcm_info_set_stream") &&
            Bind(so, a.config_update_free_global, "snd_config_update_free_global");
  // The library stays mapped until exit: PCMs and ALSA's globals use it.
  if (!ok) return std::nullopt;
  return a;
}

}  // namespace

const AlsaLibrary* Alsa() {
  static const std::optional<AlsaLibrary> library = Load();
  if (!library) return nullptr;
  loaded.store(&*library, std::memory_order_release);
  return &*library;
}

const AlsaLibrary* AlsaIfLoaded() { return loaded.load(std::memory_order_acquire); }

}  // namespace zt::mm
