// Mouse and keyboard messages: coordinates, double-clicks, capture, key
// state, disabled windows and activation by clicking.
#include "user/host.h"
#include "user_fixture.h"

namespace zt::test {
namespace {

using InputTest = UserTest;

// The one-pixel border puts the client area's origin at (101, 101), so the screen point (111, 112)
// arrives as (10, 11).
TEST_F(InputTest, ClicksArriveInClientCoordinatesWithTheButtonsHeld) {
  HWND w = CreateWindow("Probe", "t", WS_POPUP | WS_BORDER | WS_VISIBLE, 100, 100, 50, 50, nullptr,
                        nullptr, nullptr, nullptr);
  Record({WM_LBUTTONDOWN, WM_LBUTTONUP, WM_MOUSEMOVE, WM_RBUTTONDOWN});
  Screen().MouseMove(111, 112);
  Screen().Click(111, 112);
  Screen().Click(120, 120, ButtonRight);
  headless::PumpUntilIdle();
  ASSERT_EQ(Count(WM_LBUTTONDOWN), 1);
  EXPECT_EQ(Of(WM_MOUSEMOVE)[0].lParam, MAKELPARAM(10, 11));
  EXPECT_EQ(Of(WM_LBUTTONDOWN)[0].wParam, static_cast<WPARAM>(MK_LBUTTON));
  // wParam holds the buttons still down after the event: MK_LBUTTON on the press, nothing on the
  // release.
  EXPECT_EQ(Of(WM_LBUTTONUP)[0].wParam, 0u);
  EXPECT_EQ(Count(WM_RBUTTONDOWN, w), 1);
}

// One row: the window class, the time between the two clicks, how far right the second one lands,
// and the message it should arrive as.
struct ClickCase {
  const char* cls;
  uint64_t gapMs;
  int dx;
  UINT second;
};

class DoubleClickTest : public UserTest, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(DoubleClickTest, SecondClickIsADoubleClickOnlyForDoubleClickClassesWhenQuickAndClose) {
  const ClickCase& c = GetParam();
  Popup(100, 100, 50, 50, WS_POPUP | WS_VISIBLE, nullptr, c.cls);
  Record({WM_LBUTTONDOWN, WM_LBUTTONDBLCLK});
  Screen().Click(110, 110);
  headless::PumpUntilIdle();
  AdvanceVirtualClock(c.gapMs);
  Screen().Click(110 + c.dx, 110);
  headless::PumpUntilIdle();
  // Releases are not recorded, so the two entries are the two presses, and the second carries the
  // verdict.
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[1].message, c.second);
}

// The first row meets all three conditions and each other row breaks just one: a class without
// double-clicks, 600 ms between clicks, or 10 pixels of movement. Keep it so when adding rows, or
// a failure won't show which rule broke.
INSTANTIATE_TEST_SUITE_P(Cases, DoubleClickTest,
                         ::testing::Values(ClickCase{"Probe", 200, 1, WM_LBUTTONDBLCLK},
                                           ClickCase{"Plain", 200, 1, WM_LBUTTONDOWN},
                                           ClickCase{"Probe", 600, 0, WM_LBUTTONDOWN},
                                           ClickCase{"Probe", 100, 10, WM_LBUTTONDOWN}));

TEST_F(InputTest, ACapturedMouseKeepsTalkingToItsWindowOutsideIt) {
  HWND w = Popup(100, 100, 50, 50);
  HWND other = Popup(300, 100, 50, 50);
  handlers[w] = [&](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
    // The capture is set only when the press is dispatched, after all four mouse events are
    // queued. The test therefore needs the target window to be chosen when an event is retrieved,
    // not when it comes in.
    if (m == WM_LBUTTONDOWN) SetCapture(h);
    if (m == WM_LBUTTONUP) ReleaseCapture();
    return std::nullopt;
  };
  Record({WM_MOUSEMOVE, WM_LBUTTONUP});
  Screen().MouseDown(110, 110);
  // This point lies outside both windows, so only the capture can deliver it. Relative to the
  // window at (100, 100) it is (210, -10); MAKEPOINT keeps the sign of the negative y.
  Screen().MouseMove(310, 90);
  Screen().MouseUp(310, 90);
  Screen().MouseMove(320, 120);
  headless::PumpUntilIdle();
  ASSERT_EQ(Count(WM_MOUSEMOVE, w), 1);
  POINT p = MAKEPOINT(Of(WM_MOUSEMOVE, w)[0].lParam);
  EXPECT_EQ(p.x, 210);
  EXPECT_EQ(p.y, -10);
  EXPECT_EQ(Count(WM_LBUTTONUP, w), 1);
  EXPECT_EQ(Count(WM_MOUSEMOVE, other), 1);  // released: back to the window under the pointer
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(InputTest, ATransparentWindowLetsTheSiblingBeneathHaveTheClick) {
  HWND w = Popup(100, 100, 100, 100);
  HWND frame = Child(w, 0, 0, 100, 100, 1);  // created first: on top
  HWND button = Child(w, 10, 10, 30, 30, 2);
  handlers[frame] = [](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
    // HTTRANSPARENT sends the search on to what lies beneath. The click at (120, 120) is (20, 20)
    // in the parent, inside the button's 10 to 40; the one at (170, 170) is (70, 70), where there
    // is no button, so the parent gets it.
    if (m == WM_NCHITTEST) return HTTRANSPARENT;
    return std::nullopt;
  };
  Record({WM_LBUTTONDOWN});
  Screen().Click(120, 120);
  Screen().Click(170, 170);
  headless::PumpUntilIdle();
  EXPECT_EQ(Count(WM_LBUTTONDOWN, button), 1);
  EXPECT_EQ(Count(WM_LBUTTONDOWN, w), 1);
  EXPECT_EQ(Count(WM_LBUTTONDOWN, frame), 0);
}

TEST_F(InputTest, KeyStateFollowsTheMessagesAndAsyncStateTheInput) {
  HWND w = Popup(10, 10, 50, 50);
  short shiftSeen = 0;
  handlers[w] = [&](HWND, UINT m, WPARAM wp, LPARAM) -> std::optional<LRESULT> {
    // Read inside the handler, since the state should be that of the moment 'M' was pressed,
    // although Shift has been released in the input by then.
    if (m == WM_KEYDOWN && wp == 'M') shiftSeen = GetKeyState(VK_SHIFT);
    return std::nullopt;
  };
  headless::PumpUntilIdle();
  Screen().KeyDown(VK_SHIFT);
  Screen().KeyDown('M', 'M');
  // The Shift press is queued but not yet retrieved, so the message-based state still has the key
  // up.
  EXPECT_EQ(GetKeyState(VK_SHIFT) & 0x8000, 0);
  Screen().MouseMove(0, 0);
  Screen().KeyUp('M');
  Screen().KeyUp(VK_SHIFT);
  // Retrieve up to the 'M' key-down only: the async state already knows all.
  MSG msg;
  while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
    DispatchMessage(&msg);
    if (msg.message == WM_KEYDOWN && msg.wParam == 'M') break;
  }
  EXPECT_NE(shiftSeen & 0x8000, 0);
  EXPECT_NE(GetKeyState(VK_SHIFT) & 0x8000, 0);
  // The release is in the input but still waiting in the queue, so the two states disagree here:
  // GetKeyState says down, GetAsyncKeyState says up. Retrieving the rest brings them together.
  EXPECT_EQ(GetAsyncKeyState(VK_SHIFT) & 0x8000, 0);
  headless::PumpUntilIdle();
  EXPECT_EQ(GetKeyState(VK_SHIFT) & 0x8000, 0);
}

TEST_F(InputTest, DisabledWindowsGetNoInput) {
  HWND w = Popup(100, 100, 50, 50);
  HWND child = Child(w, 0, 0, 20, 20);
  Record({WM_LBUTTONDOWN, WM_KEYDOWN});
  EnableWindow(child, FALSE);
  Screen().Click(105, 105);
  headless::PumpUntilIdle();
  // Counted over all windows: a click on a disabled child is dropped and does not fall through to
  // its enabled parent.
  EXPECT_EQ(Count(WM_LBUTTONDOWN), 0);
  Screen().Click(140, 140);
  EnableWindow(w, FALSE);
  Screen().Click(140, 140);
  Screen().Type('A', 'a');
  headless::PumpUntilIdle();
  EXPECT_EQ(Count(WM_LBUTTONDOWN), 0);  // the first click was retrieved after disabling too
  EXPECT_EQ(Count(WM_KEYDOWN), 0);
  EnableWindow(w, TRUE);
  Screen().Click(140, 140);
  headless::PumpUntilIdle();
  // Exactly one press: the dropped clicks are not delivered late, and they don't count as the
  // first half of a double-click, which would arrive as WM_LBUTTONDBLCLK instead.
  EXPECT_EQ(Count(WM_LBUTTONDOWN, w), 1);
}

TEST_F(InputTest, ClickingAnInactiveWindowActivatesItAndSetsTheCursor) {
  HWND a = Popup(0, 0, 50, 50);
  HWND b = Popup(100, 0, 50, 50);
  // The popup created last is the active one, so the click on the other has something to change.
  EXPECT_EQ(GetActiveWindow(), b);
  handlers[a] = [&](HWND, UINT m, WPARAM, LPARAM lp) -> std::optional<LRESULT> {
    if (m == WM_SETCURSOR && LOWORD(lp) == HTCLIENT) {
      SetCursor(LoadCursor(nullptr, IDC_SIZEWE));
      // TRUE tells the system that the cursor is set; otherwise default handling could put the
      // class cursor back.
      return TRUE;
    }
    return std::nullopt;
  };
  Record({WM_ACTIVATE, WM_MOUSEACTIVATE});
  Screen().Click(10, 10);
  headless::PumpUntilIdle();
  EXPECT_EQ(GetActiveWindow(), a);
  EXPECT_EQ(Count(WM_MOUSEACTIVATE, a), 1);
  ASSERT_EQ(Count(WM_ACTIVATE, a), 1);
  EXPECT_EQ(LOWORD(Of(WM_ACTIVATE, a)[0].wParam), WA_CLICKACTIVE);
  // A surface is looked up by its window's handle value. This shows that the cursor chosen in the
  // handler got as far as the display.
  EXPECT_EQ(Screen().Surface(static_cast<SurfaceId>(HandleValue(a)))->cursor, CursorShape::SizeWE);
}

TEST_F(InputTest, AClickOnAWindowDisabledByItsDialogBringsTheDialogForward) {
  HWND main = Popup(0, 0, 300, 100);
  HWND dialog = Popup(50, 150, 100, 50, WS_POPUP | WS_VISIBLE, main);
  // Created last so that it is active; otherwise the dialog would be active already and the click
  // would prove nothing.
  HWND other = Popup(400, 0, 50, 50);
  EnableWindow(main, FALSE);
  EXPECT_EQ(GetActiveWindow(), other);
  // Bells are compared with the count before the click, so earlier ones don't matter.
  int bells = Screen().Bells();
  Screen().Click(10, 10);
  headless::PumpUntilIdle();
  EXPECT_EQ(GetActiveWindow(), dialog);
  EXPECT_EQ(Screen().Bells(), bells + 1);
}

TEST_F(InputTest, SystemKeysAndClosingFromTheDisplay) {
  HWND w = Popup(0, 0, 50, 50);
  Record({WM_SYSKEYDOWN, WM_CLOSE, WM_DESTROY});
  headless::PumpUntilIdle();
  // Alt is never released, so F4 arrives as a system key too. That makes at least two
  // WM_SYSKEYDOWN messages, and default handling turns Alt+F4 into WM_CLOSE and then destroys the
  // window.
  Screen().KeyDown(VK_MENU);
  Screen().KeyDown(VK_F4);
  headless::PumpUntilIdle();
  EXPECT_GE(Count(WM_SYSKEYDOWN, w), 2);
  EXPECT_EQ(Count(WM_CLOSE, w), 1);
  EXPECT_FALSE(IsWindow(w));
  HWND v = Popup(0, 0, 50, 50);
  Screen().RequestClose(static_cast<SurfaceId>(HandleValue(v)));
  headless::PumpUntilIdle();
  EXPECT_FALSE(IsWindow(v));
}

// The SC_CLOSE that a close request posts while the loop takes input is
// handed out by that same fetch, not after the next sleep (here a 5-second
// timer's).
TEST_F(InputTest, CloseFromTheDisplayComesBeforeTheLoopSleeps) {
  HWND w = Popup(0, 0, 50, 50);
  SetTimer(w, 1, 5000, nullptr);
  headless::PumpUntilIdle();
  const SurfaceId surface = static_cast<SurfaceId>(HandleValue(w));
  const uint64_t start = Screen().NowMs();
  MSG msg{};
  Screen().RequestClose(surface);
  ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_SYSCOMMAND));
  EXPECT_EQ(msg.wParam, static_cast<WPARAM>(SC_CLOSE));
  // The peek removed the first close message, so a second request is needed to try GetMessage.
  // Neither message is dispatched, so the window lives through both.
  Screen().RequestClose(surface);
  ASSERT_TRUE(GetMessage(&msg, nullptr, 0, 0));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_SYSCOMMAND));
  EXPECT_EQ(msg.wParam, static_cast<WPARAM>(SC_CLOSE));
  // Had either fetch slept until the timer, the display's clock would have moved on.
  EXPECT_EQ(Screen().NowMs(), start);
}

TEST_F(InputTest, EndingTheSessionAsksEveryWindowAndQuitsOnlyIfAllAgree) {
  HWND a = Popup(0, 0, 50, 50);
  bool refuse = true;
  handlers[a] = [&](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (m == WM_QUERYENDSESSION) return refuse ? 0 : 1;
    return std::nullopt;
  };
  Record({WM_ENDSESSION});
  Screen().EndSession();
  headless::PumpUntilIdle();
  // WM_ENDSESSION comes even after a refusal, with wParam 0 to say that the session goes on. The
  // second round, where the window agrees, gives 1 and leaves a quit pending.
  EXPECT_EQ(Of(WM_ENDSESSION)[0].wParam, 0u);
  EXPECT_FALSE(user::QuitPending(nullptr));
  refuse = false;
  Screen().EndSession();
  headless::PumpUntilIdle();
  EXPECT_EQ(Of(WM_ENDSESSION)[1].wParam, 1u);
  EXPECT_TRUE(user::QuitPending(nullptr));
}

}  // namespace
}  // namespace zt::test
