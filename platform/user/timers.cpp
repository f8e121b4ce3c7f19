// Window timers. A timer falls due every `period` ms; when it is due and
// nothing more urgent waits, the queue hands out one WM_TIMER for it and
// starts the next period from then (ticks missed meanwhile are not piled
// up).
#include <algorithm>

#include "user/host.h"
#include "user/user_state.h"

namespace zt::user {
namespace {

// Keeps timers in one unsorted list with absolute due times and scans it for the earliest.
// SetTimer and KillTimer change the list, NextTimerDueFor gives the time a wait may last until,
// and DueTimer picks the timer to hand out. DueTimer changes nothing: until RestartTimer moves the
// due time on, the same timer is found again.
constexpr UINT kMinimumPeriodMs = 10;
constexpr size_t kMaxTimers = 1024;

uint64_t Now() {
  return DisplayBackend().NowMs();
}

// A window's filter takes in its descendants' timers; timers without a window pass only the null
// filter.
bool InFilter(const Timer& t, HWND hwnd) {
  if (!hwnd) return true;
  return t.hwnd == hwnd || IsChild(hwnd, t.hwnd);
}

}  // namespace

// On a tie the earlier entry wins. The pointer leads into the list, so SetTimer or KillTimer can
// leave it dangling.
Timer* DueTimer(HWND hwnd, uint64_t now) {
  Timer* best = nullptr;
  for (Timer& t : UserState().timers)
    if (t.due <= now && InFilter(t, hwnd) && (!best || t.due < best->due)) best = &t;
  return best;
}

// With a period of 50, a timer due at 100 but restarted at 230 is next due at 280.
void RestartTimer(Timer* t, uint64_t now) {
  t->due = now + t->period;
}

void KillTimersOf(HWND hwnd) {
  auto& list = UserState().timers;
  list.erase(
      std::remove_if(list.begin(), list.end(), [&](const Timer& t) { return t.hwnd == hwnd; }),
      list.end());
}

// A message whose timer was killed, or set again with another procedure, no longer matches.
bool TimerMatches(const MSG& msg) {
  for (const Timer& t : UserState().timers)
    if (t.hwnd == msg.hwnd && t.id == static_cast<UINT>(msg.wParam) &&
        reinterpret_cast<LPARAM>(t.proc) == msg.lParam)
      return true;
  return false;
}

int64_t NextTimerDueMs() {
  return NextTimerDueFor(nullptr);
}

// An absolute time, which may already have passed, or -1 when no timer fits the filter.
int64_t NextTimerDueFor(HWND hwnd) {
  int64_t next = -1;
  for (const Timer& t : UserState().timers)
    if (InFilter(t, hwnd) && (next < 0 || static_cast<int64_t>(t.due) < next))
      next = static_cast<int64_t>(t.due);
  return next;
}

}  // namespace zt::user

using namespace zt::user;

UINT SetTimer(HWND hwnd, UINT id, UINT elapseMs, TIMERPROC proc) {
  State& s = UserState();
  if (hwnd && !Find(hwnd)) return 0;
  if (hwnd && id == 0) return 0;
  UINT period = std::max(elapseMs, kMinimumPeriodMs);
  if (hwnd) {
    for (Timer& t : s.timers) {
      if (t.hwnd == hwnd && t.id == id) {
        t.period = period;
        t.proc = proc;
        RestartTimer(&t, Now());
        return id;
      }
    }
  } else {
    auto taken = [&](UINT candidate) {
      return std::any_of(s.timers.begin(), s.timers.end(),
                         [&](const Timer& t) { return !t.hwnd && t.id == candidate; });
    };
    do {
      id = s.nextTimerId++;
      if (s.nextTimerId == 0) s.nextTimerId = 1;
    } while (id == 0 || taken(id));
  }
  // Checked only for a new timer: setting an existing one again works even when the list is full.
  if (s.timers.size() >= kMaxTimers) return 0;
  Timer t{hwnd, id, period, 0, proc};
  RestartTimer(&t, Now());
  s.timers.push_back(t);
  return id;
}

BOOL KillTimer(HWND hwnd, UINT id) {
  auto& list = UserState().timers;
  auto it = std::find_if(list.begin(), list.end(),
                         [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; });
  if (it == list.end()) return FALSE;
  list.erase(it);
  return TRUE;
}
