// sndPlaySound on the recording output: background and synchronous play,
// cut-off, SND_NOSTOP, stopping, looping, names and unplayable files.
#include <cstring>
#include <thread>

#include "sound_fixture.h"

namespace zt::mm::testing {
namespace {

using End = RecordedSound::End;

TEST_F(SoundTest, AsyncReturnsWhileTheSoundPlaysAndPlaysItWhole) {
  auto samples = MakeWav("A.WAV", 1, 3000, 11025, 2);
  // Holding before the call makes the test decisive: a call that waited for the end of the sound
  // could not return, since Release comes later.
  recorder_->Hold();
  ASSERT_TRUE(sndPlaySound("C:\\SND\\A.WAV", SND_ASYNC));
  // Returned with the sound held mid-way: it plays in the background.
  ASSERT_TRUE(recorder_->WaitHeld(0));
  EXPECT_TRUE(SoundPlaying());
  recorder_->Release();
  // Playback goes on in the background, so the recording is complete only after this wait.
  ASSERT_TRUE(recorder_->WaitEnded(0));
  auto sounds = recorder_->Sounds();
  ASSERT_EQ(sounds.size(), 1u);
  EXPECT_EQ(sounds[0].format.rate, 11025);
  EXPECT_EQ(sounds[0].format.channels, 2);
  EXPECT_EQ(sounds[0].end, End::kFinished);
  EXPECT_EQ(sounds[0].samples, samples);
}

TEST_F(SoundTest, SyncReturnsWhenTheSoundHasPlayed) {
  auto samples = MakeWav("A.WAV", 1);
  // The file was written as A.WAV; the lower-case path must still find it. No wait follows,
  // because a synchronous call has to leave the recording finished when it returns.
  ASSERT_TRUE(sndPlaySound("c:\\snd\\a.wav", SND_SYNC));
  auto sounds = recorder_->Sounds();
  ASSERT_EQ(sounds.size(), 1u);
  EXPECT_EQ(sounds[0].end, End::kFinished);
  EXPECT_EQ(sounds[0].samples, samples);
  EXPECT_FALSE(SoundPlaying());
}

TEST_F(SoundTest, NewSoundCutsOffTheOnePlaying) {
  // Long enough that the hold catches it with samples still to come, which the size check below
  // relies on.
  MakeWav("A.WAV", 1, 20000);
  auto second = MakeWav("B.WAV", 2);
  recorder_->Hold();
  ASSERT_TRUE(sndPlaySound("C:\\SND\\A.WAV", SND_ASYNC));
  ASSERT_TRUE(recorder_->WaitHeld(0));
  ASSERT_TRUE(sndPlaySound("C:\\SND\\B.WAV", SND_ASYNC));  // A is still held mid-way
  ASSERT_TRUE(recorder_->WaitHeld(1));
  recorder_->Release();
  // Only the second sound is waited for. The first must already be marked aborted by then, as a
  // new sound ends the old one.
  ASSERT_TRUE(recorder_->WaitEnded(1));
  auto sounds = recorder_->Sounds();
  ASSERT_EQ(sounds.size(), 2u);
  EXPECT_EQ(sounds[0].end, End::kAborted);
  EXPECT_LT(sounds[0].samples.size(), 20000u);
  EXPECT_EQ(sounds[1].end, End::kFinished);
  EXPECT_EQ(sounds[1].samples, second);
}

TEST_F(SoundTest, NoStopPlaysNothingWhileASoundPlays) {
  auto first = MakeWav("A.WAV", 1);
  auto second = MakeWav("B.WAV", 2);
  recorder_->Hold();
  ASSERT_TRUE(sndPlaySound("C:\\SND\\A.WAV", SND_ASYNC));
  ASSERT_TRUE(recorder_->WaitHeld(0));
  EXPECT_FALSE(sndPlaySound("C:\\SND\\B.WAV", SND_ASYNC | SND_NOSTOP));
  recorder_->Release();
  // Once released, the first sound runs to its own end; the refused call must not have cut it
  // short.
  WaitUntilQuiet();
  auto sounds = recorder_->Sounds();
  ASSERT_EQ(sounds.size(), 1u);
  EXPECT_EQ(sounds[0].end, End::kFinished);
  EXPECT_EQ(sounds[0].samples, first);
  EXPECT_EQ(bells_, 0);  // refused is not failed: no default sound

  // With nothing playing, SND_NOSTOP plays.
  ASSERT_TRUE(sndPlaySound("C:\\SND\\B.WAV", SND_SYNC | SND_NOSTOP));
  // Index 1 is the second sound ever recorded, so the refused attempt left no entry of its own.
  EXPECT_EQ(recorder_->Sounds().at(1).samples, second);
}

TEST_F(SoundTest, NullNameStopsTheSoundPlaying) {
  MakeWav("A.WAV", 1);
  EXPECT_TRUE(sndPlaySound(nullptr, SND_ASYNC));  // nothing playing: harmless
  recorder_->Hold();
  ASSERT_TRUE(sndPlaySound("C:\\SND\\A.WAV", SND_ASYNC));
  ASSERT_TRUE(recorder_->WaitHeld(0));
  EXPECT_TRUE(sndPlaySound(nullptr, SND_ASYNC));
  // Checked without a wait: the stop must be complete by the time the call returns.
  EXPECT_FALSE(SoundPlaying());
  // A.WAV is entry 0, so the earlier null call with nothing playing recorded no sound.
  EXPECT_EQ(recorder_->Sounds().at(0).end, End::kAborted);
}

TEST_F(SoundTest, LoopRepeatsUntilStopped) {
  auto samples = MakeWav("A.WAV", 1, 700);
  ASSERT_TRUE(sndPlaySound("C:\\SND\\A.WAV", SND_LOOP));  // looping implies background
  // The recording may still be empty when the predicate first runs, hence the check before s[0].
  // Three rounds of 700 mono frames are 2100 samples.
  ASSERT_TRUE(recorder_->WaitFor(
      [&](const auto& s) { return !s.empty() && s[0].samples.size() >= 3 * samples.size(); }));
  sndPlaySound(nullptr, SND_ASYNC);
  auto played = recorder_->Sounds().at(0);
  EXPECT_EQ(played.end, End::kAborted);
  // The modulo maps index 700 back to sample 0, so a gap or a doubled sample at the seam between
  // two rounds shows up as a mismatch.
  for (size_t i = 0; i < 3 * samples.size(); ++i) {
    ASSERT_EQ(played.samples[i], samples[i % samples.size()]) << "at " << i;
  }
}

TEST_F(SoundTest, FindsNamesWithoutDirectoryAndSoundsEntries) {
  auto inWindows = TestSamples(500, 1, 3);
  // Lies outside SND, where a bare file name without a directory is expected to be found.
  WriteWav(root_ / "WINDOWS" / "CHIME.WAV", inWindows, 8000, 1);
  auto named = MakeWav("ALARM.WAV", 4);
  // The path ends at the comma; the text after it is a description and must not become part of the
  // file name.
  ASSERT_TRUE(WriteProfileString("sounds", "MyAlarm", "C:\\SND\\ALARM.WAV,My alarm"));

  ASSERT_TRUE(sndPlaySound("chime.wav", SND_SYNC));
  ASSERT_TRUE(sndPlaySound("MyAlarm", SND_SYNC));
  auto sounds = recorder_->Sounds();
  ASSERT_EQ(sounds.size(), 2u);
  EXPECT_EQ(sounds[0].samples, inWindows);
  EXPECT_EQ(sounds[1].samples, named);
}

TEST_F(SoundTest, MemoryImageIsCopiedBeforeTheCallReturns) {
  auto samples = MakeWav("A.WAV", 5);
  std::vector<char> image = ReadBytes(root_ / "SND" / "A.WAV");
  // The hold keeps playback from finishing before the buffer is wiped, so a sound still reading
  // the caller's memory would give itself away.
  recorder_->Hold();
  // With SND_MEMORY the first argument points at the wave file's bytes, not at a name.
  ASSERT_TRUE(sndPlaySound(image.data(), SND_ASYNC | SND_MEMORY));
  std::fill(image.begin(), image.end(), '\0');  // the caller reuses its buffer
  recorder_->Release();
  ASSERT_TRUE(recorder_->WaitEnded(0));
  EXPECT_EQ(recorder_->Sounds().at(0).samples, samples);
}

TEST_F(SoundTest, CallsFromTwoThreadsLeaveNoSoundHanging) {
  MakeWav("A.WAV", 1, 3000);
  // Plays and stops interleave in an order that differs from run to run, so the test checks only
  // what holds for every order.
  auto player = [] {
    for (int i = 0; i < 40; ++i) sndPlaySound("C:\\SND\\A.WAV", SND_ASYNC);
  };
  auto stopper = [] {
    for (int i = 0; i < 40; ++i) sndPlaySound(nullptr, SND_ASYNC);
  };
  std::thread a(player), b(stopper);
  a.join();
  b.join();
  WaitUntilQuiet();
  auto sounds = recorder_->Sounds();
  // Each of the 40 plays must be recorded, even one cut off at once, while the 40 stops add
  // nothing.
  EXPECT_EQ(sounds.size(), 40u);
  // After the quiet wait a sound may have finished or been aborted, but none may still count as
  // playing.
  for (const RecordedSound& s : sounds) EXPECT_NE(s.end, End::kPlaying);
}

// Files that are not playable wave files, and what each contains.
struct BadFile {
  const char* what;
  std::vector<char> bytes;  // empty: the file does not exist
};

// The parameter is an index into the list that BadFiles returns.
class UnplayableTest : public SoundTest, public ::testing::WithParamInterface<int> {};

std::vector<BadFile> BadFiles(const std::vector<char>& good) {
  // A RIFF header takes 12 bytes and a chunk header 8, so 20 bytes end just before the format
  // fields.
  std::vector<char> truncated(good.begin(), good.begin() + 20);
  // 44 bytes are the 12-byte RIFF header, the 24-byte format chunk and the 8-byte data chunk
  // header, which still announces samples that are gone.
  std::vector<char> noData(good.begin(), good.begin() + 44);
  std::vector<char> garbage(600);
  // A fixed formula gives the same bytes on every run.
  for (size_t i = 0; i < garbage.size(); ++i) garbage[i] = char(i * 131 + 7);
  std::vector<char> badHeader = good;
  // Offset 8 holds the form type, after "RIFF" and the length. Everything else stays valid, so
  // only the form type can cause the refusal.
  std::memcpy(badHeader.data() + 8, "JUNK", 4);
  return {{"missing", {}},
          {"truncated header", truncated},
          {"header without samples", noData},
          {"garbage", garbage},
          {"not a WAVE form", badHeader}};
}

TEST_P(UnplayableTest, PlaysNothingAndOnlyTheDefaultSoundWithoutNoDefault) {
  MakeWav("GOOD.WAV", 1);
  BadFile bad = BadFiles(ReadBytes(root_ / "SND" / "GOOD.WAV")).at(size_t(GetParam()));
  SCOPED_TRACE(bad.what);
  // The "missing" case has no bytes, so BAD.WAV is never created for it.
  if (!bad.bytes.empty()) {
    std::ofstream(root_ / "SND" / "BAD.WAV", std::ios::binary)
        .write(bad.bytes.data(), std::streamsize(bad.bytes.size()));
  }
  // The SND_NODEFAULT call comes first, while the bell count is still zero; the same call without
  // the flag must then raise it to exactly one.
  EXPECT_FALSE(sndPlaySound("C:\\SND\\BAD.WAV", SND_ASYNC | SND_NODEFAULT));
  EXPECT_EQ(bells_, 0);
  EXPECT_FALSE(sndPlaySound("C:\\SND\\BAD.WAV", SND_ASYNC));
  EXPECT_EQ(bells_, 1);
  EXPECT_TRUE(recorder_->Sounds().empty());

  // The default sound is the SystemDefault entry when one is set.
  auto fallback = MakeWav("DING.WAV", 6);
  ASSERT_TRUE(WriteProfileString("sounds", "SystemDefault", "C:\\SND\\DING.WAV,Default Beep"));
  // The result stays FALSE although the fallback plays, since it reports on the requested sound.
  // SND_SYNC lets the recording be read straight away.
  EXPECT_FALSE(sndPlaySound("C:\\SND\\BAD.WAV", SND_SYNC));
  // Still the one beep from before: the SystemDefault sound replaces the beep rather than adding
  // to it.
  EXPECT_EQ(bells_, 1);
  ASSERT_EQ(recorder_->Sounds().size(), 1u);
  EXPECT_EQ(recorder_->Sounds()[0].samples, fallback);
}

// The end of the range is exclusive: indices 0 to 4 match the five entries of BadFiles, and a new
// entry needs a larger bound.
INSTANTIATE_TEST_SUITE_P(Files, UnplayableTest, ::testing::Range(0, 5));

TEST_F(SoundTest, DeviceThatCannotOpenFailsWithTheDefaultBeep) {
  MakeWav("A.WAV", 1);
  recorder_->FailOpen(true);
  EXPECT_FALSE(sndPlaySound("C:\\SND\\A.WAV", SND_ASYNC | SND_NODEFAULT));
  EXPECT_EQ(bells_, 0);
  EXPECT_FALSE(sndPlaySound("C:\\SND\\A.WAV", SND_SYNC));
  EXPECT_EQ(bells_, 1);
  EXPECT_FALSE(SoundPlaying());
  // A failed open must leave nothing behind that blocks the next sound.
  recorder_->FailOpen(false);
  EXPECT_TRUE(sndPlaySound("C:\\SND\\A.WAV", SND_SYNC));
}

}  // namespace
}  // namespace zt::mm::testing
