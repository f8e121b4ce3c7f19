// Timers on the virtual clock, and a loop that sleeps between them.
#include "user/host.h"
#include "user_fixture.h"

namespace zt::test {
namespace {

using TimersTest = UserTest;

// The wParam of WM_TIMER is the timer's id, so with recording limited to that message this gives
// the order of firing, repeats included.
std::vector<WPARAM> TimerIds(const std::vector<Seen>& seen) {
  std::vector<WPARAM> ids;
  for (const Seen& s : seen) ids.push_back(s.wParam);
  return ids;
}

TEST_F(TimersTest, TimersFireOncePerPeriodInDueOrder) {
  HWND w = Popup(10, 10, 100, 50);
  Record({WM_TIMER});
  EXPECT_EQ(SetTimer(w, 1, 1000, nullptr), 1u);
  EXPECT_EQ(SetTimer(w, 2, 1500, nullptr), 2u);
  headless::RunFor(3100);
  // Timer 1 is due at 1000, 2000 and 3000, timer 2 at 1500 and 3000. The tie at 3000 goes to timer
  // 1, and the run ends at 3100, before the next due time of 4000.
  std::vector<WPARAM> expected{1, 2, 1, 1, 2};  // 1000 1500 2000 3000 3000
  EXPECT_EQ(TimerIds(seen), expected);
}

TEST_F(TimersTest, ALateLoopGetsOneTickNotAPileOfThem) {
  HWND w = Popup(10, 10, 100, 50);
  Record({WM_TIMER});
  SetTimer(w, 1, 100, nullptr);
  // Moves the clock without pumping, so ten periods of 100 ms pass before the loop looks.
  AdvanceVirtualClock(1000);
  headless::PumpUntilIdle();
  EXPECT_EQ(Count(WM_TIMER), 1);
  headless::RunFor(100);
  EXPECT_EQ(Count(WM_TIMER), 2);
}

TEST_F(TimersTest, SettingAgainTakesTheNewPeriodAtOnceAndKillStopsIt) {
  HWND w = Popup(10, 10, 100, 50);
  Record({WM_TIMER});
  SetTimer(w, 4, 500, nullptr);
  headless::RunFor(400);
  // At 400 ms the old period still had 100 ms to run. The new one gives ticks at 450 and 500, and
  // the next, at 550, lies past the end of this run at 520.
  SetTimer(w, 4, 50, nullptr);
  headless::RunFor(120);
  EXPECT_EQ(Count(WM_TIMER), 2);
  EXPECT_TRUE(KillTimer(w, 4));
  EXPECT_FALSE(KillTimer(w, 4));
  headless::RunFor(1000);
  EXPECT_EQ(Count(WM_TIMER), 2);
}

// Looking does not restart a timer; taking it stamps the message with the
// time it was taken and starts the next period from that moment.
TEST_F(TimersTest, TakingATimerStartsItsNextPeriodFromTheTimeItWasTaken) {
  HWND w = Popup(10, 10, 100, 50);
  SetTimer(w, 7, 100, nullptr);
  // Two and a half periods, so a timer kept on its old schedule would be due again at 300, just 50
  // ms after it is taken. The checks at 99 and 100 ms tell the two rules apart.
  AdvanceVirtualClock(250);
  MSG m{};
  for (int look = 0; look < 2; ++look) {
    ASSERT_TRUE(PeekMessage(&m, w, WM_TIMER, WM_TIMER, PM_NOREMOVE));
    EXPECT_EQ(m.wParam, 7u);
  }
  DWORD taken = GetTickCount();
  ASSERT_TRUE(PeekMessage(&m, w, WM_TIMER, WM_TIMER, PM_REMOVE));
  EXPECT_EQ(m.time, taken);
  EXPECT_EQ(GetMessageTime(), taken);
  AdvanceVirtualClock(99);
  EXPECT_FALSE(PeekMessage(&m, w, WM_TIMER, WM_TIMER, PM_NOREMOVE));
  AdvanceVirtualClock(1);
  EXPECT_TRUE(PeekMessage(&m, w, WM_TIMER, WM_TIMER, PM_NOREMOVE));
}

TEST_F(TimersTest, TimerProceduresGetTheTimerAndWindowlessTimersGetTheirOwnIds) {
  // Static because a lambda that captures locals cannot become a TIMERPROC; cleared because a
  // static keeps its contents if the test is repeated.
  static std::vector<UINT> calls;
  calls.clear();
  HWND w = Popup(10, 10, 100, 50);
  Record({WM_TIMER});
  TIMERPROC proc = [](HWND, UINT message, UINT id, DWORD) {
    EXPECT_EQ(message, static_cast<UINT>(WM_TIMER));
    calls.push_back(id);
  };
  SetTimer(w, 5, 100, proc);
  UINT a = SetTimer(nullptr, 0, 100, proc);
  UINT b = SetTimer(nullptr, 0, 100, proc);
  EXPECT_NE(a, 0u);
  EXPECT_NE(a, b);
  headless::RunFor(100);
  EXPECT_EQ(calls.size(), 3u);
  EXPECT_EQ(Count(WM_TIMER), 0);  // the procedure, not the window, gets them
  EXPECT_TRUE(KillTimer(nullptr, a));
  EXPECT_EQ(SetTimer(HandleFromValue<HWND>(0x4321), 1, 100, nullptr), 0u);
}

TEST_F(TimersTest, TimersOfADestroyedWindowDie) {
  HWND w = Popup(10, 10, 100, 50);
  SetTimer(w, 1, 100, nullptr);
  DestroyWindow(w);
  // With its one timer gone, -1 stands for nothing being due.
  EXPECT_EQ(user::NextTimerDueMs(), -1);
}

TEST_F(TimersTest, TheLoopSleepsUntilTheNextTimer) {
  HWND w = Popup(10, 10, 100, 50);
  int ticks = 0;
  handlers[w] = [&](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (m == WM_TIMER && ++ticks == 12) PostQuitMessage(0);
    return std::nullopt;
  };
  // Handles what creating the window left in the queue, so that the wakeups counted below come
  // from the timer.
  headless::PumpUntilIdle();
  SetTimer(w, 1, 5000, nullptr);
  uint64_t start = CurrentBackend().NowMs();
  uint64_t wakesBefore = Screen().Wakeups();
  MSG msg;
  while (GetMessage(&msg, nullptr, 0, 0)) DispatchMessage(&msg);
  EXPECT_EQ(ticks, 12);
  EXPECT_EQ(CurrentBackend().NowMs() - start, 60000u);
  // One wakeup a tick: twelve sleeps of 5000 ms make up the 60000 ms, with no polling in between.
  EXPECT_EQ(Screen().Wakeups() - wakesBefore, 12u);
}

TEST_F(TimersTest, ALoopForOneWindowSleepsUntilThatWindowsTimer) {
  HWND a = Popup(10, 10, 100, 50);
  HWND b = Popup(200, 10, 100, 50);
  headless::PumpUntilIdle();
  SetTimer(a, 1, 1000, nullptr);
  SetTimer(b, 2, 300, nullptr);  // due first, but not for this loop
  uint64_t wakes = Screen().Wakeups();
  MSG msg;
  ASSERT_TRUE(GetMessage(&msg, a, 0, 0));
  EXPECT_EQ(msg.hwnd, a);
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_TIMER));
  // The loop passes 300 without waking for the other window and sleeps straight to 1000.
  EXPECT_EQ(Screen().Wakeups() - wakes, 1u);
}

}  // namespace
}  // namespace zt::test
