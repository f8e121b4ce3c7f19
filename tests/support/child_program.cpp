/*
 * Starts programs with one output descriptor on a pipe and gathers what they write within a time
 * limit. SpawnWithPipe hands the pipe's reading end to its caller, and ReadLineFrom cuts the bytes
 * into lines, leaving the surplus in a buffer that Child keeps between calls. Child also owns the
 * process and reaps it, and RunOutput joins these steps into a single call.
 */
#include "child_program.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <thread>

extern char** environ;

namespace zt::test {
namespace {

using Clock = std::chrono::steady_clock;

// Never negative, because poll takes a negative time-out as waiting for ever.
int MsUntil(Clock::time_point deadline) {
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
  return static_cast<int>(std::max<int64_t>(left.count(), 0));
}

}  // namespace

pid_t SpawnWithPipe(const std::vector<std::string>& argv, int* readEnd, int outputFd) {
  int fds[2];
  // Close-on-exec keeps the pipe's original descriptors out of started programs; the copy dup2
  // makes at outputFd lacks the flag and survives.
  if (pipe2(fds, O_CLOEXEC) != 0) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], outputFd);
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  // As from a terminal, even when whoever runs the tests ignores them.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t ending;
  sigemptyset(&ending);
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) sigaddset(&ending, signal);
  posix_spawnattr_setsigdefault(&attributes, &ending);
  // Without this flag the set of default signals would be ignored.
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
  pid_t pid = -1;
  if (posix_spawnp(&pid, args[0], &actions, &attributes, args.data(), environ) != 0) pid = -1;
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  // While the parent held a writing end, the reader would never see the end of the output.
  close(fds[1]);
  *readEnd = fds[0];
  return pid;
}

bool ReadLineFrom(int fd, std::string& buffer, std::string& line, int timeoutMs) {
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    size_t end = buffer.find('\n');
    if (end != std::string::npos) {
      line = buffer.substr(0, end);
      buffer.erase(0, end + 1);
      return true;
    }
    const int left = MsUntil(deadline);
    pollfd p{fd, POLLIN, 0};
    // A wait that is interrupted or runs out goes round again with the time left; only a poll made
    // with none left gives up.
    if (poll(&p, 1, left) <= 0) {
      if (left <= 0) return false;
      continue;
    }
    char chunk[512];
    ssize_t n = read(fd, chunk, sizeof chunk);
    // Text without a line end stays in the buffer, where ReadToEnd can still collect it.
    if (n <= 0) return false;
    buffer.append(chunk, static_cast<size_t>(n));
  }
}

Child::Child(const std::vector<std::string>& argv) {
  pid_ = SpawnWithPipe(argv, &out_, 1);
}

Child::~Child() {
  if (pid_ > 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  if (out_ >= 0) close(out_);
}

std::string Child::ReadLine(int timeoutMs) {
  std::string line;
  return ReadLineFrom(out_, buffer_, line, timeoutMs) ? line : std::string();
}

std::string Child::WaitFor(const std::string& prefix, int timeoutMs) {
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  while (Clock::now() < deadline) {
    std::string line;
    // The extra millisecond makes up for MsUntil rounding down, so 0.4 ms left still waits. Lines
    // that do not match are dropped.
    if (!ReadLineFrom(out_, buffer_, line, MsUntil(deadline) + 1)) return {};
    if (line.rfind(prefix, 0) == 0) return line;
  }
  return {};
}

void Child::Signal(int signal) {
  if (pid_ > 0) kill(pid_, signal);
}

int Child::Wait(int timeoutMs) {
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  while (pid_ > 0) {
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      // Once reaped, the pid may be reused, so Signal and the destructor must no longer act on it;
      // a second Wait returns -1.
      pid_ = -1;
      return status;
    }
    if (Clock::now() >= deadline) return -1;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return -1;
}

std::string Child::ReadToEnd(int timeoutMs) {
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  std::string out = std::move(buffer_);
  buffer_.clear();
  while (Clock::now() < deadline) {
    pollfd p{out_, POLLIN, 0};
    // Short waits let the deadline be checked about every 100 ms.
    if (poll(&p, 1, 100) <= 0) continue;
    char chunk[512];
    ssize_t n = read(out_, chunk, sizeof chunk);
    if (n <= 0) break;
    out.append(chunk, static_cast<size_t>(n));
  }
  return out;
}

std::string RunOutput(const std::vector<std::string>& argv, int* status) {
  Child child(argv);
  // Read before waiting: a program blocked on a full pipe would never end.
  std::string out = child.ReadToEnd(20000);
  int s = child.Wait(20000);
  if (status) *status = s;
  return out;
}

std::string BinaryDir() {
  return ZT_TEST_BIN_DIR;
}

}  // namespace zt::test
