// Sounds as streams of interleaved 16-bit frames: wave files decoded by
// libsndfile, and the generated tone of the default beep.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "output.h"

namespace zt::mm {

class Source {
 public:
  virtual ~Source() = default;
  virtual Format format() const = 0;
  // Up to `frames` frames into `samples`; 0 at the end.
  virtual size_t Read(int16_t* samples, size_t frames) = 0;
  // Back to the first frame (for looping); false when that fails.
  virtual bool Rewind() = 0;
};

// A wave file on the host; null when it is missing or not a playable wave
// file (bad header, no frames, an unusable rate or channel count).
std::unique_ptr<Source> OpenWaveFile(const std::string& hostPath);
// A wave file image in memory ("RIFF" header first). The image is copied,
// so the caller may free it at once. Null when it is not playable.
std::unique_ptr<Source> OpenWaveImage(const void* image);
// A short sine tone with soft edges: the beep when there is no display bell.
std::unique_ptr<Source> MakeBeepTone();

}  // namespace zt::mm
