/*
 * Runs an Xvfb server for a test and points the environment at it. The constructor redirects the
 * desktop directories, starts the server and waits for its display number; the destructor stops it
 * before undoing the redirection. StackedTitles asks xwininfo about whichever display DISPLAY then
 * names.
 */
#include "xvfb.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>

#include "child_program.h"

namespace zt::test {
namespace {

std::optional<std::string> Point(const char* variable, const std::string& value) {
  // Copied at once, since setenv may invalidate the pointer getenv returned.
  std::optional<std::string> earlier;
  if (const char* was = std::getenv(variable)) earlier = was;
  setenv(variable, value.c_str(), 1);
  return earlier;
}

void Restore(const char* variable, const std::optional<std::string>& earlier) {
  if (earlier) setenv(variable, earlier->c_str(), 1);
  else unsetenv(variable);
}

}  // namespace

XvfbServer::XvfbServer(int width, int height) {
  dataHome_ = Point("XDG_DATA_HOME", (desktopHome_.path() / "data").string());
  configHome_ = Point("XDG_CONFIG_HOME", (desktopHome_.path() / "config").string());
  std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
  int readEnd = -1;
  // Xvfb picks a free display number and writes it to descriptor 3.
  pid_ = SpawnWithPipe(
      {"Xvfb", "-displayfd", "3", "-screen", "0", screen, "-nolisten", "tcp", "-noreset"}, &readEnd,
      3);
  if (pid_ <= 0) return;
  std::string buffer, line;
  // Waits up to ten seconds; "5" becomes ":5". Without a number `display_` stays empty and
  // running() is false.
  if (ReadLineFrom(readEnd, buffer, line, 10000) && !line.empty()) {
    display_ = ":" + line;
    setenv("DISPLAY", display_.c_str(), 1);
  }
  close(readEnd);
}

XvfbServer::~XvfbServer() {
  Kill();
  unsetenv("DISPLAY");
  Restore("XDG_DATA_HOME", dataHome_);
  Restore("XDG_CONFIG_HOME", configHome_);
}

void XvfbServer::Kill() {
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  waitpid(pid_, nullptr, 0);
  // Makes a second call harmless, such as the destructor's after a test's own Kill.
  pid_ = -1;
}

std::vector<std::string> StackedTitles() {
  std::vector<std::string> titles;
  std::istringstream lines(RunOutput({"xwininfo", "-root", "-children"}));
  for (std::string line; std::getline(lines, line);) {
    // For a line holding ` "Clock": ` the text between the two marks is Clock; lines without a
    // quoted title are skipped.
    const size_t open = line.find(" \""), close = line.find("\":");
    if (open != std::string::npos && close != std::string::npos && close > open)
      titles.push_back(line.substr(open + 2, close - open - 2));
  }
  return titles;
}

}  // namespace zt::test
