// The clock program started on the headless backend (the ruler fixture),
// with the scheduler's state reset, the sound calls recorded and the
// alert popup stood in for unless a test asks for the real one.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "../ruler_fixture.h"
#include "data/reminders.h"

struct PlayedSound {
  std::string name;  // "<stop>" for the call that stops a sound
  UINT flags;
  bool operator==(const PlayedSound&) const = default;
};

struct ShownAlert {
  int mode;
  int slot;
  WORD date;  // of the record as the popup came up
  HWND focusNoted;
};

class ReminderTest : public RulerTest {
 protected:
  // Tuesday 12 March 1996, the fixture's day.
  static WORD Today();

  void SetUp() override;
  void TearDown() override;

  // Routes the ruler window's timer 3 to FlashTick, counting the ticks, as
  // the ruler window procedure does once it hands timer 3 on.
  static void RouteFlashTimer();
  // Starts the program with these settings lines; wave device present.
  void StartWith(const std::string& settings);
  // The wall clock set to today (plus `dayOffset`) at h:m:s; the
  // monotonic clock does not move.
  static void SetClock(int h, int m, int s = 0, int dayOffset = 0);
  // The main tick as the ruler window runs it: clock, chimes, pass.
  static void Tick();
  static int Add(WORD date, WORD time, BYTE frequency, BYTE flags, const char* text = "",
                 const char* location = "", WORD duration = 0);
  // The stand-in alert: records, runs `duringAlert`, answers from
  // `alertAnswers` (then 1).
  static int StandInAlert(HWND owner, LPARAM param);
  // The reminder file as written: the dates of its records.
  std::vector<WORD> DatesInFile() const;

 public:
  // What the stand-ins saw and will answer.
  static std::vector<PlayedSound> sounds;
  static std::vector<ShownAlert> alerts;
  static std::deque<int> alertAnswers;
  static std::function<void()> duringAlert;
  static int flashTicks;
};
