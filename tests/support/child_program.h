// Programs a test starts, with their output read line by line.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace zt::test {

// Starts `argv` (searched on PATH) with its descriptor `outputFd` on a
// pipe whose reading end goes to `readEnd`; the child's pid, -1 on failure.
// The signals that end a program start at their default in the child.
pid_t SpawnWithPipe(const std::vector<std::string>& argv, int* readEnd, int outputFd);
// The next line from `fd` (its end removed) into `line`, keeping what
// follows in `buffer`; false after the time-out or at the end.
bool ReadLineFrom(int fd, std::string& buffer, std::string& line, int timeoutMs);

// A program started with its standard output on a pipe; killed if it is
// still running when the object goes.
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
  // Waits for the program to end; its wait status, -1 after the time-out.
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

// Where the build puts the programs and tools the tests start.
std::string BinaryDir();

}  // namespace zt::test
