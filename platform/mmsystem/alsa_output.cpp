#include <dirent.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "alsa_library.h"
#include "output.h"
#include "sndfile_library.h"

namespace zt::mm {
namespace {

// Queue depth of the device: short, so a sound cut off stops at once and
// a blocked write returns within a fraction of it.
constexpr unsigned kLatencyUs = 100000;

std::string PcmName() {
  const char* name = std::getenv("ZT_ALSA_PCM");
  return name && *name ? name : "default";
}

class AlsaOutput : public Output {
 public:
  ~AlsaOutput() override {
    if (pcm_) alsa_->pcm_close(pcm_);
  }

  bool Open(const Format& format) override {
    channels_ = format.channels;
    if (!alsa_) return false;
    // Opened without blocking, so a device held by another program fails
    // at once instead of waiting for it; writes then block as usual.
    if (alsa_->pcm_open(&pcm_, PcmName().c_str(), SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) < 0) {
      pcm_ = nullptr;
      return false;
    }
    if (alsa_->pcm_nonblock(pcm_, 0) < 0) return false;
    // soft_resample = 1: ALSA converts the file's rate if the device
    // cannot take it.
    return alsa_->pcm_set_params(pcm_, SND_PCM_FORMAT_S16, SND_PCM_ACCESS_RW_INTERLEAVED,
                                 unsigned(format.channels), unsigned(format.rate), 1,
                                 kLatencyUs) == 0;
  }

  bool Write(const int16_t* samples, size_t frames) override {
    while (frames > 0) {
      snd_pcm_sframes_t n = alsa_->pcm_writei(pcm_, samples, frames);
      if (n < 0) {
        // An underrun or a suspend is recovered once; anything else ends.
        if (alsa_->pcm_recover(pcm_, int(n), 1) < 0) return false;
        continue;
      }
      frames -= size_t(n);
      samples += size_t(n) * size_t(channels_);
    }
    return true;
  }

  void Finish() override { alsa_->pcm_drain(pcm_); }
  void Abort() override { alsa_->pcm_drop(pcm_); }

 private:
  AlsaUse alsa_{Alsa()};  // open while the output lives; closed after the PCM
  snd_pcm_t* pcm_ = nullptr;
  int channels_ = 1;
};

unsigned CountCardDevices(const AlsaLibrary& alsa, int card) {
  std::string name = "hw:" + std::to_string(card);
  snd_ctl_t* ctl = nullptr;
  if (alsa.ctl_open(&ctl, name.c_str(), 0) < 0) return 0;
  snd_pcm_info_t* info = nullptr;
  alsa.pcm_info_malloc(&info);
  unsigned count = 0;
  int device = -1;
  while (alsa.ctl_pcm_next_device(ctl, &device) == 0 && device >= 0) {
    alsa.pcm_info_set_device(info, unsigned(device));
    alsa.pcm_info_set_subdevice(info, 0);
    alsa.pcm_info_set_stream(info, SND_PCM_STREAM_PLAYBACK);
    if (alsa.ctl_pcm_info(ctl, info) == 0) ++count;
  }
  alsa.pcm_info_free(info);
  alsa.ctl_close(ctl);
  return count;
}

// The card numbers of the kernel's sound cards: the control devices in
// /dev/snd, as ALSA finds them, in order.
std::vector<int> KernelSoundCards() {
  std::vector<int> cards;
  DIR* dir = ::opendir("/dev/snd");
  if (!dir) return cards;
  while (const dirent* entry = ::readdir(dir)) {
    int card = -1;
    char end = 0;
    if (std::sscanf(entry->d_name, "controlC%d%c", &card, &end) == 1 && card >= 0 && card < 32)
      cards.push_back(card);
  }
  ::closedir(dir);
  std::sort(cards.begin(), cards.end());
  return cards;
}

}  // namespace

std::unique_ptr<Output> MakeAlsaOutput() {
  return std::make_unique<AlsaOutput>();
}

unsigned CountAlsaPlaybackDevices() {
  const char* chosen = std::getenv("ZT_ALSA_PCM");
  const bool named = chosen && *chosen;
  // The sound cards the kernel has: without one there is nothing to count,
  // and neither ALSA is loaded nor its 32 card numbers tried one by one.
  const std::vector<int> cards = named ? std::vector<int>{} : KernelSoundCards();
  if (!named && cards.empty()) return 0;
  AlsaUse alsa(Alsa());
  if (!alsa) return 0;
  if (named) {
    snd_pcm_t* pcm = nullptr;
    if (alsa->pcm_open(&pcm, chosen, SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) < 0) return 0;
    alsa->pcm_close(pcm);
    return 1;
  }
  unsigned count = 0;
  for (int card : cards) count += CountCardDevices(*alsa, card);
  return count;
}

void CloseSoundLibraries() {
  // Closing libasound frees ALSA's global configuration cache first.
  Alsa().CloseIfUnused();
  Sndfile().CloseIfUnused();
}

}  // namespace zt::mm
