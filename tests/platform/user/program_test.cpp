// A small program, as the clock program is built: a class, a topmost strip
// window, a 5-second main tick with one extra tick posted at start, an
// alert run modally in a nested loop with its own timer while the main
// tick goes on, painting, and a close that ends the loop.
#include <unistd.h>

#include <cstdio>

#include "host_files.h"
#include "temp_dir.h"
#include "user_fixture.h"

namespace zt::test {
namespace {

struct Program {
  HWND main = nullptr;
  HWND alert = nullptr;
  int ticks = 0;
  int ticksDuringAlert = 0;
  int alertTicks = 0;
  int paints = 0;
};
Program* g_program = nullptr;

LRESULT CALLBACK AlertProc(HWND h, UINT m, WPARAM wp, LPARAM lp) {
  Program& p = *g_program;
  if (m == WM_TIMER && wp == 5 && ++p.alertTicks == 3) {
    KillTimer(h, 5);
    DestroyWindow(h);  // as if its OK button was pressed
    return 0;
  }
  if (m == WM_DESTROY) p.alert = nullptr;
  return DefWindowProc(h, m, wp, lp);
}

void RunAlert(Program& p) {
  p.alert = CreateWindowEx(WS_EX_DLGMODALFRAME, "MiniAlert", "Reminder",
                           WS_POPUP | WS_CAPTION | WS_VISIBLE, 200, 200, 160, 80, p.main, nullptr,
                           nullptr, nullptr);
  SetTimer(p.alert, 5, 2000, nullptr);
  EnableWindow(p.main, FALSE);
  MSG msg;
  while (p.alert && GetMessage(&msg, nullptr, 0, 0)) {
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  EnableWindow(p.main, TRUE);
}

void Paint(HWND h, const Program& p) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(h, &ps);
  RECT client;
  GetClientRect(h, &client);
  RECT bar{0, 0, p.ticks * 10, client.bottom};
  HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
  FillRect(dc, &bar, blue);
  DeleteObject(blue);
  EndPaint(h, &ps);
}

LRESULT CALLBACK ClockProc(HWND h, UINT m, WPARAM wp, LPARAM lp) {
  Program& p = *g_program;
  switch (m) {
    case WM_TIMER:
      if (wp != 1) break;
      ++p.ticks;
      if (p.alert) ++p.ticksDuringAlert;
      {
        RECT strip{(p.ticks - 1) * 10, 0, p.ticks * 10, 22};
        InvalidateRect(h, &strip, FALSE);
      }
      if (p.ticks == 4) RunAlert(p);
      if (p.ticks == 13) PostMessage(h, WM_CLOSE, 0, 0);
      return 0;
    case WM_PAINT:
      ++p.paints;
      Paint(h, p);
      return 0;
    case WM_DESTROY: PostQuitMessage(0); return 0;
    default: break;
  }
  return DefWindowProc(h, m, wp, lp);
}

int RunProgram(Program& p) {
  WNDCLASS wc{};
  wc.style = CS_DBLCLKS;
  wc.lpfnWndProc = ClockProc;
  wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(COLOR_WINDOW + 1));
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.lpszClassName = "MiniClock";
  if (!RegisterClass(&wc)) return -1;
  wc.lpfnWndProc = AlertProc;
  wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(COLOR_BTNFACE + 1));
  wc.lpszClassName = "MiniAlert";
  if (!RegisterClass(&wc)) return -1;
  int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
  p.main = CreateWindow("MiniClock", "Zentraver", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                        nullptr);
  if (!p.main) return -1;
  MoveWindow(p.main, 5, sh - 22, sw - 10, 22, TRUE);
  SetWindowPos(p.main, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  ShowWindow(p.main, SW_SHOWNORMAL);
  if (!SetTimer(p.main, 1, 5000, nullptr)) return -1;
  PostMessage(p.main, WM_TIMER, 1, 0);
  MSG msg;
  while (GetMessage(&msg, nullptr, 0, 0)) {
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  return static_cast<int>(msg.wParam);
}

using ProgramTest = UserTest;

TEST_F(ProgramTest, RunsAMinuteOfTicksWithANestedAlertAndSleepsBetweenTimers) {
  Program p;
  g_program = &p;
  Popup(0, 0, 300, 200, WS_POPUP | WS_CAPTION | WS_VISIBLE, nullptr, "Probe", "Another program");
  uint64_t start = CurrentBackend().NowMs();
  uint64_t wakes = Screen().Wakeups();
  EXPECT_EQ(RunProgram(p), 0);
  g_program = nullptr;
  EXPECT_EQ(p.ticks, 13);            // the posted one and one every 5 s for 60 s
  EXPECT_EQ(p.ticksDuringAlert, 1);  // the tick at 20 s came inside the alert's loop
  EXPECT_EQ(p.alertTicks, 3);
  EXPECT_EQ(CurrentBackend().NowMs() - start, 60000u);
  EXPECT_EQ(Screen().Wakeups() - wakes, 15u);  // 12 main ticks and 3 alert ticks
  EXPECT_LT(p.paints, 20);
  EXPECT_FALSE(IsWindow(p.main));
}

TEST_F(ProgramTest, TheStripIsPaintedOnTopAndCanBeCaptured) {
  Program p;
  g_program = &p;
  HWND other =
      Popup(0, 300, 300, 200, WS_POPUP | WS_CAPTION | WS_VISIBLE, nullptr, "Probe", "Other");
  // Run until the alert is up, then look.
  handlers[other] = nullptr;
  WNDCLASS wc{};
  wc.lpfnWndProc = ClockProc;
  wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(COLOR_WINDOW + 1));
  wc.lpszClassName = "MiniClock";
  RegisterClass(&wc);
  p.main = CreateWindow("MiniClock", "Zentraver", WS_POPUP | WS_VISIBLE, 5, kScreenH - 22,
                        kScreenW - 10, 22, nullptr, nullptr, nullptr, nullptr);
  SetWindowPos(p.main, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  SetTimer(p.main, 1, 5000, nullptr);
  PostMessage(p.main, WM_TIMER, 1, 0);
  headless::RunFor(10000);
  EXPECT_EQ(p.ticks, 3);
  EXPECT_EQ(Screen().ScreenPixel(5 + 25, kScreenH - 10), 0x000000FFu);   // elapsed bar
  EXPECT_EQ(Screen().ScreenPixel(5 + 100, kScreenH - 10), 0x00FFFFFFu);  // class brush
  EXPECT_EQ(Screen().StackOrder().front(), static_cast<SurfaceId>(HandleValue(p.main)));
  BringWindowToTop(other);
  EXPECT_EQ(Screen().StackOrder().front(), static_cast<SurfaceId>(HandleValue(p.main)));
  // A caption in the active colour over the other window.
  EXPECT_EQ(Screen().ScreenPixel(150, 303), 0x00000080u);

  const zt::test::TempDir dir;
  const auto file = dir.path() / "screen.png";
  ASSERT_TRUE(Screen().WriteScreenPng(file.string()));
  EXPECT_EQ(zt::test::ReadHostFile(file).substr(1, 3), "PNG");
  DestroyWindow(p.main);
  g_program = nullptr;
}

}  // namespace
}  // namespace zt::test
