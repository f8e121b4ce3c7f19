/*
 * Starts helper programs for the X11 tests and reads what they print. The Xvfb server and the
 * child programs go through one spawn helper that hands back the read end of a pipe, and lines are
 * cut from that pipe against a deadline. The server puts its display number into DISPLAY, and a
 * program gets the environment as it is when it starts, so the server has to exist first. PNG
 * reading and temporary directories stand apart from this.
 */
#include "test_support.h"

#include <fcntl.h>
#include <png.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <thread>

extern char** environ;

namespace zt::test {
namespace {

using Clock = std::chrono::steady_clock;

pid_t SpawnWithPipe(const std::vector<std::string>& argv, int* readEnd, int stdoutOf) {
  int fds[2];
  // Both ends close on exec, but the dup2 copy does not, so the program keeps just stdoutOf.
  if (pipe2(fds, O_CLOEXEC) != 0) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], stdoutOf);
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  // The signals that end a program start at their default, as from a
  // terminal, even when whoever runs the tests ignores them.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t ending;
  sigemptyset(&ending);
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) sigaddset(&ending, signal);
  posix_spawnattr_setsigdefault(&attributes, &ending);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
  pid_t pid = -1;
  if (posix_spawnp(&pid, args[0], &actions, &attributes, args.data(), environ) != 0) pid = -1;
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  // While the parent held this write end open, reading would never report the end of the output.
  close(fds[1]);
  *readEnd = fds[0];
  return pid;
}

// Surplus text stays in the buffer for the next call: when "ab\ncd" arrives, "ab" is returned and
// "cd" waits for its line end.
bool ReadLineFrom(int fd, std::string& buffer, std::string& line, int timeoutMs) {
  auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    size_t end = buffer.find('\n');
    if (end != std::string::npos) {
      line = buffer.substr(0, end);
      buffer.erase(0, end + 1);
      return true;
    }
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    pollfd p{fd, POLLIN, 0};
    // A negative time-out would make poll wait forever, hence the floor of 0. An interrupted poll
    // is retried while time is left.
    if (poll(&p, 1, static_cast<int>(std::max<int64_t>(left.count(), 0))) <= 0) {
      if (left.count() <= 0) return false;
      continue;
    }
    char chunk[512];
    ssize_t n = read(fd, chunk, sizeof chunk);
    if (n <= 0) return false;
    buffer.append(chunk, static_cast<size_t>(n));
  }
}

}  // namespace

XvfbServer::XvfbServer(int width, int height) {
  std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
  int readEnd = -1;
  // Xvfb picks a free display number and writes it to descriptor 3.
  pid_ = SpawnWithPipe({"Xvfb", "-displayfd", "3", "-screen", "0", screen, "-nolisten", "tcp",
                        "-noreset"},
                       &readEnd, 3);
  if (pid_ <= 0) return;
  std::string buffer, line;
  // On a time-out display_ stays empty, so running() is false even while the process exists.
  if (ReadLineFrom(readEnd, buffer, line, 10000) && !line.empty()) {
    display_ = ":" + line;
    setenv("DISPLAY", display_.c_str(), 1);
  }
  close(readEnd);
}

XvfbServer::~XvfbServer() {
  Kill();
  unsetenv("DISPLAY");
}

void XvfbServer::Kill() {
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  // This wait has no time-out; it relies on SIGTERM having its default action, which SpawnWithPipe
  // restored.
  waitpid(pid_, nullptr, 0);
  // The system may reuse a reaped pid, so the destructor must not signal it again.
  pid_ = -1;
}

Child::Child(const std::vector<std::string>& argv) { pid_ = SpawnWithPipe(argv, &out_, 1); }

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
  auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  while (Clock::now() < deadline) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    std::string line;
    // The cast rounds down, so 1 is added to keep the last fraction of a millisecond from becoming
    // 0. Lines without the prefix are dropped for good.
    if (!ReadLineFrom(out_, buffer_, line, static_cast<int>(left.count()) + 1)) return {};
    if (line.rfind(prefix, 0) == 0) return line;
  }
  return {};
}

void Child::Signal(int signal) {
  if (pid_ > 0) kill(pid_, signal);
}

// Checks every 10 ms and returns the raw wait status, so exit code 1 comes back as 256 on Linux.
// Once the program is reaped, pid_ is -1 and a second call returns -1.
int Child::Wait(int timeoutMs) {
  auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  while (pid_ > 0) {
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      pid_ = -1;
      return status;
    }
    if (Clock::now() >= deadline) return -1;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return -1;
}

std::string Child::ReadToEnd(int timeoutMs) {
  auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  std::string out = std::move(buffer_);
  buffer_.clear();
  while (Clock::now() < deadline) {
    pollfd p{out_, POLLIN, 0};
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
  // Reading comes before waiting, because a program that fills the pipe blocks until it is emptied
  // and would not end.
  std::string out = child.ReadToEnd(20000);
  int s = child.Wait(20000);
  if (status) *status = s;
  return out;
}

std::vector<std::string> StackedTitles() {
  std::vector<std::string> titles;
  std::istringstream lines(RunOutput({"xwininfo", "-root", "-children"}));
  for (std::string line; std::getline(lines, line);) {
    // In the text 0x1 "Top": the marks are found at 3 and 8, so the title is the 3 characters from
    // position 5. Lines without both marks are skipped.
    const size_t open = line.find(" \""), close = line.find("\":");
    if (open != std::string::npos && close != std::string::npos && close > open)
      titles.push_back(line.substr(open + 2, close - open - 2));
  }
  return titles;
}

bool ReadPng(const std::string& path, int& width, int& height, std::vector<uint32_t>& pixels) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
  // Set before PNG_IMAGE_SIZE, which works out the buffer from it: three bytes a pixel, whatever
  // the file stores.
  image.format = PNG_FORMAT_RGB;
  std::vector<png_byte> rgb(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) return false;
  width = static_cast<int>(image.width);
  height = static_cast<int>(image.height);
  pixels.resize(static_cast<size_t>(width) * height);
  for (size_t i = 0; i < pixels.size(); ++i)
    pixels[i] = uint32_t{rgb[i * 3]} << 16 | uint32_t{rgb[i * 3 + 1]} << 8 | rgb[i * 3 + 2];
  return true;
}

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "zt-x11-XXXXXX").string();
  if (mkdtemp(pattern.data())) path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code error;
  if (!path_.empty()) std::filesystem::remove_all(path_, error);
}

std::string BinaryDir() { return ZT_TEST_BIN_DIR; }

}  // namespace zt::test
