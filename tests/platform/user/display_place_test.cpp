// A window manager moves and sizes a top-level window: the window follows
// with WM_MOVE and WM_SIZE, is repainted when its size changes, is hit at
// its new place, and the display is not asked to move it again.
#include "user_fixture.h"

namespace zt::test {
namespace {

class DisplayPlaceTest : public UserTest {
 protected:
  HWND Strip() {
    HWND w = Popup(100, 400, 300, 22);
    headless::PumpUntilIdle();
    return w;
  }
  static SurfaceId Id(HWND w) { return static_cast<SurfaceId>(HandleValue(w)); }
  static RECT Rect(HWND w) {
    RECT r;
    GetWindowRect(w, &r);
    return r;
  }
};

TEST_F(DisplayPlaceTest, TheWindowFollowsWithMoveAndSizeMessagesOnly) {
  struct Case {
    const char* what;
    ScreenRect to;
    int moves, sizes, paints;
  };
  const Case cases[] = {
      {"moved", {250, 120, 550, 142}, 1, 0, 0},
      {"sized", {100, 400, 214, 477}, 0, 1, 1},
      {"moved and sized", {30, 40, 944, 117}, 1, 1, 1},
      {"where it is", {100, 400, 400, 422}, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HWND w = Strip();
    int displayMoves = Screen().MoveCount();
    Record({WM_MOVE, WM_SIZE, WM_PAINT});
    Screen().PlaceSurface(Id(w), c.to);
    headless::PumpUntilIdle();
    RECT r = Rect(w);
    EXPECT_EQ(r.left, c.to.left);
    EXPECT_EQ(r.top, c.to.top);
    EXPECT_EQ(r.right, c.to.right);
    EXPECT_EQ(r.bottom, c.to.bottom);
    ASSERT_EQ(Count(WM_MOVE, w), c.moves);
    if (c.moves) {
      EXPECT_EQ(Of(WM_MOVE, w)[0].lParam, MAKELPARAM(c.to.left, c.to.top));
    }
    ASSERT_EQ(Count(WM_SIZE, w), c.sizes);
    if (c.sizes) {
      EXPECT_EQ(Of(WM_SIZE, w)[0].lParam,
                MAKELPARAM(c.to.right - c.to.left, c.to.bottom - c.to.top));
    }
    EXPECT_EQ(Count(WM_PAINT, w), c.paints);
    EXPECT_EQ(Screen().MoveCount(), displayMoves) << "the display was asked to move it back";
    const auto* surface = Screen().Surface(Id(w));
    EXPECT_EQ(surface->rect.left, c.to.left);
    EXPECT_EQ(surface->rect.top, c.to.top);
    DestroyWindow(w);
  }
}

TEST_F(DisplayPlaceTest, ClicksFindTheWindowAtItsNewPlace) {
  HWND w = Strip();
  Screen().PlaceSurface(Id(w), {300, 100, 600, 122});
  headless::PumpUntilIdle();
  Record({WM_LBUTTONDOWN});
  Screen().Click(110, 410);  // the old place
  headless::PumpUntilIdle();
  EXPECT_EQ(Count(WM_LBUTTONDOWN, w), 0);
  Screen().Click(310, 105);
  headless::PumpUntilIdle();
  ASSERT_EQ(Count(WM_LBUTTONDOWN, w), 1);
  EXPECT_EQ(Of(WM_LBUTTONDOWN, w)[0].lParam, MAKELPARAM(10, 5));
}

// The program's own move made after the report, before it is taken, is the
// later word: the display carries it out. The report may still be with the
// display or already in the queue behind a posted message.
TEST_F(DisplayPlaceTest, AMoveByTheProgramOverridesAReportNotYetTaken) {
  for (bool queued : {false, true}) {
    SCOPED_TRACE(queued ? "in the queue" : "with the display");
    HWND w = Strip();
    auto moveSelf = [](HWND h) {
      SetWindowPos(h, nullptr, 10, 20, 300, 22, SWP_NOZORDER | SWP_NOACTIVATE);
    };
    handlers[w] = [&](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
      if (m != WM_USER) return std::nullopt;
      moveSelf(h);
      return 0;
    };
    if (queued) PostMessage(w, WM_USER, 0, 0);
    Screen().PlaceSurface(Id(w), {300, 100, 600, 122});
    if (!queued) moveSelf(w);
    headless::PumpUntilIdle();
    RECT r = Rect(w);
    EXPECT_EQ(r.left, 10);
    EXPECT_EQ(r.top, 20);
    EXPECT_EQ(Screen().Surface(Id(w))->rect.left, 10);
    DestroyWindow(w);
  }
}

}  // namespace
}  // namespace zt::test

namespace zt::test {
namespace {

// A change of the screen reaches every top-level window as
// WM_DISPLAYCHANGE with the new size, after the metrics and the device
// capabilities have taken it; a window destroyed meanwhile hears nothing.
TEST_F(DisplayPlaceTest, AChangeOfTheScreenReachesEveryTopLevelWindow) {
  HWND doomed = Popup(20, 20, 50, 50);  // the lowest: told last
  HWND strip = Strip();
  HWND other = Popup(10, 10, 100, 100);
  HWND child = Child(other, 5, 5, 20, 20);
  int metricsSeen = 0;
  auto checkMetrics = [&](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (m != WM_DISPLAYCHANGE) return std::nullopt;
    HDC dc = GetDC(h);
    metricsSeen += GetSystemMetrics(SM_CXSCREEN) == 1024 && GetSystemMetrics(SM_CYSCREEN) == 700 &&
                   GetDeviceCaps(dc, HORZRES) == 1024 && GetDeviceCaps(dc, VERTRES) == 700;
    ReleaseDC(h, dc);
    if (IsWindow(doomed)) DestroyWindow(doomed);
    return 0;
  };
  handlers[strip] = handlers[other] = handlers[doomed] = checkMetrics;
  Record({WM_DISPLAYCHANGE});
  Screen().ChangeScreen(1024, 700);
  headless::PumpUntilIdle();
  EXPECT_EQ(Count(WM_DISPLAYCHANGE, strip), 1);
  EXPECT_EQ(Count(WM_DISPLAYCHANGE, other), 1);
  EXPECT_EQ(Count(WM_DISPLAYCHANGE, child), 0);
  EXPECT_EQ(Count(WM_DISPLAYCHANGE), 2);
  EXPECT_EQ(metricsSeen, Count(WM_DISPLAYCHANGE));
  ASSERT_FALSE(Of(WM_DISPLAYCHANGE, strip).empty());
  EXPECT_EQ(Of(WM_DISPLAYCHANGE, strip)[0].wParam, 24u);
  EXPECT_EQ(Of(WM_DISPLAYCHANGE, strip)[0].lParam, MAKELPARAM(1024, 700));
}

}  // namespace
}  // namespace zt::test
