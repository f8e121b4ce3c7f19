// Helpers of the X11 tests: a private Xvfb server, child programs with a
// line-based output, the stacking of the windows, and PNG reading for
// screenshots.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

namespace zt::test {

// An Xvfb server of its own on a free display number; DISPLAY points at
// it while the object lives.
class XvfbServer {
 public:
  XvfbServer(int width = 800, int height = 600);
  ~XvfbServer();
  XvfbServer(const XvfbServer&) = delete;
  XvfbServer& operator=(const XvfbServer&) = delete;
  bool running() const { return pid_ > 0 && !display_.empty(); }
  const std::string& display() const { return display_; }
  void Kill();

 private:
  pid_t pid_ = -1;
  std::string display_;
};

// A program started with its standard output on a pipe.
class Child {
 public:
  explicit Child(const std::vector<std::string>& argv);
  ~Child();
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;
  // The next line of output without its end, or "" after the time-out or
  // at the end of the output.
  std::string ReadLine(int timeoutMs);
  // Reads lines until one starts with `prefix`; returns it ("" if none).
  std::string WaitFor(const std::string& prefix, int timeoutMs);
  // Everything until the program closes its output.
  std::string ReadToEnd(int timeoutMs);
  void Signal(int signal);
  // Waits for the program to end; its exit status, -1 after the time-out.
  int Wait(int timeoutMs);
  pid_t pid() const { return pid_; }

 private:
  pid_t pid_ = -1;
  int out_ = -1;
  std::string buffer_;
};

// Runs a program to its end and returns its standard output; `status`
// receives the wait status (-1 when it did not end).
std::string RunOutput(const std::vector<std::string>& argv, int* status = nullptr);

// The titles of the display's top-level windows, top first (xwininfo).
std::vector<std::string> StackedTitles();

// A PNG file's pixels as 0x00RRGGBB; false when it cannot be read.
bool ReadPng(const std::string& path, int& width, int& height, std::vector<uint32_t>& pixels);

// A fresh directory under the system's temporary directory, removed with
// everything in it when the object goes.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// Where the test programs were built.
std::string BinaryDir();

}  // namespace zt::test
