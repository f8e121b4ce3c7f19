// The beep of MessageBeep: the [sounds] entry for the icon type, else the
// default beep (the display bell, or a generated tone without one).
#include <algorithm>
#include <cstdlib>

#include "mmsystem/host.h"
#include "sound_fixture.h"
#include "winapi/user.h"

namespace zt::mm::testing {
namespace {

TEST_F(SoundTest, MessageBeepPlaysTheSoundsEntryOfItsIconType) {
  struct Case {
    UINT type;
    const char* entry;
  };
  const Case cases[] = {{MB_ICONHAND, "SystemHand"},
                        {MB_ICONQUESTION, "SystemQuestion"},
                        {MB_ICONEXCLAMATION | MB_OKCANCEL, "SystemExclamation"},
                        {MB_ICONASTERISK, "SystemAsterisk"},
                        {MB_OK, "SystemDefault"}};
  std::vector<std::vector<int16_t>> expected;
  for (const Case& c : cases) {
    std::string file = std::string(c.entry) + ".WAV";
    expected.push_back(MakeWav(file.substr(6), int(expected.size()) + 1, 300));
    std::string value = "C:\\SND\\" + file.substr(6) + ", " + c.entry + " sound";
    ASSERT_TRUE(WriteProfileString("sounds", c.entry, value.c_str()));
  }
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].entry);
    PlayMessageBeep(cases[i].type);
    ASSERT_TRUE(recorder_->WaitEnded(i));
    EXPECT_EQ(recorder_->Sounds()[i].samples, expected[i]);
  }
  EXPECT_EQ(bells_, 0);
  // 0xFFFFFFFF is the plain beep even with a SystemDefault sound.
  PlayMessageBeep(0xFFFFFFFFu);
  EXPECT_EQ(bells_, 1);
}

TEST_F(SoundTest, MessageBeepWithoutAPlayableEntryRingsTheBell) {
  ASSERT_TRUE(WriteProfileString("sounds", "SystemHand", "C:\\SND\\GONE.WAV,Critical Stop"));
  ASSERT_TRUE(WriteProfileString("sounds", "SystemQuestion", ",Question"));
  PlayMessageBeep(MB_ICONHAND);      // the entry's file is missing
  PlayMessageBeep(MB_ICONQUESTION);  // the entry names no file
  PlayMessageBeep(MB_ICONASTERISK);  // no entry
  EXPECT_EQ(bells_, 3);
  EXPECT_TRUE(recorder_->Sounds().empty());
}

TEST_F(SoundTest, DefaultBeepWithoutABellIsAShortTone) {
  SetDefaultBeep({});
  PlayMessageBeep(MB_ICONEXCLAMATION);
  ASSERT_TRUE(recorder_->WaitEnded(0));
  RecordedSound tone = recorder_->Sounds()[0];
  EXPECT_EQ(tone.end, RecordedSound::End::kFinished);
  EXPECT_EQ(tone.format.channels, 1);
  double seconds = double(tone.samples.size()) / tone.format.rate;
  EXPECT_GT(seconds, 0.05);
  EXPECT_LT(seconds, 0.5);
  int16_t peak = 0;
  for (int16_t v : tone.samples) peak = std::max<int16_t>(peak, v);
  EXPECT_GT(peak, 3000);  // audible, not silence
  // Soft edges: no click at either end.
  EXPECT_LT(std::abs(tone.samples.front()), 200);
  EXPECT_LT(std::abs(tone.samples.back()), 200);
}

}  // namespace
}  // namespace zt::mm::testing
