// Message order, re-entrancy of nested loops, quitting, registered and
// broadcast messages.
#include "user_fixture.h"

namespace zt::test {
namespace {

using MessagesTest = UserTest;

// The handler posts WM_USER + 2 before it sends WM_USER + 3, yet the sent one is seen first: it
// runs inside SendMessage, which returns the handler's 42, while the posted one stays queued until
// the pump.
TEST_F(MessagesTest, SentMessageRunsAtOncePostedOneWaitsForTheLoop) {
  HWND w = Popup(10, 10, 100, 50);
  Record({WM_USER + 1, WM_USER + 2, WM_USER + 3});
  handlers[w] = [&](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (m == WM_USER + 1) {
      PostMessage(h, WM_USER + 2, 0, 0);
      EXPECT_EQ(SendMessage(h, WM_USER + 3, 0, 0), 42);
      return 0;
    }
    if (m == WM_USER + 3) return 42;
    return std::nullopt;
  };
  SendMessage(w, WM_USER + 1, 0, 0);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[1].message, WM_USER + 3u);
  headless::PumpUntilIdle();
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[2].message, WM_USER + 2u);
}

TEST_F(MessagesTest, QueueHandsOutPostedThenInputThenQuitThenPaintThenTimer) {
  HWND w = Popup(10, 10, 100, 50);
  headless::PumpUntilIdle();
  SetTimer(w, 1, 100, nullptr);
  // The 100 ms timer is already due before anything else is queued. With every kind pending at the
  // first peek, the order below comes from the kind of message and not from its age: the timer,
  // due first, is handed out last.
  AdvanceVirtualClock(150);
  InvalidateRect(w, nullptr, FALSE);
  Screen().Click(20, 20);
  PostMessage(w, WM_USER, 0, 0);
  PostQuitMessage(7);
  std::vector<UINT> order;
  MSG msg;
  while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
    order.push_back(msg.message);
    if (msg.message == WM_QUIT) {
      EXPECT_EQ(msg.wParam, 7u);
    }
    DispatchMessage(&msg);
    // PeekMessage does not end the loop at WM_QUIT, and a window that never validated itself would
    // give WM_PAINT without end. The cap stops such a run after 11 messages, so the test fails
    // rather than hangs.
    if (order.size() > 10) break;
  }
  std::vector<UINT> expected{WM_USER, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_QUIT, WM_PAINT, WM_TIMER};
  EXPECT_EQ(order, expected);
}

TEST_F(MessagesTest, NestedLoopInsideAHandlerKeepsOtherWindowsTimersAndPostsGoing) {
  HWND a = Popup(10, 10, 100, 50);
  HWND b = Popup(200, 10, 100, 50);
  bool nestedDone = false;
  int ticksInsideNested = 0;
  bool insideNested = false;
  handlers[a] = [&](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (m != WM_USER) return std::nullopt;
    insideNested = true;
    MSG msg;
    // The flag is tested before GetMessage. Once b has set it and posted the quit, this loop
    // leaves without fetching again, and WM_QUIT with its 3 is left for the outer loop. The other
    // order would let the nested loop eat it.
    while (!nestedDone && GetMessage(&msg, nullptr, 0, 0)) {
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    }
    insideNested = false;
    return 0;
  };
  handlers[b] = [&](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (m == WM_TIMER) {
      if (insideNested) ++ticksInsideNested;
      // The third tick posts the ending instead of ending at once, so the nested loop must deliver
      // both timers and posted messages to the other window. That handler then kills the timer,
      // which keeps the count at 3.
      if (ticksInsideNested == 3) PostMessage(h, WM_USER + 5, 0, 0);
      return 0;
    }
    if (m == WM_USER + 5) {
      nestedDone = true;
      KillTimer(h, 9);
      PostQuitMessage(3);
      return 0;
    }
    return std::nullopt;
  };
  SetTimer(b, 9, 1000, nullptr);
  PostMessage(a, WM_USER, 0, 0);
  MSG msg;
  while (GetMessage(&msg, nullptr, 0, 0)) DispatchMessage(&msg);
  EXPECT_EQ(msg.wParam, 3u);
  EXPECT_EQ(ticksInsideNested, 3);
  EXPECT_FALSE(insideNested);
}

