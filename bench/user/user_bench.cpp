// Throughput of the message queue and the cost of a paint cycle on the
// headless backend.
#include <benchmark/benchmark.h>

#include "headless/headless.h"
#include "headless_pump.h"
#include "kernel/clock.h"
#include "user/host.h"
#include "winapi.h"

namespace {

// Measures a window system run in memory: a 1024 x 768 headless backend with a virtual clock, so
// timer waits cost no real time. Each benchmark builds its own Screen, whose constructor sets up
// clock, backend and windows in the order they depend on each other and whose destructor takes
// them down again. Posted messages, repaints and timer messages all end in the one window
// procedure, which paints gray and leaves the rest to the default.
LRESULT CALLBACK Proc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_PAINT) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(h, &ps);
    FillRect(dc, &ps.rcPaint, reinterpret_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)));
    EndPaint(h, &ps);
    return 0;
  }
  return DefWindowProc(h, m, w, l);
}

class Screen {
 public:
  Screen() {
    zt::UseVirtualClock(zt::LocalDateTime{});
    zt::SetBackend(zt::CreateHeadlessBackend(1024, 768));
    zt::user::InitUser();
    WNDCLASS wc{};
    wc.lpfnWndProc = Proc;
    wc.lpszClassName = "Bench";
    RegisterClass(&wc);
    main = CreateWindow("Bench", "bench", WS_POPUP | WS_VISIBLE, 0, 0, 800, 600, nullptr, nullptr,
                        nullptr, nullptr);
    // Five columns and four rows; the last child ends at 740 x 550, inside the 800 x 600 parent.
    for (int i = 0; i < 20; ++i)
      CreateWindow("Bench", "", WS_CHILD | WS_VISIBLE, (i % 5) * 150, (i / 5) * 140, 140, 130, main,
                   nullptr, nullptr, nullptr);
    // Handles the messages of window creation here, before a benchmark's timed loop starts.
    zt::headless::PumpUntilIdle();
  }
  ~Screen() {
    zt::user::ShutdownUser();
    zt::SetBackend(nullptr);
    zt::UseSystemClock();
  }
  HWND main = nullptr;
};

void PostAndDispatch(benchmark::State& state) {
  Screen screen;
  for (auto _ : state) {
    for (int i = 0; i < 100; ++i) PostMessage(screen.main, WM_USER, 0, 0);
    benchmark::DoNotOptimize(zt::headless::PumpUntilIdle());
  }
  state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(PostAndDispatch);

void RepaintWindowWithChildren(benchmark::State& state) {
  Screen screen;
  for (auto _ : state) {
    InvalidateRect(screen.main, nullptr, TRUE);
    UpdateWindow(screen.main);
  }
}
BENCHMARK(RepaintWindowWithChildren);

void TimersOverAMinute(benchmark::State& state) {
  Screen screen;
  // Periods of 50, 100 and so on to 300 ms.
  for (int id = 1; id <= 6; ++id)
    SetTimer(screen.main, static_cast<UINT>(id), 50u * static_cast<UINT>(id), nullptr);
  for (auto _ : state) zt::headless::RunFor(60000);
}
BENCHMARK(TimersOverAMinute);

}  // namespace

BENCHMARK_MAIN();
