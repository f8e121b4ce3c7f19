// Window handles, geometry, destruction, subclassing, stacking, focus and
// activation.
#include "user_fixture.h"

namespace zt::test {
namespace {

using WindowsTest = UserTest;

LRESULT CALLBACK Subclass(HWND, UINT, WPARAM, LPARAM);
// Where Subclass forwards its messages. It has to be set before Subclass is installed, since the
// next message may already need it.
WNDPROC g_saved = nullptr;

TEST_F(WindowsTest, TopLevelHandlesAreSurfaceIdsAndChildHandlesFitInSixteenBits) {
  HWND top = Popup(10, 10, 100, 50);
  HWND child = Child(top, 0, 0, 10, 10);
  EXPECT_GE(HandleValue(top), kFirstSurfaceId);
  // The handle's value doubles as the id of the window's surface on the screen.
  EXPECT_NE(Screen().Surface(static_cast<SurfaceId>(HandleValue(top))), nullptr);
  EXPECT_LT(HandleValue(child), 0xFFFFu);
  EXPECT_EQ(GetParent(child), top);
  EXPECT_EQ(GetWindowWord(child, GWW_ID), 1);
}

TEST_F(WindowsTest, DialogFrameAndCaptionAgreeWithTheSystemMetrics) {
  HWND w =
      CreateWindowEx(WS_EX_DLGMODALFRAME, "Probe", "Dialog", WS_POPUP | WS_CAPTION | WS_SYSMENU,
                     100, 50, 200, 120, nullptr, nullptr, nullptr, nullptr);
  RECT client, window;
  GetClientRect(w, &client);
  GetWindowRect(w, &window);
  int frame = GetSystemMetrics(SM_CXDLGFRAME), caption = GetSystemMetrics(SM_CYCAPTION);
  EXPECT_EQ(window.left, 100);
  // The frame takes its width from both sides, while the caption takes from the height alone.
  EXPECT_EQ(client.right, 200 - 2 * frame);
  EXPECT_EQ(client.bottom, 120 - 2 * GetSystemMetrics(SM_CYDLGFRAME) - caption);
  POINT p{0, 0};
  ClientToScreen(w, &p);
  EXPECT_EQ(p.x, 100 + frame);
  EXPECT_EQ(p.y, 50 + GetSystemMetrics(SM_CYDLGFRAME) + caption);
  ScreenToClient(w, &p);
  EXPECT_EQ(p.x, 0);
  // These points are in screen coordinates. With the window at (100, 50), (150, 60) is 50 across
  // and 10 down, in the caption; (106, 60) is 6 across, on the system menu; (150, 100) is 50 down,
  // below the caption.
  EXPECT_EQ(SendMessage(w, WM_NCHITTEST, 0, MAKELPARAM(150, 60)), HTCAPTION);
  EXPECT_EQ(SendMessage(w, WM_NCHITTEST, 0, MAKELPARAM(106, 60)), HTSYSMENU);
  EXPECT_EQ(SendMessage(w, WM_NCHITTEST, 0, MAKELPARAM(150, 100)), HTCLIENT);
}

TEST_F(WindowsTest, DestroyTakesOwnedWindowsFirstThenDestroyThenChildrenThenNcDestroy) {
  HWND owner = Popup(10, 10, 100, 50);
  HWND owned = Popup(20, 20, 50, 20, WS_POPUP | WS_VISIBLE, owner);
  HWND child = Child(owner, 0, 0, 10, 10);
  Record({WM_DESTROY, WM_NCDESTROY});
  EXPECT_TRUE(DestroyWindow(owner));
  std::vector<std::pair<HWND, UINT>> order;
  for (const Seen& s : seen) order.emplace_back(s.hwnd, s.message);
  // The owned window is finished before the owner hears of its own end, and the child's two
  // messages fall between the owner's two.
  std::vector<std::pair<HWND, UINT>> expected{{owned, WM_DESTROY},   {owned, WM_NCDESTROY},
                                              {owner, WM_DESTROY},   {child, WM_DESTROY},
                                              {child, WM_NCDESTROY}, {owner, WM_NCDESTROY}};
  EXPECT_EQ(order, expected);
  EXPECT_FALSE(IsWindow(owner));
  EXPECT_FALSE(IsWindow(child));
  EXPECT_FALSE(DestroyWindow(owner));
}

TEST_F(WindowsTest, DestroyingItselfInsideItsOwnHandlerIsSafe) {
  HWND w = Popup(10, 10, 100, 50);
  handlers[w] = [&](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (m == WM_USER) {
      // WM_DESTROY comes back into this same handler while the call runs and gets nullopt. The 0
      // returned afterwards keeps ProbeProc from passing WM_USER on to DefWindowProc with a dead
      // handle.
      DestroyWindow(h);
      return 0;
    }
    return std::nullopt;
  };
  PostMessage(w, WM_USER, 0, 0);
  // Both messages are queued before the pump starts, so this one is still waiting when the first
  // destroys its window.
  PostMessage(w, WM_USER + 1, 0, 0);
  Record({WM_USER + 1});
  headless::PumpUntilIdle();
  EXPECT_FALSE(IsWindow(w));
  EXPECT_EQ(Count(WM_USER + 1), 0);  // messages for a destroyed window are dropped
}

LRESULT CALLBACK Subclass(HWND h, UINT m, WPARAM w, LPARAM l) {
  // Turns a double-click into a plain press before forwarding, so the old procedure sees the
  // changed message. WM_USER is answered here and goes no further.
  if (m == WM_LBUTTONDBLCLK) m = WM_LBUTTONDOWN;
  if (m == WM_USER) return 99;
  return CallWindowProc(g_saved, h, m, w, l);
}

TEST_F(WindowsTest, SubclassingSwapsTheProcedureAndCallWindowProcReachesTheOldOne) {
  HWND w = Popup(10, 10, 100, 50);
  g_saved = reinterpret_cast<WNDPROC>(GetWindowLong(w, GWL_WNDPROC));
  EXPECT_EQ(g_saved, &UserTest::ProbeProc);
  SetWindowLong(w, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&Subclass));
  Record({WM_LBUTTONDOWN, WM_LBUTTONDBLCLK, WM_USER});
  EXPECT_EQ(SendMessage(w, WM_USER, 0, 0), 99);
  SendMessage(w, WM_LBUTTONDBLCLK, 0, 0);
  // The recorder sits in the old procedure, so it misses WM_USER and counts the double-click as
  // WM_LBUTTONDOWN.
  EXPECT_EQ(Count(WM_USER), 0);
  EXPECT_EQ(Count(WM_LBUTTONDOWN), 1);
  EXPECT_EQ(Count(WM_LBUTTONDBLCLK), 0);
}

TEST_F(WindowsTest, ExtraBytesHoldWordsAndPointerSizedLongs) {
  WNDCLASS wc{};
  wc.lpfnWndProc = &UserTest::ProbeProc;
  wc.cbWndExtra = DLGWINDOWEXTRA;
  wc.lpszClassName = "Extra";
  ASSERT_NE(RegisterClass(&wc), 0);
  EXPECT_EQ(RegisterClass(&wc), 0);  // already there
  HWND w = Popup(0, 0, 10, 10, WS_POPUP, nullptr, "Extra");
  // An address serves as the value because it needs the full pointer width; a slot of 32 bits
  // would lose its upper half on a 64-bit system.
  LONG_PTR pointer = reinterpret_cast<LONG_PTR>(&wc);
  SetWindowLong(w, DWL_USER, pointer);
  EXPECT_EQ(GetWindowLong(w, DWL_USER), pointer);
  SetWindowWord(w, 2, 0xBEEF);
  EXPECT_EQ(GetWindowWord(w, 2), 0xBEEF);
  EXPECT_EQ(GetWindowLong(w, DLGWINDOWEXTRA), 0);  // past the end: refused
  // Starts two bytes before the end, where a pointer-sized value would run over.
  EXPECT_EQ(SetWindowLong(w, DLGWINDOWEXTRA - 2, 5), 0);
}

// Lists the top-level windows from the top of the stack to the bottom.
std::vector<HWND> Stack() {
  std::vector<HWND> out;
  for (HWND h = GetTopWindow(nullptr); h; h = GetWindow(h, GW_HWNDNEXT)) out.push_back(h);
  return out;
}

TEST_F(WindowsTest, TopmostWindowsStayAboveTheOthersAndOwnedOnesAboveTheirOwner) {
  HWND a = Popup(0, 0, 10, 10);
  HWND b = Popup(0, 0, 10, 10);
  HWND c = Popup(0, 0, 10, 10);
  SetWindowPos(a, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  // New windows open on top, which gives c, b, a; making a topmost then lifts it over both.
  EXPECT_EQ(Stack(), (std::vector<HWND>{a, c, b}));
  // Raises b above c, but a topmost window still stays over it.
  BringWindowToTop(b);
  EXPECT_EQ(Stack(), (std::vector<HWND>{a, b, c}));
  HWND owned = Popup(0, 0, 5, 5, WS_POPUP | WS_VISIBLE, c);
  // Raising the owner takes its owned window along, one place above it.
  BringWindowToTop(c);
  EXPECT_EQ(Stack(), (std::vector<HWND>{a, owned, c, b}));
  SetWindowPos(a, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  // Losing topmost puts a at the head of the ordinary windows, so here its place does not change.
  EXPECT_EQ(Stack().front(), a);
  SetWindowPos(a, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  EXPECT_EQ(Stack().back(), a);
  std::vector<SurfaceId> display = Screen().StackOrder();
  std::vector<SurfaceId> ours;
  for (HWND h : Stack()) ours.push_back(static_cast<SurfaceId>(HandleValue(h)));
  EXPECT_EQ(display, ours);  // the display's order follows
  EXPECT_TRUE(Screen().Surface(ours.back())->visible);
}

TEST_F(WindowsTest, FindWindowAndTheLastActivePopup) {
  HWND main = Popup(0, 0, 100, 20, WS_POPUP | WS_VISIBLE, nullptr, "Probe", "Zentraver");
  // The class name matches without regard to case, and a null class in the next call matches
  // whatever class the window has.
  EXPECT_EQ(FindWindow("probe", "Zentraver"), main);
  EXPECT_EQ(FindWindow(nullptr, "Zentraver"), main);
  EXPECT_EQ(FindWindow("Plain", "Zentraver"), nullptr);
  EXPECT_EQ(GetLastActivePopup(main), main);
  HWND dialog = Popup(0, 30, 50, 50, WS_POPUP | WS_VISIBLE, main, "Probe", "Dialog");
  EXPECT_EQ(GetLastActivePopup(main), dialog);
  DestroyWindow(dialog);
  EXPECT_EQ(GetLastActivePopup(main), main);
  SetWindowText(main, "Other");
  EXPECT_EQ(FindWindow(nullptr, "Zentraver"), nullptr);
  char text[16];
  // The size of 3 includes the closing NUL, so two characters fit and 2 is returned.
  EXPECT_EQ(GetWindowText(main, text, 3), 2);
  EXPECT_STREQ(text, "Ot");
}

TEST_F(WindowsTest, FocusMovesWithKillAndSetFocusAndActivationFollowsShowing) {
  Record({WM_ACTIVATE, WM_SETFOCUS, WM_KILLFOCUS});
  HWND a = Popup(0, 0, 100, 100);
  EXPECT_EQ(GetActiveWindow(), a);
  EXPECT_EQ(GetFocus(), a);
  HWND c1 = Child(a, 0, 0, 10, 10, 1);
  HWND c2 = Child(a, 20, 0, 10, 10, 2);
  // Drops the messages of showing and activating a, so that the indexes below count from the first
  // SetFocus.
  seen.clear();
  EXPECT_EQ(SetFocus(c1), a);
  EXPECT_EQ(SetFocus(c2), c1);
  // Each move sends WM_KILLFOCUS and then WM_SETFOCUS, so entries 2 and 3 belong to the move from
  // c1 to c2. The wParam names the other window: the one gaining focus in the first, the one
  // losing it in the second.
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_EQ(seen[2].hwnd, c1);
  EXPECT_EQ(seen[2].message, static_cast<UINT>(WM_KILLFOCUS));
  EXPECT_EQ(seen[2].wParam, reinterpret_cast<WPARAM>(c2));
  EXPECT_EQ(seen[3].wParam, reinterpret_cast<WPARAM>(c1));
  seen.clear();
  HWND b = Popup(200, 0, 100, 100);
  EXPECT_EQ(GetActiveWindow(), b);
  auto activations = Of(WM_ACTIVATE);
  // Showing b first tells a that it is inactive, then tells b that it is active, with a as the
  // window it takes over from.
  ASSERT_EQ(activations.size(), 2u);
  EXPECT_EQ(activations[0].hwnd, a);
  EXPECT_EQ(LOWORD(activations[0].wParam), WA_INACTIVE);
  EXPECT_EQ(activations[1].hwnd, b);
  EXPECT_EQ(activations[1].lParam, reinterpret_cast<LPARAM>(a));
  EXPECT_EQ(Screen().FocusedSurface(), static_cast<SurfaceId>(HandleValue(b)));
  DestroyWindow(b);
  EXPECT_EQ(GetActiveWindow(), a);
}

TEST_F(WindowsTest, MovingAndSizingSendMoveAndSizeWithClientValues) {
  HWND w = CreateWindow("Probe", "t", WS_POPUP | WS_BORDER, 0, 0, 100, 50, nullptr, nullptr,
                        nullptr, nullptr);
  Record({WM_MOVE, WM_SIZE});
  MoveWindow(w, 30, 40, 120, 60, TRUE);
  ASSERT_EQ(Count(WM_MOVE), 1);
  // The border is one pixel wide, so the client area starts at (30 + 1, 40 + 1) and measures 120 -
  // 2 by 60 - 2.
  EXPECT_EQ(Of(WM_MOVE)[0].lParam, MAKELPARAM(31, 41));
  ASSERT_EQ(Count(WM_SIZE), 1);
  EXPECT_EQ(Of(WM_SIZE)[0].lParam, MAKELPARAM(118, 58));
  SetWindowPos(w, nullptr, 0, 0, 120, 60, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  EXPECT_EQ(Count(WM_SIZE), 1);  // nothing changed, nothing sent
  const auto* surface = Screen().Surface(static_cast<SurfaceId>(HandleValue(w)));
  EXPECT_EQ(surface->rect.left, 30);
  // The right edge is exclusive: 30 + 120.
  EXPECT_EQ(surface->rect.right, 150);
}

TEST_F(WindowsTest, MaximizeUsesTheScreenAndRestoreComesBack) {
  HWND w = CreateWindow("Probe", "t", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 200, 100, nullptr,
                        nullptr, nullptr, nullptr);
  SendMessage(w, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
  EXPECT_TRUE(IsZoomed(w));
  RECT r;
  GetClientRect(w, &r);
  // It is the client area that gets the full 640 pixels, with nothing taken off for side frames.
  EXPECT_EQ(r.right, kScreenW);
  ShowWindow(w, SW_RESTORE);
  EXPECT_FALSE(IsZoomed(w));
  GetWindowRect(w, &r);
  EXPECT_EQ(r.left, 10);
  EXPECT_EQ(r.right, 210);
}

TEST_F(WindowsTest, ChangingSystemColoursTellsEveryTopLevelWindow) {
  HWND a = Popup(0, 0, 10, 10);
  // Created without WS_VISIBLE, to show that hidden top-level windows are told as well.
  HWND b = Popup(20, 0, 10, 10, WS_POPUP);
  Child(a, 0, 0, 5, 5);
  EXPECT_EQ(GetSysColor(COLOR_BTNFACE), RGB(192, 192, 192));
  EXPECT_EQ(GetSysColor(COLOR_ACTIVECAPTION), RGB(0, 0, 128));
  Record({WM_SYSCOLORCHANGE});
  int index = COLOR_BTNFACE;
  COLORREF colour = RGB(10, 20, 30);
  SetSysColors(1, &index, &colour);
  EXPECT_EQ(GetSysColor(COLOR_BTNFACE), colour);
  // Two messages for three windows: the child of a gets none.
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(Count(WM_SYSCOLORCHANGE, a), 1);
  EXPECT_EQ(Count(WM_SYSCOLORCHANGE, b), 1);
}

}  // namespace
}  // namespace zt::test
