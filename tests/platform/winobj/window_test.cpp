// Window objects: messages reach the bound methods, the rest the default
// handling, and the object lets go of its window when the window goes.
#include <gtest/gtest.h>

#include <vector>

#include "dialog_fixture.h"
#include "headless_pump.h"
#include "winobj/window.h"

namespace {

// Creates window objects and sends real messages to their handles, then checks what the object
// noted down. A message first goes through Respond and its table; what has no entry there goes on
// to the default handling, which is how WM_PAINT reaches Paint and WM_CLOSE ends in
// WindowDestroyed. Handle and object must find each other while the window lives and lose each
// other when it goes.
constexpr UINT kPing = WM_USER + 5;

class Recorder : public winobj::Window {
 public:
  Recorder() {
    style = WS_POPUP | WS_VISIBLE;
    x = 0;
    y = 0;
    width = 100;
    height = 50;
  }
  std::vector<UINT> seen;
  int setups = 0, paints = 0, destroyed = 0, commands = 0;

 protected:
  LPCSTR ClassName() const override { return "RecorderClass"; }
  void SetupWindow() override { ++setups; }
  void Paint(HDC, const PAINTSTRUCT&) override { ++paints; }
  void WindowDestroyed() override { ++destroyed; }
  bool Respond(winobj::Message& m) override { return Table::Dispatch(*this, m); }

 private:
  void OnPing(winobj::Message& m) {
    seen.push_back(m.number);
    // What is stored here becomes the return value of SendMessage, so the caller sees 42.
    m.result = 42;
  }
  void OnCommand7(winobj::Message&) { ++commands; }
  using Table = winobj::ResponseTable<Recorder, winobj::OnMessage<kPing, &Recorder::OnPing>,
                                      winobj::OnCommand<7, &Recorder::OnCommand7>>;
};

class WindowObjectTest : public zt::test::DialogTest {};

TEST_F(WindowObjectTest, BoundMessagesReachTheirMethodsAndReturnTheirResult) {
  Recorder w;
  ASSERT_TRUE(w.Create());
  EXPECT_EQ(w.setups, 1);
  EXPECT_EQ(winobj::Window::FromHandle(w.Handle()), &w);
  EXPECT_EQ(SendMessage(w.Handle(), kPing, 0, 0), 42);
  SendMessage(w.Handle(), WM_COMMAND, 7, 0);
  SendMessage(w.Handle(), WM_COMMAND, 8, 0);  // no entry: default handling
  EXPECT_EQ(w.seen.size(), 1u);
  EXPECT_EQ(w.commands, 1);
}

TEST_F(WindowObjectTest, PaintRunsOnWmPaintAndCloseDestroysTheWindow) {
  Recorder w;
  ASSERT_TRUE(w.Create());
  // UpdateWindow sends WM_PAINT only if some area is invalid, so the area is marked first.
  InvalidateRect(w.Handle(), nullptr, TRUE);
  UpdateWindow(w.Handle());
  EXPECT_GE(w.paints, 1);
  // Kept in a local because the object's own handle is null after the close.
  HWND hwnd = w.Handle();
  SendMessage(hwnd, WM_CLOSE, 0, 0);
  EXPECT_FALSE(IsWindow(hwnd));
  EXPECT_EQ(w.destroyed, 1);
  EXPECT_EQ(w.Handle(), nullptr);
  EXPECT_EQ(winobj::Window::FromHandle(hwnd), nullptr);
}

TEST_F(WindowObjectTest, TwoObjectsOfOneClassKeepTheirOwnMessages) {
  Recorder a, b;
  ASSERT_TRUE(a.Create());
  ASSERT_TRUE(b.Create());
  SendMessage(b.Handle(), kPing, 0, 0);
  EXPECT_TRUE(a.seen.empty());
  EXPECT_EQ(b.seen.size(), 1u);
}

TEST_F(WindowObjectTest, DestroyingTheObjectDestroysItsWindow) {
  // Declared outside the block so that the handle can still be tested after the object's
  // destructor has run.
  HWND hwnd;
  {
    Recorder w;
    ASSERT_TRUE(w.Create());
    hwnd = w.Handle();
  }
  EXPECT_FALSE(IsWindow(hwnd));
}

}  // namespace
