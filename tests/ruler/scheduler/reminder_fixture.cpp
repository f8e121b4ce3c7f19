/*
 * Starts the clock program with its sound and alert calls replaced by recorders. SetUp lets the
 * base fixture prepare first, then installs the replacements and empties the shared records. A
 * test then starts the program, sets the clock, puts reminders straight into the program's table,
 * runs a tick and reads what was recorded. The records are static because the replacements are
 * plain functions with no fixture object to reach.
 */
#include "reminder_fixture.h"

#include <fstream>

#include "data/daynumber.h"
#include "data/settings.h"
#include "ruler/chimes.h"
#include "ruler/drag.h"
#include "ruler/scheduler.h"
#include "ruler/state.h"
#include "ruler/tick.h"
#include "ruler/window.h"

std::vector<PlayedSound> ReminderTest::sounds;
std::vector<ShownAlert> ReminderTest::alerts;
std::deque<int> ReminderTest::alertAnswers;
std::function<void()> ReminderTest::duringAlert;
int ReminderTest::flashTicks = 0;

namespace {

BOOL RecordSound(LPCSTR name, UINT flags) {
  // A null name is swapped for text first, since a std::string must not be built from null.
  ReminderTest::sounds.push_back({name ? name : "<stop>", flags});
  return TRUE;
}

LRESULT CALLBACK FlashRoutingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_TIMER && wParam == FlashTimer) {
    ++ReminderTest::flashTicks;
    FlashTick(hwnd);
    return 0;
  }
  return RulerWndProc(hwnd, message, wParam, lParam);
}

}  // namespace

void ReminderTest::RouteFlashTimer() {
  flashTicks = 0;
  SetWindowLong(rulerWindow, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&FlashRoutingProc));
}

WORD ReminderTest::Today() {
  return DayNumberFromDate(1996, 3, 12);
}

void ReminderTest::SetUp() {
  RulerTest::SetUp();
  schedulerSeams.playSound = RecordSound;
  schedulerSeams.alertPopup = StandInAlert;
  sounds.clear();
  alerts.clear();
  alertAnswers.clear();
  duringAlert = nullptr;
}

void ReminderTest::TearDown() {
  // The lambda may hold references to the test body's locals, which are gone by now.
  duringAlert = nullptr;
  RulerTest::TearDown();
}

void ReminderTest::StartWith(const std::string& settings) {
  WriteSettings("LastVersionRun=1\nDisplayFirstTimeMsg=0\n" + settings);
  CreateHelpFile();
  ASSERT_TRUE(Start());
  waveDevicePresent = TRUE;
}

void ReminderTest::SetClock(int h, int m, int s, int dayOffset) {
  int year, month, day;
  // Going through the day number carries offsets over month ends: -12 gives 29 February 1996.
  DateFromDayNumber(static_cast<WORD>(Today() + dayOffset), &year, &month, &day);
  zt::SetVirtualWallClock(
      {year, month, day, h, m, s, DayOfWeek(static_cast<WORD>(Today() + dayOffset))});
}

void ReminderTest::Tick() {
  MainTick(rulerWindow);  // the clock, the repaint, the chimes, the pass
  zt::headless::PumpUntilIdle();
}

int ReminderTest::Add(WORD date, WORD time, BYTE frequency, BYTE flags, const char* text,
                      const char* location, WORD duration) {
  ReminderRecord& r = reminderTable[reminderCount];
  // Tests empty the table by resetting the count alone, so the slot may still hold an old record
  // and its run-time flags.
  r = ReminderRecord{};
  r.date = date;
  r.time = time;
  r.frequency = frequency;
  r.flags = flags;
  r.duration = duration;
  lstrcpyn(r.text, text, sizeof r.text);
  lstrcpyn(r.location, location, sizeof r.location);
  return reminderCount++;
}

int ReminderTest::StandInAlert(HWND, LPARAM param) {
  const int slot = HIWORD(param);
  // Noted before `duringAlert` runs, as ticks inside it may change the table.
  alerts.push_back(
      {static_cast<short>(LOWORD(param)), slot, reminderTable[slot].date, popupFocusWindow});
  // Runs before an answer is taken, so an alert nested in here would use the front answer first.
  if (duringAlert) duringAlert();
  if (alertAnswers.empty()) return 1;
  const int answer = alertAnswers.front();
  alertAnswers.pop_front();
  return answer;
}

std::vector<WORD> ReminderTest::DatesInFile() const {
  std::ifstream in(root_ / "ZT" / "ZENTRAVE.DAT", std::ios::binary);
  std::vector<WORD> dates;
  // A missing file gives an empty list, and a trailing partial record is not counted.
  ReminderRecord r;
  while (in.read(reinterpret_cast<char*>(&r), sizeof r)) dates.push_back(r.date);
  return dates;
}
