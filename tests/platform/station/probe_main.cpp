// WinMain of the probe: the first word of the command line picks the role.
#include <cstdio>
#include <sstream>

#include "probe.h"

int WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show);

namespace probe {

void Say(const std::string& line) {
  // Output to a pipe is held in a block buffer: without the flush a waiting test would see the
  // line late, and an exit through _Exit could lose it.
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
}

// Lower case, without prefix or padding: 0xB000 gives "b000" and 0 gives "0", the forms the tests
// compare with.
std::string Hex(LPARAM value) {
  char text[32];
  std::snprintf(text, sizeof text, "%lx", static_cast<unsigned long>(value));
  return text;
}

HWND MakeWindow(const char* cls, const char* title, WNDPROC proc, int x, int y) {
  WNDCLASS wc{};
  wc.lpfnWndProc = proc;
  wc.lpszClassName = cls;
  wc.hbrBackground = CreateSolidBrush(kServerColour);
  RegisterClass(&wc);
  HWND hwnd = CreateWindow(cls, title, WS_OVERLAPPED | WS_CAPTION, x, y, 240, 120, nullptr, nullptr,
                           nullptr, nullptr);
  ShowWindow(hwnd, SW_SHOWNORMAL);
  // Has the first WM_PAINT handled now, since the caller has not yet entered a message loop.
  UpdateWindow(hwnd);
  return hwnd;
}

}  // namespace probe

int WinMain(HINSTANCE, HINSTANCE previous, LPSTR commandLine, int) {
  std::istringstream words(commandLine);
  std::vector<std::string> args;
  for (std::string w; words >> w;) args.push_back(w);
  if (args.empty()) return 2;
  const std::string mode = args[0];
  // Drops the mode, so "send ProbeServer add" reaches RunSend as {"ProbeServer", "add"}.
  args.erase(args.begin());
  if (mode == "args") {  // what WinExec passed
    std::string line = "args";
    for (const std::string& a : args) line += " " + a;
    probe::Say(line);
    return 0;
  }
  if (mode == "server") return probe::RunServer(args);
  if (mode == "talk") return probe::RunTalk(args);
  if (mode == "send") return probe::RunSend(args);
  if (mode == "dde") return probe::RunDde(args);
  if (mode == "focus") return probe::RunFocus(args);
  if (mode == "instance") return probe::RunInstance(previous, args);
  if (mode == "exec") {
    std::string line(commandLine);
    // Passes on the text after the first space unsplit, so the started program gets its own
    // arguments as they were written.
    UINT result = WinExec(line.substr(line.find(' ') + 1).c_str(), SW_SHOWNORMAL);
    probe::Say("exec " + std::to_string(result));
    return 0;
  }
  return 2;
}
