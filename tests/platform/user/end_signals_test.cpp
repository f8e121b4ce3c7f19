// The signals that end a program (SIGTERM, SIGINT, SIGHUP) end the session
// from the message loop: every window is asked, told, and the loop quits.
// Each case runs in a process of its own (a death test), since a caught
// signal stays caught for the rest of the process.
#include <pthread.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>

#include "backend/end_signals.h"
#include "user/host.h"
#include "user_fixture.h"

namespace zt::test {
namespace {

// Exit codes of the death-test processes.
constexpr int kEnded = 3, kNotEnded = 4;

class EndSignalsTest : public UserTest {
 protected:
  // The queries and whether the loop was told to quit, after `signal`.
  bool EndsAfter(int signal) {
    raise(signal);
    headless::PumpUntilIdle();
    return Count(WM_QUERYENDSESSION) == queries + 1 && user::QuitPending(nullptr);
  }
  int queries = 0;
};

class EachEndSignal : public EndSignalsTest, public ::testing::WithParamInterface<int> {};

TEST_P(EachEndSignal, EndsTheSessionFromTheLoop) {
  const int signal = GetParam();
  EXPECT_EXIT(
      {
        CatchEndSignals();
        Popup(0, 0, 50, 50);
        Record({WM_QUERYENDSESSION, WM_ENDSESSION});
        const bool ended = EndsAfter(signal) && Of(WM_ENDSESSION).at(0).wParam == TRUE;
        std::_Exit(ended ? kEnded : kNotEnded);
      },
      ::testing::ExitedWithCode(kEnded), "");
}

INSTANTIATE_TEST_SUITE_P(Signals, EachEndSignal, ::testing::Values(SIGTERM, SIGINT, SIGHUP));

// A window that refuses keeps the program running, and the next signal
// asks again instead of ending it at once.
TEST_F(EndSignalsTest, ARefusalKeepsTheProgramAndTheNextSignalAsksAgain) {
  EXPECT_EXIT(
      {
        CatchEndSignals();
        HWND w = Popup(0, 0, 50, 50);
        bool refuse = true;
        handlers[w] = [&](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
          if (m == WM_QUERYENDSESSION) return refuse ? 0 : 1;
          return std::nullopt;
        };
        Record({WM_QUERYENDSESSION});
        raise(SIGTERM);
        headless::PumpUntilIdle();
        const bool kept = Count(WM_QUERYENDSESSION) == 1 && !user::QuitPending(nullptr);
        refuse = false;
        queries = 1;
        std::_Exit(kept && EndsAfter(SIGTERM) ? kEnded : kNotEnded);
      },
      ::testing::ExitedWithCode(kEnded), "");
}

// A program stuck in its ending (here: still answering the query) is ended
// by the second signal.
TEST_F(EndSignalsTest, ASecondSignalWhileEndingEndsTheProgramAtOnce) {
  EXPECT_EXIT(
      {
        CatchEndSignals();
        anyHandler = [](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
          if (m == WM_QUERYENDSESSION) raise(SIGINT);
          return std::nullopt;
        };
        Popup(0, 0, 50, 50);
        raise(SIGTERM);
        headless::PumpUntilIdle();
        std::_Exit(kNotEnded);
      },
      ::testing::KilledBySignal(SIGINT), "");
}

// A loop asleep on the system clock wakes for the signal long before its
// timer, also when the signal is handled on another thread (as it may be
// on the sound thread), so that the loop's own sleep is not interrupted.
TEST_F(EndSignalsTest, WakesALoopAsleepOnTheSystemClock) {
  EXPECT_EXIT(
      {
        CatchEndSignals();
        UseSystemClock();
        HWND w = Popup(0, 0, 50, 50);
        SetTimer(w, 1, 30000, nullptr);
        headless::PumpUntilIdle();
        sigset_t term;
        sigemptyset(&term);
        sigaddset(&term, SIGTERM);
        pthread_sigmask(SIG_BLOCK, &term, nullptr);
        pthread_t sender;
        pthread_create(
            &sender, nullptr,
            [](void* set) -> void* {
              pthread_sigmask(SIG_UNBLOCK, static_cast<sigset_t*>(set), nullptr);
              usleep(100000);
              kill(getpid(), SIGTERM);
              return nullptr;
            },
            &term);
        const uint64_t start = MonotonicMs();
        MSG msg;
        while (GetMessage(&msg, nullptr, 0, 0)) {
        }
        pthread_join(sender, nullptr);
        std::_Exit(MonotonicMs() - start < 20000 ? kEnded : kNotEnded);
      },
      ::testing::ExitedWithCode(kEnded), "");
}

}  // namespace
}  // namespace zt::test
