// The real ALSA path: device counting and one sound played through ALSA's
// file plugin, a configured device that does not exist, and the sound
// libraries closed when idle.
#include <dlfcn.h>

#include <cstring>
#include <string>
#include <thread>

#include "kernel/idle.h"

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

namespace zt::mm::testing {
namespace {

// libasound is in the process only while the sound module has it open.
bool AlsaMapped() {
  void* so = dlopen("libasound.so.2", RTLD_NOW | RTLD_NOLOAD);
  if (so) dlclose(so);
  return so != nullptr;
}

class SoundLibrariesTest : public AlsaTest {
 protected:
  void SetUp() override {
    AlsaTest::SetUp();
    zt::RunIdleTasks();
    ASSERT_FALSE(AlsaOpen());
    ASSERT_FALSE(AlsaMapped());
  }
  void ExpectClosedWhenIdle() {
    zt::RunIdleTasks();
    EXPECT_FALSE(AlsaOpen());
    EXPECT_FALSE(SndfileOpen());
    EXPECT_FALSE(AlsaMapped());
  }
};

TEST_F(SoundLibrariesTest, DeviceCountOpensAlsaUntilIdle) {
  setenv("ZT_ALSA_PCM", "null", 1);
  EXPECT_EQ(waveOutGetNumDevs(), 1u);
  EXPECT_TRUE(AlsaOpen());
  ExpectClosedWhenIdle();
  EXPECT_EQ(waveOutGetNumDevs(), 1u);  // opened again
  ExpectClosedWhenIdle();
}

TEST_F(SoundLibrariesTest, StayOpenWhileASoundPlaysAndCloseAfterIt) {
  MakeWav("A.WAV", 1);
  setenv("ZT_ALSA_PCM", "null", 1);
  ASSERT_TRUE(sndPlaySound("C:\\SND\\A.WAV", SND_ASYNC | SND_LOOP | SND_NODEFAULT));
  zt::RunIdleTasks();
  EXPECT_TRUE(SoundPlaying());
  EXPECT_TRUE(AlsaOpen());
  EXPECT_TRUE(SndfileOpen());
  sndPlaySound(nullptr, SND_ASYNC);
  WaitUntilQuiet();
  ExpectClosedWhenIdle();
}

TEST_F(SoundLibrariesTest, IdleClosesNeverPullALibraryFromUnderASound) {
  MakeWav("A.WAV", 2, 400);
  setenv("ZT_ALSA_PCM", "null", 1);
  std::atomic<bool> done{false};
  std::thread idle([&] {
    while (!done) zt::RunIdleTasks();
  });
  for (int i = 0; i < 30; ++i) {
    EXPECT_TRUE(sndPlaySound("C:\\SND\\A.WAV", (i % 2 ? SND_ASYNC : SND_SYNC) | SND_NODEFAULT));
    EXPECT_EQ(waveOutGetNumDevs(), 1u);
  }
  WaitUntilQuiet();
  done = true;
  idle.join();
  ExpectClosedWhenIdle();
  EXPECT_EQ(bells_, 0);
}

TEST_F(SoundLibrariesTest, ASoundPlaysTheSameAfterTheLibrariesClosed) {
  auto samples = MakeWav("A.WAV", 3, 3000, 11025, 1);
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    auto raw = root_ / ("out" + std::to_string(round) + ".raw");
    std::string pcm = "file:FILE=" + raw.string() + ",FORMAT=raw";
    setenv("ZT_ALSA_PCM", pcm.c_str(), 1);
    ASSERT_TRUE(sndPlaySound("C:\\SND\\A.WAV", SND_SYNC));
    WaitUntilQuiet();
    ExpectClosedWhenIdle();
    std::vector<char> bytes = ReadBytes(raw);
    ASSERT_EQ(bytes.size(), samples.size() * sizeof(int16_t));
    EXPECT_EQ(std::memcmp(bytes.data(), samples.data(), bytes.size()), 0);
  }
}

}  // namespace
}  // namespace zt::mm::testing
