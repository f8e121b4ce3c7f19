/*
 * Gives each test a window system on a headless screen with a fixed virtual clock, and brings its
 * windows' messages back to the running test. A window procedure has no test object of its own, so
 * SetUp publishes the test in a static pointer that ProbeProc reads and TearDown clears last.
 * ProbeProc records a message if the filter allows it, then offers it to a handler, and falls back
 * to DefWindowProc when no answer comes.
 */
#include "user/host.h"
#include "user_fixture.h"

#include <algorithm>

namespace zt::test {

UserTest* UserTest::current = nullptr;

void UserTest::SetUp() {
  current = this;
  UseVirtualClock(LocalDateTime{1996, 3, 5, 9, 0, 0, 2});
  SetBackend(CreateHeadlessBackend(kScreenW, kScreenH));
  user::InitUser();
  WNDCLASS wc{};
  wc.style = CS_DBLCLKS;
  wc.lpfnWndProc = ProbeProc;
  wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(COLOR_WINDOW + 1));
  wc.lpszClassName = "Probe";
  ASSERT_NE(RegisterClass(&wc), 0);
  wc.style = 0;
  wc.hbrBackground = nullptr;
  wc.lpszClassName = "Plain";
  ASSERT_NE(RegisterClass(&wc), 0);
}

void UserTest::TearDown() {
  user::ShutdownUser();
  SetBackend(nullptr);
  UseSystemClock();
  current = nullptr;
}

LRESULT CALLBACK UserTest::ProbeProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  UserTest* t = current;
  if (t) {
    bool record = t->recorded.empty() ||
                  std::find(t->recorded.begin(), t->recorded.end(), message) != t->recorded.end();
    if (record) t->seen.push_back(Seen{hwnd, message, wParam, lParam});
    auto it = t->handlers.find(hwnd);
    // A window's own handler shuts out anyHandler, even when it returns nullopt and leaves the
    // message to DefWindowProc.
    if (it != t->handlers.end() && it->second) {
      Handler h = it->second;  // the handler may replace itself
      if (auto r = h(hwnd, message, wParam, lParam)) return *r;
    } else if (t->anyHandler) {
      Handler h = t->anyHandler;
      if (auto r = h(hwnd, message, wParam, lParam)) return *r;
    }
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}

HWND UserTest::Popup(int x, int y, int w, int h, DWORD style, HWND owner, const char* cls,
                     const char* title) {
  // Creation messages reach ProbeProc before this returns, so an entry made in handlers with the
  // returned handle comes too late for them.
  return CreateWindow(cls, title, style, x, y, w, h, owner, nullptr, nullptr, nullptr);
}

HWND UserTest::Child(HWND parent, int x, int y, int w, int h, UINT id, DWORD style) {
  return CreateWindow("Probe", "", style, x, y, w, h, parent,
                      reinterpret_cast<HMENU>(static_cast<uintptr_t>(id)), nullptr, nullptr);
}

std::vector<Seen> UserTest::Of(UINT message, HWND hwnd) const {
  std::vector<Seen> out;
  for (const Seen& s : seen)
    if (s.message == message && (!hwnd || s.hwnd == hwnd)) out.push_back(s);
  return out;
}

}  // namespace zt::test
