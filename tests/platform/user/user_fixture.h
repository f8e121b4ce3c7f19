// A headless screen, the virtual clock and a window class whose procedure
// records every message and lets each test handle the ones it cares about.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "headless/headless.h"
#include "headless_pump.h"
#include "kernel/clock.h"
#include "winapi.h"

namespace zt::test {

struct Seen {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};

using Handler = std::function<std::optional<LRESULT>(HWND, UINT, WPARAM, LPARAM)>;

class UserTest : public ::testing::Test {
 protected:
  static constexpr int kScreenW = 640;
  static constexpr int kScreenH = 480;

  void SetUp() override;
  void TearDown() override;

  // Registers "Probe" (CS_DBLCLKS, white background) and "Plain" (no
  // double-clicks, no background).
  static LRESULT CALLBACK ProbeProc(HWND, UINT, WPARAM, LPARAM);
  HWND Popup(int x, int y, int w, int h, DWORD style = WS_POPUP | WS_VISIBLE, HWND owner = nullptr,
             const char* cls = "Probe", const char* title = "probe");
  HWND Child(HWND parent, int x, int y, int w, int h, UINT id = 1,
             DWORD style = WS_CHILD | WS_VISIBLE);
  // Messages of one kind, in order (optionally for one window).
  std::vector<Seen> Of(UINT message, HWND hwnd = nullptr) const;
  int Count(UINT message, HWND hwnd = nullptr) const {
    return static_cast<int>(Of(message, hwnd).size());
  }
  HeadlessBackend& Screen() { return *CurrentHeadless(); }
  // From now on records only these messages, starting afresh.
  void Record(std::vector<UINT> messages) {
    recorded = std::move(messages);
    seen.clear();
  }

  static UserTest* current;
  std::vector<Seen> seen;
  std::map<HWND, Handler> handlers;
  Handler anyHandler;
  std::vector<UINT> recorded;  // when not empty: only these are recorded
};

}  // namespace zt::test
