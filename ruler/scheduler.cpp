// The scheduler's pass, the flash timer and the playing of sounds.
#include "ruler/scheduler.h"

#include <algorithm>

#include "data/daynumber.h"
#include "data/reminder_file.h"
#include "data/reminders.h"
#include "data/seams.h"
#include "data/settings.h"
#include "ruler/geometry.h"
#include "ruler/state.h"

int editingIndex = -1;
HWND editorOpen = nullptr;
BOOL alertPopupOpen = FALSE;
int repeatAlarmArmed = 0;
HWND popupFocusWindow = nullptr;

SchedulerSeams schedulerSeams;

void ResetSchedulerState() {
  editingIndex = -1;
  editorOpen = nullptr;
  alertPopupOpen = FALSE;
  repeatAlarmArmed = 0;
  popupFocusWindow = nullptr;
  schedulerSeams = SchedulerSeams{};
}

namespace {

constexpr UINT kFlashMs = 500;
constexpr int kDueMinutes = 5;  // a reminder stays due for five minutes
constexpr int kSkip = 2;

enum class Answer { Ok, Skip, None };

// The alarm of a reminder that has gone off, and its popup unless the
// editor is open. A popup that ended because the program is ending was
// not answered.
Answer SoundAndShow(int i, int mode, BOOL due, BOOL notify) {
  repeatAlarmArmed = 0;
  if (!due && !notify) return Answer::Ok;
  if (reminderTable[i].flags & SoundAlarm) {
    PlaySlotSound(soundFiles[AlarmSound], SND_ASYNC);
    repeatAlarmArmed = RepeatAlarm;
  }
  if (editorOpen) return Answer::Ok;
  alertPopupOpen = TRUE;
  popupFocusWindow = GetFocus();
  const int result = SeamAlertPopup(rulerWindow, MAKELPARAM(mode, i));
  alertPopupOpen = FALSE;
  if (programEnding) return Answer::None;
  return result == kSkip ? Answer::Skip : Answer::Ok;
}

// A reminder that went off moves on to its next date, or goes.
void MoveOnOrDelete(int i, WORD today) {
  const WORD oldDate = reminderTable[i].date;
  if (reminderTable[i].frequency != Once) {
    AdvanceReminder(i);
    const WORD newDate = reminderTable[i].date;
    SeamRefreshCalendarDay(newDate);
    SaveReminders(FALSE);
    if (oldDate == today || newDate == today) InvalidateRect(rulerWindow, nullptr, TRUE);
  } else {
    DeleteReminder(i, TRUE);
  }
  SeamRefreshCalendarDay(oldDate);
}

void StartFlashing(ReminderRecord& r) {
  r.flags |= Flashing;
  if (!flashTimerRunning && rulerWindow)
    flashTimerRunning = SetTimer(rulerWindow, FlashTimer, kFlashMs, nullptr) != 0;
}

void GiveEarlyWarning(ReminderRecord& r) {
  if (r.flags & SoundEarlyWarning) PlaySlotSound(soundFiles[EarlyWarningSound], SND_ASYNC);
  if (r.flags & FlashEarlyWarning) StartFlashing(r);
  r.flags |= EarlyWarningGiven;
}

enum class Next { SameSlot, NextSlot, Stop };

// A reminder that is due or missed goes off: its alarm and popup, then it
// moves on or goes. Where the pass goes on from.
Next GoOff(int i, bool due, WORD today, BOOL& notify) {
  ReminderRecord& r = reminderTable[i];
  const int mode = due ? PopupDue : r.frequency != Once ? PopupMissedRepeating : PopupMissedOnce;
  if (!editorOpen) r.flags |= AlarmGiven;
  const Answer answer = SoundAndShow(i, mode, due, notify);
  if (answer == Answer::None) {
    // Left for the next start, as the save at the end writes it.
    r.flags &= static_cast<BYTE>(~AlarmGiven);
    return Next::Stop;
  }
  if (answer == Answer::Skip) notify = FALSE;
  // Left as it is until the editor has closed.
  if (editorOpen || i >= reminderCount) return Next::NextSlot;
  MoveOnOrDelete(i, today);
  return Next::SameSlot;  // the moved-on record, or the next one
}

// The minute a reminder of today counts from: its own, or, when the
// spring change of the clock skipped it, the first minute after the jump.
WORD MinuteOnTodaysClock(WORD today, WORD time) {
  int year, month, day;
  DateFromDayNumber(today, &year, &month, &day);
  return static_cast<WORD>(time + GetSkippedLocalMinutes(static_cast<WORD>(year),
                                                         static_cast<UINT>(month),
                                                         static_cast<UINT>(day), time));
}

struct Timing {
  bool due, missed;
};

// Due from its minute for five minutes, missed after that or on an
// earlier day (all compared unsigned).
Timing TimingOf(WORD date, WORD time, WORD today, WORD now) {
  bool missed = date < today || (date == today && time + kDueMinutes < now);
  WORD at = time;
  if (missed && date == today) {
    at = MinuteOnTodaysClock(today, time);
    missed = at + kDueMinutes < now;
  }
  return {date == today && at <= now && !missed, missed};
}

// The first slot from i whose reminder is not on a later day: those before
// it are neither due, missed nor near (most of the table, every tick).
int SkipLaterDays(int i, WORD today) {
  const ReminderRecord* table = reminderTable;
  const int count = reminderCount;
  while (i < count && table[i].date > today) ++i;
  return i;
}

}  // namespace