TEST_F(MessagesTest, QuitIsRetrievedOnceAfterThePostedMessages) {
  HWND w = Popup(10, 10, 100, 50);
  headless::PumpUntilIdle();
  PostQuitMessage(5);
  // Posted after the quit but retrieved before it: the quit waits until no posted message is left.
  PostMessage(w, WM_USER, 1, 2);
  MSG msg;
  EXPECT_TRUE(GetMessage(&msg, nullptr, 0, 0));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER));
  EXPECT_FALSE(GetMessage(&msg, nullptr, 0, 0));
  EXPECT_EQ(msg.wParam, 5u);
  // Retrieving the quit uses it up; a later loop would not end because of it.
  EXPECT_FALSE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(MessagesTest, PeekWithoutRemovingLeavesTheMessageAndFiltersApply) {
  HWND a = Popup(10, 10, 100, 50);
  HWND b = Popup(200, 10, 100, 50);
  headless::PumpUntilIdle();
  PostMessage(a, WM_USER, 0, 0);
  PostMessage(b, WM_USER + 1, 0, 0);
  MSG msg;
  // The window filter passes over the older message for a, and PM_NOREMOVE leaves b's in the
  // queue, so the next peek can find it again by its number.
  ASSERT_TRUE(PeekMessage(&msg, b, 0, 0, PM_NOREMOVE));
  EXPECT_EQ(msg.message, WM_USER + 1u);
  ASSERT_TRUE(PeekMessage(&msg, nullptr, WM_USER + 1, WM_USER + 1, PM_REMOVE));
  EXPECT_EQ(msg.hwnd, b);
  // Taking b's message out of turn has not disturbed a's, which is still there and is the last.
  ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.hwnd, a);
  EXPECT_FALSE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(MessagesTest, RegisteredMessagesShareNumbersByNameWithoutRegardToCase) {
  UINT a = RegisterWindowMessage("QEV_INSTALL_0");
  // Registered messages get numbers from 0xC000 to 0xFFFF, clear of the WM_USER range that windows
  // use privately.
  EXPECT_GE(a, 0xC000u);
  EXPECT_LE(a, 0xFFFFu);
  EXPECT_EQ(RegisterWindowMessage("qev_install_0"), a);
  EXPECT_NE(RegisterWindowMessage("Another"), a);
  EXPECT_EQ(RegisterWindowMessage(""), 0u);
  // Names may have at most 255 characters; one of 256 is refused with 0, which is no valid
  // registered number.
  EXPECT_EQ(RegisterWindowMessage(std::string(256, 'x').c_str()), 0u);
}

TEST_F(MessagesTest, BroadcastReachesEveryTopLevelWindowButNoChild) {
  HWND a = Popup(10, 10, 100, 50);
  // Made without WS_VISIBLE: a hidden top-level window must be reached as well.
  HWND b = Popup(200, 10, 100, 50, WS_POPUP);
  HWND c = Child(a, 0, 0, 10, 10);
  Record({WM_USER + 7, WM_USER + 8});
  SendMessage(HWND_BROADCAST, WM_USER + 7, 1, 2);
  EXPECT_EQ(Count(WM_USER + 7, a), 1);
  EXPECT_EQ(Count(WM_USER + 7, b), 1);
  EXPECT_EQ(Count(WM_USER + 7, c), 0);
  EXPECT_TRUE(PostMessage(HWND_BROADCAST, WM_USER + 8, 0, 0));
  EXPECT_EQ(Count(WM_USER + 8), 0);
  headless::PumpUntilIdle();
  // The one post becomes two messages, one for each top-level window, and the child again gets
  // none.
  EXPECT_EQ(Count(WM_USER + 8), 2);
}

TEST_F(MessagesTest, InvalidWindowsAndForgedTimerProceduresAreRefused) {
  HWND w = Popup(10, 10, 100, 50);
  HWND bogus = HandleFromValue<HWND>(0x1234);
  EXPECT_FALSE(PostMessage(bogus, WM_USER, 0, 0));
  EXPECT_EQ(SendMessage(bogus, WM_USER, 0, 0), 0);
  EXPECT_FALSE(IsWindow(bogus));
  MSG msg;
  // The error value is -1, which counts as true: a loop that only tests for nonzero would go on
  // with a message that was not filled in.
  EXPECT_EQ(GetMessage(&msg, bogus, 0, 0), -1);
  // Static because only a lambda without captures converts to a TIMERPROC, and it must still be
  // able to set this flag.
  static bool called = false;
  TIMERPROC proc = [](HWND, UINT, UINT, DWORD) { called = true; };
  MSG forged{w, WM_TIMER, 1, reinterpret_cast<LPARAM>(proc), 0, {}};
  DispatchMessage(&forged);
  EXPECT_FALSE(called);
  // The same message that was ignored above now runs the procedure, since the window has a timer
  // that was set with it. The address in lParam is not enough by itself.
  SetTimer(w, 1, 100, proc);
  DispatchMessage(&forged);
  EXPECT_TRUE(called);
}

TEST_F(MessagesTest, TranslateMessageTurnsKeyDownsIntoCharactersThatComeNext) {
  HWND w = Popup(10, 10, 100, 50);
  headless::PumpUntilIdle();
  ASSERT_EQ(GetFocus(), w);
  Record({WM_KEYDOWN, WM_CHAR, WM_KEYUP, WM_USER});
  // Posted messages go ahead of input, so this comes out first. Each WM_CHAR, in contrast, follows
  // its key-down directly, ahead of the key-up already waiting in the input.
  PostMessage(w, WM_USER, 0, 0);
  Screen().Type('A', 'a');
  Screen().Type(VK_RETURN);  // no character from the backend: the key's own
  Screen().Type(VK_LEFT);
  headless::PumpUntilIdle();
  std::vector<UINT> order;
  for (const Seen& s : seen) order.push_back(s.message);
  // Three keys give three downs and three ups but only two characters, since VK_LEFT has none.
  std::vector<UINT> expected{WM_USER, WM_KEYDOWN, WM_CHAR,    WM_KEYUP, WM_KEYDOWN,
                             WM_CHAR, WM_KEYUP,   WM_KEYDOWN, WM_KEYUP};
  EXPECT_EQ(order, expected);
  EXPECT_EQ(Of(WM_CHAR)[0].wParam, static_cast<WPARAM>('a'));
  EXPECT_EQ(Of(WM_CHAR)[1].wParam, static_cast<WPARAM>('\r'));
}

}  // namespace
}  // namespace zt::test
