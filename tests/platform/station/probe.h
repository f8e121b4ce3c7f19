// The test program of the cross-program tests: a WinMain program on the
// whole platform. Each mode is one role; every result is a line on
// standard output for the test to read.
#pragma once

#include <string>
#include <vector>

#include "winapi.h"

namespace probe {

// Messages the server answers.
constexpr UINT kAdd = WM_USER + 1;       // returns wParam + lParam
constexpr UINT kCallBack = WM_USER + 2;  // sends kAdd(lParam, 1) to wParam, returns 10 x that
constexpr UINT kPosted = WM_USER + 3;    // prints "posted W L"
constexpr UINT kDie = WM_USER + 4;       // the program ends at once, unanswered

constexpr char kSharedName[] = "ZT_PROBE_SHARED";
constexpr char kHelloName[] = "ZT_PROBE_HELLO";
constexpr char kDdeApplication[] = "Probe";
constexpr char kDdeTopic[] = "Topics";
constexpr char kGroups[] = "Accessories\r\nGames\r\nStartup\r\n";
// The server's client area colour, for the screenshot.
constexpr COLORREF kServerColour = RGB(0, 128, 255);

void Say(const std::string& line);
std::string Hex(LPARAM value);
// A visible top-level window of a class of its own with that procedure.
HWND MakeWindow(const char* cls, const char* title, WNDPROC proc, int x, int y);
// Dispatches messages until `done` holds or `ms` pass; whether it held.
template <typename F>
bool PumpUntil(F done, DWORD ms = 5000) {
  DWORD end = GetTickCount() + ms;
  UINT tick = SetTimer(nullptr, 0, 20, nullptr);  // wakes the wait to look at the clock
  MSG msg;
  bool held = done();
  while (!held && GetTickCount() < end) {
    if (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    } else {
      WaitMessage();
    }
    held = done();
  }
  KillTimer(nullptr, tick);
  return held;
}

int RunServer(const std::vector<std::string>& args);
int RunTalk(const std::vector<std::string>& args);
int RunSend(const std::vector<std::string>& args);
int RunDde(const std::vector<std::string>& args);
int RunFocus(const std::vector<std::string>& args);
int RunInstance(HINSTANCE previous, const std::vector<std::string>& args);

}  // namespace probe
