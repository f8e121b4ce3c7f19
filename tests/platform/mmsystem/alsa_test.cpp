// The real ALSA path: device counting and one sound played through ALSA's
// file plugin, and a configured device that does not exist.
#include <cstring>

#include "sound_fixture.h"

namespace zt::mm::testing {
namespace {

class AlsaTest : public SoundTest {
 protected:
  void SetUp() override {
    SoundTest::SetUp();
    SetOutputFactory({});  // the real ALSA output
  }
};

TEST_F(AlsaTest, NoDeviceCountsZeroAndPlaysNothing) {
  MakeWav("A.WAV", 1);
  setenv("ZT_ALSA_PCM", "zt_no_such_device", 1);
  EXPECT_EQ(waveOutGetNumDevs(), 0u);
  EXPECT_FALSE(sndPlaySound("C:\\SND\\A.WAV", SND_ASYNC | SND_NODEFAULT));
  EXPECT_FALSE(sndPlaySound("C:\\SND\\A.WAV", SND_SYNC));
  EXPECT_EQ(bells_, 1);
  EXPECT_FALSE(SoundPlaying());
}

TEST_F(AlsaTest, PlaysAWaveFileThroughTheFilePlugin) {
  auto samples = MakeWav("A.WAV", 7, 4000, 8000, 2);
  auto raw = root_ / "out.raw";
  std::string pcm = "file:FILE=" + raw.string() + ",FORMAT=raw";
  setenv("ZT_ALSA_PCM", pcm.c_str(), 1);
  EXPECT_EQ(waveOutGetNumDevs(), 1u);
  ASSERT_TRUE(sndPlaySound("C:\\SND\\A.WAV", SND_SYNC));
  std::vector<char> bytes = ReadBytes(raw);
  ASSERT_EQ(bytes.size(), samples.size() * sizeof(int16_t));
  EXPECT_EQ(std::memcmp(bytes.data(), samples.data(), bytes.size()), 0);
}

}  // namespace
}  // namespace zt::mm::testing

namespace zt::mm::testing {
namespace {

TEST_F(AlsaTest, ExitWhileASoundLoopsStopsItAndEndsCleanly) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  MakeWav("A.WAV", 1);
  setenv("ZT_ALSA_PCM", "null", 1);
  // In a child: a looping sound on ALSA's null device, then exit. The
  // sound module must stop it and join its thread: a thread still running
  // at exit ends the process abnormally (as does a leak under the
  // sanitizers).
  EXPECT_EXIT(
      {
        if (!sndPlaySound("C:\\SND\\A.WAV", SND_ASYNC | SND_LOOP | SND_NODEFAULT)) std::exit(3);
        if (!SoundPlaying()) std::exit(4);
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace zt::mm::testing
