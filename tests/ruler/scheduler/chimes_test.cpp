// The chimes: which slot sounds in which quarter-hour minute, once per
// minute, and none for a minute without a tick.
#include "data/settings.h"
#include "reminder_fixture.h"
#include "ruler/chimes.h"

namespace {

class ChimesTest : public ReminderTest {
 protected:
  void SetUp() override {
    ReminderTest::SetUp();
    StartWith("");
    lstrcpy(soundFiles[HourChimeSound], "HOUR.WAV");
    lstrcpy(soundFiles[HalfHourChimeSound], "HALF.WAV");
    lstrcpy(soundFiles[QuarterHourChimeSound], "QUARTER.WAV");
  }
  // The chime heard at the first tick of minute h:m, after a tick in the
  // minute before; "" for none.
  std::string ChimeAt(int h, int m) {
    SetClock(m == 0 ? h - 1 : h, m == 0 ? 59 : m - 1, 30);
    Tick();
    sounds.clear();
    SetClock(h, m);
    Tick();
    if (sounds.empty()) return "";
    EXPECT_EQ(sounds.size(), 1u);
    EXPECT_EQ(sounds[0].flags, static_cast<UINT>(SND_ASYNC));
    return sounds[0].name;
  }
};

struct ChimeCase {
  int chimes;
  int minute;
  const char* heard;
};

TEST_F(ChimesTest, EachQuarterHourSoundsTheFirstChimeThatApplies) {
  const ChimeCase cases[] = {
      {7, 0, "HOUR.WAV"},
      {7, 30, "HALF.WAV"},
      {7, 15, "QUARTER.WAV"},
      {4, 0, "QUARTER.WAV"},
      {4, 30, "QUARTER.WAV"},
      {4, 45, "QUARTER.WAV"},
      {3, 0, "HOUR.WAV"},
      {3, 30, "HALF.WAV"},
      {3, 15, ""},
      {2, 0, "HALF.WAV"},
      {1, 30, ""},
      {0, 0, ""},
      {7, 7, ""},
  };
  for (const auto& c : cases) {
    Chimes = c.chimes;
    EXPECT_EQ(ChimeAt(11, c.minute), c.heard) << "Chimes " << c.chimes << ", minute " << c.minute;
  }
}

TEST_F(ChimesTest, OneChimePerQuarterHourMinuteAndNoneForASkippedMinute) {
  Chimes = 4;
  for (int s = 0; s < 60; s += 5) {
    SetClock(11, 15, s);
    Tick();
  }
  EXPECT_EQ(sounds.size(), 1u);

  // No tick fell in 11:30: nothing is made up at 11:31.
  sounds.clear();
  SetClock(11, 29, 55);
  Tick();
  SetClock(11, 31, 0);
  Tick();
  EXPECT_TRUE(sounds.empty());
}

}  // namespace
