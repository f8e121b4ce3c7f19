// A program that uses help, for the tests of WinHelp across programs.
//   help_client hold FILE COMMAND DATA   asks for help from a window of its
//       own, prints "asked <time>", "answered <time>" (seconds on the
//       monotonic clock), "handed <result>" and what the engine shows, and keeps
//       its window until its session ends, when it gives HELP_QUIT
//       ("quit <result>")
//       (with COMMAND 257, HELP_KEY, DATA is the keyword)
//   help_client query                    prints what the engine shows
// What the engine shows: "engine none", or "engine <window> context
// <topic's context> unknown <1 when the context asked was missing>
// owners <windows using help> scroll <pixels the topic is scrolled>".
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "winapi.h"

int WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show);

namespace {

std::string helpFile;
bool quitGiven = false;

void Say(const std::string& line) {
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
}

// "<what> <seconds>" on the monotonic clock, for the help benchmark.
void SayTime(const char* what) {
  const auto now = std::chrono::steady_clock::now().time_since_epoch();
  std::printf("%s %.6f\n", what, std::chrono::duration<double>(now).count());
  std::fflush(stdout);
}

void SayEngine() {
  HWND engine = FindWindow("ZtHelpEngine", nullptr);
  if (!engine) return Say("engine none");
  const UINT query = RegisterWindowMessage("ZtHelpQuery");
  const long context = static_cast<long>(SendMessage(engine, query, 0, 0));
  const long unknown = static_cast<long>(SendMessage(engine, query, 1, 0));
  const long owners = static_cast<long>(SendMessage(engine, query, 2, 0));
  const long scroll = static_cast<long>(SendMessage(engine, query, 3, 0));
  Say("engine " + std::to_string(reinterpret_cast<uintptr_t>(engine)) + " context " +
      std::to_string(context) + " unknown " + std::to_string(unknown) + " owners " +
      std::to_string(owners) + " scroll " + std::to_string(scroll));
}

void GiveQuit(HWND hwnd) {
  if (quitGiven) return;
  quitGiven = true;
  Say("quit " + std::to_string(WinHelp(hwnd, helpFile.c_str(), HELP_QUIT, 0)));
}

LRESULT CALLBACK ClientProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_ENDSESSION:
      if (wParam) GiveQuit(hwnd);
      return 0;
    case WM_DESTROY:
      GiveQuit(hwnd);
      PostQuitMessage(0);
      return 0;
    default: return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

int Hold(HINSTANCE instance, const std::string& file, UINT command, const std::string& data) {
  helpFile = file;
  WNDCLASS cls{};
  cls.lpfnWndProc = ClientProc;
  cls.hInstance = instance;
  cls.lpszClassName = "HelpClient";
  RegisterClass(&cls);
  HWND window = CreateWindow("HelpClient", "Help client", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100,
                             nullptr, nullptr, instance, nullptr);
  const DWORD number = static_cast<DWORD>(std::strtoul(data.c_str(), nullptr, 10));
  SayTime("asked");
  const BOOL handed = command == HELP_KEY ? WinHelpKey(window, file.c_str(), data.c_str())
                                          : WinHelp(window, file.c_str(), command, number);
  SayTime("answered");
  Say("handed " + std::to_string(handed));
  SayEngine();
  MSG msg;
  while (GetMessage(&msg, nullptr, 0, 0)) DispatchMessage(&msg);
  return 0;
}

}  // namespace

int WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int) {
  char mode[16] = {}, file[200] = {}, data[64] = {};
  unsigned command = 0;
  const int fields = std::sscanf(commandLine, "%15s %199s %u %63s", mode, file, &command, data);
  if (std::string(mode) == "query") {
    SayEngine();
    return 0;
  }
  if (std::string(mode) == "hold" && fields == 4) return Hold(instance, file, command, data);
  Say("usage: hold FILE COMMAND DATA | query");
  return 2;
}
