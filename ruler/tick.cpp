// The main tick (timer 1): the clock, the repaint of the elapsed fill and
// of the time text, another try at a save that failed, and once, at the
// first tick, the integrity check of the program's own file, made once the
// ruler is on the screen.
#include <algorithm>
#include <cstdlib>

#include "data/daynumber.h"
#include "data/reminder_file.h"
#include "data/reminders.h"
#include "data/settings.h"
#include "ruler/chimes.h"
#include "ruler/geometry.h"
#include "ruler/messages.h"
#include "ruler/scheduler.h"
#include "ruler/seams.h"
#include "ruler/state.h"
#include "ruler/tick.h"
#include "winapi/kernel.h"

namespace {

constexpr int kStripWidth = 10;
constexpr int64_t kJumpSeconds = 60;
constexpr BYTE kClearedOnJump = 0x10 | 0x20 | EarlyWarningGiven;

// The first tick checks the program file; a corrupt file ends the program.
// The ruler is painted first, so its image does not wait for the read of
// the whole file.
BOOL ProgramFileChecked(HWND hwnd) {
  if (programFileChecked) return !programFileCorrupt;
  programFileChecked = TRUE;
  UpdateWindow(hwnd);
  if (SeamProgramFileIntact()) return TRUE;
  programFileCorrupt = TRUE;
  ShowProgramMessage(hwnd, msgCorruptProgram, MB_OK | MB_ICONEXCLAMATION);
  PostQuitMessage(0);
  return FALSE;
}

void ClockJumped(HWND hwnd, bool repaintRuler) {
  for (int i = 0; i < reminderCount; ++i) reminderTable[i].flags &= ~kClearedOnJump;
  if (repaintRuler) InvalidateRect(hwnd, nullptr, TRUE);
  if (mainDialogWindow) InvalidateRect(mainDialogWindow, nullptr, TRUE);
}

void ClockMoved(HWND hwnd) {
  if (todayShown) {
    // From the end painted last to the new end and a strip further: in a
    // minute the fill can grow by more than the strip (a short span on a
    // wide window).
    const int end = TickElapsedWidth();
    const RECT strip = {leftMargin + std::min(elapsedWidth, end), 0,
                        leftMargin + std::max(elapsedWidth, end) + kStripWidth, clientHeight};
    // Smoothed text drawn again over itself darkens its edges, so a strip
    // reaching into the text (a full ruler) is erased first.
    RECT overlap;
    InvalidateRect(hwnd, &strip, IntersectRect(&overlap, &strip, &textRect));
  }
  if (TimeDisplay && (tickMinute != shownMinute || tickHour != shownHour))
    InvalidateRect(hwnd, &textRect, TRUE);
}

}  // namespace

void ReadClock() {
  DOSDATETIME now;
  DosGetDateTime(&now);
  tickHour = now.hour;
  tickMinute = now.minute;
  const WORD day = DayNumberFromDate(now.year, now.month, now.day);
  tickSeconds = static_cast<int64_t>(day) * 86400 + now.hour * 3600 + now.minute * 60 + now.second;
  todayShown = !mainDialogWindow || day == displayedDay;
}

void MainTick(HWND hwnd) {
  if (programFileCorrupt) return;
  ReadClock();
  const bool jump =
      tickHour < hourAtLastPaint || std::llabs(tickSeconds - timeAtLastPaint) > kJumpSeconds;
  // The first paint, made for the check, shows this very reading: the
  // jump need not paint the ruler again.
  const bool firstCheck = !programFileChecked;
  if (!ProgramFileChecked(hwnd)) return;
  if (jump) ClockJumped(hwnd, !(firstCheck && timeAtLastPaint == tickSeconds));
  else ClockMoved(hwnd);
  ChimeIfDue();
  RetryUnsavedReminders();
  SchedulerPass();
}
