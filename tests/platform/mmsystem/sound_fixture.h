// A drive C: in a fresh temporary directory, wave files made with
// libsndfile, and the sound module pointed at a recording output.
#pragma once

#include <gtest/gtest.h>
#include <sndfile.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host_files.h"
#include "kernel/host.h"
#include "mmsystem/host.h"
#include "mmsystem/mm_testing.h"
#include "recording_output.h"
#include "temp_drive.h"
#include "winapi/kernel.h"
#include "winapi/mmsystem.h"

namespace zt::mm::testing {

// Distinct, recognisable samples: sound `seed` at frame i.
inline std::vector<int16_t> TestSamples(int frames, int channels, int seed) {
  // For stereo, i counts interleaved samples rather than frames, so 3000 frames of 2 channels fill
  // 6000 entries.
  std::vector<int16_t> s(size_t(frames) * size_t(channels));
  // The modulo keeps each value within -10000 to 9999, well inside int16_t. With seed 1 the
  // samples start at -9000, -8963, -8926.
  for (size_t i = 0; i < s.size(); ++i) s[i] = int16_t((int(i) * 37 + seed * 1000) % 20000 - 10000);
  return s;
}

inline void WriteWav(const std::filesystem::path& path, const std::vector<int16_t>& samples,
                     int rate, int channels) {
  SF_INFO info{};
  info.samplerate = rate;
  info.channels = channels;
  info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
  SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
  // A failed assertion returns from this function only; the caller carries on without a file.
  ASSERT_NE(f, nullptr) << sf_strerror(nullptr);
  // The call counts frames, so the interleaved sample count is divided by the channels.
  sf_writef_short(f, samples.data(), sf_count_t(samples.size() / size_t(channels)));
  sf_close(f);
}

inline std::vector<char> ReadBytes(const std::filesystem::path& path) {
  const std::string bytes = zt::test::ReadHostFile(path);
  return {bytes.begin(), bytes.end()};
}

class SoundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // An empty root would turn root_ / "SND" into a path relative to the working directory.
    ASSERT_FALSE(root_.empty());
    unsetenv("ZT_ALSA_PCM");
    InitKernel();
    std::filesystem::create_directories(root_ / "SND");
    recorder_ = std::make_shared<Recorder>();
    SetOutputFactory(recorder_->Factory());
    SetDefaultBeep([this] { ++bells_; });
  }
  void TearDown() override {
    // Stops whatever a test left playing before the output and the beep are replaced. The beep
    // callback captures this, so it must not outlive the fixture.
    sndPlaySound(nullptr, SND_ASYNC);
    SetOutputFactory({});
    SetDefaultBeep({});
    unsetenv("ZT_ALSA_PCM");
  }

  // A wave file C:\SND\<name> of sound `seed`; returns its samples.
  std::vector<int16_t> MakeWav(const std::string& name, int seed, int frames = 2000,
                               int rate = 8000, int channels = 1) {
    auto samples = TestSamples(frames, channels, seed);
    WriteWav(root_ / "SND" / name, samples, rate, channels);
    return samples;
  }

  zt::test::TempDrive drive_;
  // Initialised from drive_, which therefore has to be declared first.
  std::filesystem::path root_ = drive_.root();
  std::shared_ptr<Recorder> recorder_;
  std::atomic<int> bells_{0};
};

}  // namespace zt::mm::testing