int SeamAlertPopup(HWND owner, LPARAM param) {
  return schedulerSeams.alertPopup ? schedulerSeams.alertPopup(owner, param) : 1;
}

HWND SeamCreateDragPopup(HWND owner, LPARAM param) {
  return schedulerSeams.createDragPopup ? schedulerSeams.createDragPopup(owner, param) : nullptr;
}

BOOL SeamPlaySound(LPCSTR name, UINT flags) {
  return schedulerSeams.playSound ? schedulerSeams.playSound(name, flags)
                                  : sndPlaySound(name, flags);
}

int PlaySlotSound(LPCSTR fileName, UINT flags) {
  if (waveDevicePresent && fileName && *fileName) return SeamPlaySound(fileName, flags);
  MessageBeep(0);
  return 1;
}

namespace {

void PassOverTable() {
  const WORD today = TodayDayNumber();
  const WORD now = NowMinuteOfDay();
  BOOL notify = MissedReminderNotify;
  int i = 0;
  while (i < reminderCount && !programEnding) {
    const int next = SkipLaterDays(i, today);
    if (next != i) {
      notify = MissedReminderNotify;
      i = next;
      continue;
    }
    ReminderRecord& r = reminderTable[i];
    const WORD date = r.date, time = r.time;
    const BYTE flags = r.flags;
    const Timing timing = TimingOf(date, time, today, now);
    const bool due = timing.due, missed = timing.missed;
    if (i != editingIndex && !(flags & AlarmGiven)) {
      if (!alertPopupOpen && (due || missed)) {
        const Next after = GoOff(i, due, today, notify);
        if (after == Next::Stop) return;
        if (after == Next::NextSlot) ++i;
        continue;
      }
      if (!(flags & EarlyWarningGiven) && (missed || (date == today && now + EarlyWarning >= time)))
        GiveEarlyWarning(r);
    }
    notify = MissedReminderNotify;
    ++i;
  }
}

}  // namespace

void SchedulerPass() {
  if (dragPopup || saveFailureShown || programEnding) return;
  // The pass may delete one record after another, each a save of the
  // file: the disk is waited for once, after the last.
  DosDeferFlushes(TRUE);
  PassOverTable();
  DosDeferFlushes(FALSE);
}

void FlashTick(HWND hwnd) {
  if (!todayShown) return;
  blinkPhaseOn = !blinkPhaseOn;
  // The flashing symbols' boxes, those that meet joined, each painted
  // again once: symbols minutes apart overlap.
  static RECT boxes[MaxReminders];
  int count = 0, flashing = 0;
  for (int i = 0; i < reminderCount; ++i) {
    if (reminderTable[i].date == 0 || !(reminderTable[i].flags & Flashing)) continue;
    ++flashing;
    if (SymbolBox(i, &boxes[count])) ++count;
  }
  std::sort(boxes, boxes + count, [](const RECT& a, const RECT& b) { return a.left < b.left; });
  for (int i = 0; i < count;) {
    RECT joined = boxes[i++];
    while (i < count && boxes[i].left <= joined.right)
      joined.right = std::max(joined.right, boxes[i++].right);
    RepaintBox(joined);
  }
  if (flashing) return;
  blinkPhaseOn = TRUE;
  KillTimer(hwnd, FlashTimer);
  flashTimerRunning = FALSE;
}
