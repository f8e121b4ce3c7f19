// Runs a check in a child process with a generous bound, so a call that
// blocks for ever fails its test instead of hanging the test run.
#pragma once

#include <chrono>
#include <csignal>
#include <ostream>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

namespace zt::test {

enum class ChildOutcome { Passed, Failed, Blocked };

inline std::ostream& operator<<(std::ostream& out, ChildOutcome outcome) {
  static const char* const kNames[] = {"passed", "failed", "blocked"};
  return out << kNames[static_cast<int>(outcome)];
}

// `check` runs in a forked child and returns true when what it saw is
// right. Blocked: the child had not finished after `bound` and was killed.
template <typename Check>
ChildOutcome RunInChild(Check check, std::chrono::seconds bound = std::chrono::seconds(30)) {
  const pid_t child = fork();
  if (child < 0) {
    return ChildOutcome::Failed;
  }
  if (child == 0) {
    _exit(check() ? 0 : 1);
  }
  const auto deadline = std::chrono::steady_clock::now() + bound;
  int status = 0;
  while (waitpid(child, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(child, SIGKILL);
      waitpid(child, &status, 0);
      return ChildOutcome::Blocked;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? ChildOutcome::Passed
                                                       : ChildOutcome::Failed;
}

}  // namespace zt::test
