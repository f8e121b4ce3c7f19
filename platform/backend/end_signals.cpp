// The end signals: an async-signal-safe handler and a self-pipe.
#include "backend/end_signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>

namespace zt {
namespace {

constexpr int kEndSignals[] = {SIGTERM, SIGINT, SIGHUP};

// The signal being handled (0: none). The handler touches only these
// lock-free atomics and the pipe's write end.
std::atomic<int> endingSignal{0};
std::atomic<bool> untaken{false};
static_assert(std::atomic<int>::is_always_lock_free && std::atomic<bool>::is_always_lock_free);
int pipeEnds[2] = {-1, -1};

void DieOf(int signal) {
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

void OnEndSignal(int signal) {
  int expected = 0;
  if (!endingSignal.compare_exchange_strong(expected, signal)) {
    // Already ending: the program may be stuck in its ending (a box that
    // nobody answers); this signal must not wait for it.
    DieOf(signal);
    return;
  }
  const int saved = errno;
  // The byte goes first: the loop drains the pipe only after it has seen
  // the flag, so no byte is left behind to wake it for ever.
  const char byte = 1;
  [[maybe_unused]] ssize_t written = write(pipeEnds[1], &byte, 1);
  untaken.store(true);
  errno = saved;
}

bool DispositionIsDefault(int signal) {
  struct sigaction current {};
  return sigaction(signal, nullptr, &current) == 0 && current.sa_handler == SIG_DFL;
}

}  // namespace

void CatchEndSignals() {
  if (pipeEnds[0] >= 0 || pipe2(pipeEnds, O_NONBLOCK | O_CLOEXEC) != 0) return;
  struct sigaction action {};
  action.sa_handler = OnEndSignal;
  action.sa_flags = SA_RESTART;
  // One handler at a time: a second signal finds the first one noted.
  sigemptyset(&action.sa_mask);
  for (int signal : kEndSignals) sigaddset(&action.sa_mask, signal);
  for (int signal : kEndSignals)
    if (DispositionIsDefault(signal)) sigaction(signal, &action, nullptr);
}

int EndSignalFd() {
  return pipeEnds[0];
}

bool TakeEndSignal() {
  if (!untaken.load(std::memory_order_relaxed) || !untaken.exchange(false)) return false;
  char bytes[16];
  while (read(pipeEnds[0], bytes, sizeof bytes) > 0) {
  }
  return true;
}

void EndSignalRefused() {
  endingSignal.store(0);
}

void DieOfEndSignal() {
  if (int signal = endingSignal.load()) DieOf(signal);
}

}  // namespace zt
