#include "xvfb.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>

#include "child_program.h"

namespace zt::test {

XvfbServer::XvfbServer(int width, int height) {
  std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
  int readEnd = -1;
  // Xvfb picks a free display number and writes it to descriptor 3.
  pid_ = SpawnWithPipe(
      {"Xvfb", "-displayfd", "3", "-screen", "0", screen, "-nolisten", "tcp", "-noreset"}, &readEnd,
      3);
  if (pid_ <= 0) return;
  std::string buffer, line;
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
  waitpid(pid_, nullptr, 0);
  pid_ = -1;
}

std::vector<std::string> StackedTitles() {
  std::vector<std::string> titles;
  std::istringstream lines(RunOutput({"xwininfo", "-root", "-children"}));
  for (std::string line; std::getline(lines, line);) {
    const size_t open = line.find(" \""), close = line.find("\":");
    if (open != std::string::npos && close != std::string::npos && close > open)
      titles.push_back(line.substr(open + 2, close - open - 2));
  }
  return titles;
}

}  // namespace zt::test
