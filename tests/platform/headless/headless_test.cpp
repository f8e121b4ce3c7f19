// The headless backend on its own: stacking bands, composing, injected
// input and the virtual-clock sleep.
#include <gtest/gtest.h>

#include <vector>

#include "headless/headless.h"
#include "kernel/clock.h"

namespace zt {
namespace {

// Keeps a copy of each event in order of delivery. It appends, so a test that reuses it has to
// clear the list first.
class Recorder : public InputSink {
 public:
  void OnInput(const InputEvent& e) override { events.push_back(e); }
  std::vector<InputEvent> events;
};

// Runs each test on a virtual clock so that waits take no real time. The clock is shared by the
// whole process, hence the switch back afterwards.
class HeadlessTest : public ::testing::Test {
 protected:
  void SetUp() override { UseVirtualClock(LocalDateTime{}); }
  void TearDown() override { UseSystemClock(); }
  // Creates a surface and shows it at once; each new one lands on top of its band. The edges are
  // half-open screen coordinates.
  SurfaceId Make(int l, int t, int r, int b, bool topmost = false) {
    SurfaceParams p;
    p.rect = ScreenRect{l, t, r, b};
    p.topmost = topmost;
    SurfaceId id = screen.CreateSurface(p);
    screen.ShowSurface(id, true);
    return id;
  }
  // Fills the whole surface with one colour. The pixel vector dies when this returns, yet later
  // ScreenPixel calls expect the colour, so Present has to keep its own copy.
  void Paint(SurfaceId id, uint32_t colour) {
    const auto* s = screen.Surface(id);
    int w = s->rect.right - s->rect.left, h = s->rect.bottom - s->rect.top;
    std::vector<uint32_t> pixels(static_cast<size_t>(w * h), colour);
    screen.Present(id, PixelBuffer{w, h, w, pixels.data()}, ScreenRect{0, 0, w, h});
  }
  HeadlessBackend screen{100, 80};
};

TEST_F(HeadlessTest, SurfacesStackInTwoBandsAndComposeTopFirst) {
  SurfaceId a = Make(0, 0, 50, 50);
  SurfaceId b = Make(20, 20, 70, 70);
  SurfaceId top = Make(40, 40, 60, 60, true);
  EXPECT_GE(a, kFirstSurfaceId);
  EXPECT_EQ(screen.StackOrder(), (std::vector<SurfaceId>{top, b, a}));
  // Raising "a" puts it above "b" but still below "top", because ordinary surfaces cannot leave
  // the lower band.
  screen.StackSurface(a, false, true, 0);
  EXPECT_EQ(screen.StackOrder(), (std::vector<SurfaceId>{top, a, b}));
  screen.StackSurface(b, false, false, a);  // directly above a
  EXPECT_EQ(screen.StackOrder(), (std::vector<SurfaceId>{top, b, a}));
  screen.StackSurface(a, true, true, 0);
  EXPECT_EQ(screen.StackOrder(), (std::vector<SurfaceId>{a, top, b}));
  Paint(a, 0x110000);
  Paint(b, 0x002200);
  Paint(top, 0x000033);
  // "a" and "b" both cover (30, 30), and "a" is higher. (55, 55) is outside "a", so "top" wins
  // over "b"; (65, 65) belongs to "b" alone. Grey 0xC0C0C0 appears where no visible surface is
  // left.
  EXPECT_EQ(screen.ScreenPixel(30, 30), 0x110000u);
  EXPECT_EQ(screen.ScreenPixel(55, 55), 0x000033u);
  EXPECT_EQ(screen.ScreenPixel(65, 65), 0x002200u);
  screen.ShowSurface(b, false);
  EXPECT_EQ(screen.ScreenPixel(65, 65), 0x00C0C0C0u);
  screen.DestroySurface(a);
  EXPECT_EQ(screen.ScreenPixel(10, 10), 0x00C0C0C0u);
}

TEST_F(HeadlessTest, InjectedInputCarriesTheHeldButtonsAndKeysAndTheSurfaceUnderThePointer) {
  SurfaceId a = Make(0, 0, 50, 50);
  screen.SetInputFocus(a);
  screen.KeyDown(0x10);  // shift
  screen.MouseDown(10, 10);
  screen.MouseMove(90, 70);
  screen.KeyUp(0x10);
  screen.MouseUp(90, 70);
  Recorder sink;
  EXPECT_TRUE(screen.WaitInput(-1, sink));
  ASSERT_EQ(sink.events.size(), 5u);
  EXPECT_EQ(sink.events[1].surface, a);
  // Modifiers describe the state before the event: the button press does not yet list its own
  // button, while the release in events[4] still does. Shift was let go in between.
  EXPECT_EQ(sink.events[1].modifiers, static_cast<uint32_t>(ModShift));
  EXPECT_EQ(sink.events[2].surface, 0u);  // nothing there
  EXPECT_EQ(sink.events[2].modifiers, static_cast<uint32_t>(ModShift | ModLeftButton));
  EXPECT_EQ(sink.events[4].modifiers, static_cast<uint32_t>(ModLeftButton));
  // With the mouse captured, the same point that hit nothing before now reports "a".
  screen.CaptureMouse(a);
  screen.MouseMove(90, 70);
  sink.events.clear();
  screen.WaitInput(0, sink);
  EXPECT_EQ(sink.events[0].surface, a);
}

TEST_F(HeadlessTest, WaitingWithNothingToDeliverAdvancesTheVirtualClock) {
  Recorder sink;
  uint64_t start = screen.NowMs();
  EXPECT_FALSE(screen.WaitInput(0, sink));
  // A timeout of 0 is a mere poll and does not count as a wakeup; the wait of 5000 ms moves the
  // clock by exactly that and counts once.
  EXPECT_EQ(screen.Wakeups(), 0u);
  EXPECT_FALSE(screen.WaitInput(5000, sink));
  EXPECT_EQ(screen.NowMs() - start, 5000u);
  EXPECT_EQ(screen.Wakeups(), 1u);
}

TEST_F(HeadlessTest, WaitingForeverWithNothingToComeEndsTheTest) {
  Recorder sink;
  // The death test runs the endless wait in a child process, so its end leaves this one running.
  EXPECT_DEATH(screen.WaitInput(-1, sink), "waits for input");
}

}  // namespace
}  // namespace zt
