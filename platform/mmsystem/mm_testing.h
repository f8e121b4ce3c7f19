// Test hooks of the sound module.
#pragma once

#include "output.h"

namespace zt::mm::testing {

// Replaces the wave device by outputs from `factory` (one per sound played);
// waveOutGetNumDevs then reports one device. An empty factory restores ALSA.
// Stops any sound playing first.
void SetOutputFactory(OutputFactory factory);

// True while a sound is playing or about to.
bool SoundPlaying();
// Returns once no sound plays.
void WaitUntilQuiet();

// Whether libasound / libsndfile are open now (they close when idle after
// their last use).
bool AlsaOpen();
bool SndfileOpen();

}  // namespace zt::mm::testing
