// Where decoded samples go: the wave device (ALSA), or, in tests, a sink
// that records them. One output plays one sound on the player's thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

namespace zt::mm {

// Interleaved signed 16-bit samples at this rate and channel count.
struct Format {
  int rate = 0;
  int channels = 0;
};

class Output {
 public:
  virtual ~Output() = default;
  // Prepares the device for the format; false when it cannot.
  virtual bool Open(const Format& format) = 0;
  // Queues `frames` frames, blocking while the device is full. False on a
  // device failure (the sound then ends).
  virtual bool Write(const int16_t* samples, size_t frames) = 0;
  // The sound ended: let what is queued play out.
  virtual void Finish() = 0;
  // The sound was cut off: discard what is queued.
  virtual void Abort() = 0;
  // Called from another thread while Write may block: make it return soon.
  // Thread-safe; the default does nothing (writes are short anyway).
  virtual void Interrupt() {}
};

using OutputFactory = std::function<std::unique_ptr<Output>()>;

// The ALSA output on the configured PCM (ZT_ALSA_PCM, else "default").
std::unique_ptr<Output> MakeAlsaOutput();
// ALSA playback devices: the PCM named by ZT_ALSA_PCM when set (1 if it
// opens, else 0), otherwise the playback PCM devices of all cards.
unsigned CountAlsaPlaybackDevices();
// Closes libasound (freeing ALSA's global configuration cache) and
// libsndfile, each unless something uses it now. They close by themselves
// when idle after their last use; this is for the end of the program.
void CloseSoundLibraries();

}  // namespace zt::mm
