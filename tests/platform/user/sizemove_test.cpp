// The move and size loops started by WM_SYSCOMMAND, driven by injected
// mouse and keyboard input as the ruler window starts them from its edges.
#include "user_fixture.h"

namespace zt::test {
namespace {

class SizeMoveTest : public UserTest {
 protected:
  // A borderless strip whose left-button press starts `command`, with a
  // smallest tracking size of 60 x 10 and timer 1 running.
  HWND Strip(UINT command) {
    HWND w = Popup(100, 400, 300, 22);
    handlers[w] = [this, command](HWND h, UINT m, WPARAM, LPARAM lp) -> std::optional<LRESULT> {
      if (m == WM_LBUTTONDOWN) {
        SendMessage(h, WM_SYSCOMMAND, command, 0);
        return 0;
      }
      if (m == WM_GETMINMAXINFO) {
        auto* mmi = reinterpret_cast<MINMAXINFO*>(lp);
        mmi->ptMinTrackSize = POINT{60, 10};
        return 0;
      }
      if (m == WM_TIMER) ++ticks;
      return std::nullopt;
    };
    SetTimer(w, 1, 100, nullptr);
    headless::PumpUntilIdle();
    return w;
  }
  RECT Rect(HWND w) {
    RECT r;
    GetWindowRect(w, &r);
    return r;
  }
  int ticks = 0;
};

TEST_F(SizeMoveTest, RightEdgeFollowsTheMouseDownToTheMinimumWidth) {
  HWND w = Strip(SC_SIZE + WMSZ_RIGHT);
  Record({WM_SIZE});
  Screen().MouseDown(398, 410);
  Screen().MouseMove(448, 300);
  Screen().MouseMove(120, 300);  // far left: stopped by the minimum
  Screen().MouseUp(120, 300);
  headless::PumpUntilIdle();
  RECT r = Rect(w);
  EXPECT_EQ(r.left, 100);
  EXPECT_EQ(r.right, 160);
  EXPECT_EQ(r.top, 400);
  EXPECT_EQ(r.bottom, 422);  // the height is not touched by a right edge
  ASSERT_EQ(Count(WM_SIZE), 2);
  EXPECT_EQ(Of(WM_SIZE)[0].lParam, MAKELPARAM(350, 22));
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(SizeMoveTest, TopLeftCornerMovesTheLeftAndTopEdges) {
  HWND w = Strip(SC_SIZE + WMSZ_TOPLEFT);
  Screen().MouseDown(101, 401);
  Screen().MouseMove(91, 381);
  Screen().MouseUp(91, 381);
  headless::PumpUntilIdle();
  RECT r = Rect(w);
  EXPECT_EQ(r.left, 90);
  EXPECT_EQ(r.top, 380);
  EXPECT_EQ(r.right, 400);
  EXPECT_EQ(r.bottom, 422);
}

TEST_F(SizeMoveTest, MoveLoopMovesWithoutSizingAndTimersGoOnMeanwhile) {
  HWND w = Strip(SC_MOVE + HTCAPTION);
  // The loop sleeps until the next timer; the third tick inside it lets go.
  int ticksInLoop = 0;
  Handler strip = handlers[w];
  handlers[w] = [&, strip](HWND h, UINT m, WPARAM wp, LPARAM lp) -> std::optional<LRESULT> {
    if (m == WM_TIMER && GetCapture() == h && ++ticksInLoop == 3) Screen().MouseUp(150, 300);
    return strip(h, m, wp, lp);
  };
  Record({WM_MOVE, WM_SIZE});
  Screen().MouseDown(200, 401);
  Screen().MouseMove(150, 300);
  headless::PumpUntilIdle();
  EXPECT_EQ(ticksInLoop, 3);
  EXPECT_EQ(GetCapture(), nullptr);
  RECT r = Rect(w);
  EXPECT_EQ(r.left, 50);
  EXPECT_EQ(r.top, 299);
  EXPECT_EQ(r.right - r.left, 300);
  EXPECT_EQ(Count(WM_SIZE), 0);
  EXPECT_EQ(Count(WM_MOVE), 1);
}

TEST_F(SizeMoveTest, KeyboardMoveStepsWithArrowsAndEscapeRestores) {
  HWND w = Strip(SC_MOVE);
  Screen().Click(200, 410);
  Screen().Type(VK_LEFT);
  Screen().Type(VK_DOWN);
  Screen().Type(VK_RETURN);
  headless::PumpUntilIdle();
  RECT r = Rect(w);
  EXPECT_EQ(r.left, 92);
  EXPECT_EQ(r.top, 408);
  handlers[w] = nullptr;
  SetTimer(w, 1, 100, nullptr);
  PostMessage(w, WM_SYSCOMMAND, SC_SIZE, 0);
  Screen().Type(VK_RIGHT);  // picks the right edge
  Screen().Type(VK_RIGHT);
  Screen().Type(VK_ESCAPE);
  headless::PumpUntilIdle();
  RECT after = Rect(w);
  EXPECT_TRUE(EqualRect(&r, &after));
}

TEST_F(SizeMoveTest, KeyboardSizeGrowsThePickedEdge) {
  HWND w = Strip(SC_SIZE);
  Screen().Click(200, 410);
  Screen().Type(VK_DOWN);  // picks the bottom edge
  Screen().Type(VK_DOWN);
  Screen().Type(VK_DOWN);
  Screen().Type(VK_RETURN);
  headless::PumpUntilIdle();
  RECT r = Rect(w);
  EXPECT_EQ(r.bottom - r.top, 38);
  EXPECT_EQ(r.left, 100);
}

}  // namespace
}  // namespace zt::test
