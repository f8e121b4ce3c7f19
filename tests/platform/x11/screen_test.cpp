// The backend's screen on a private Xvfb: at twice the size (ZT_SCALE=2)
// windows, pictures and input are in logical pixels; with two RandR
// monitors the primary one is the screen at 0,0, and a change of the
// screen's size reaches the program.
#include <cstdlib>

#include "png_reader.h"
#include "temp_dir.h"
#include "x11_fixture.h"

namespace zt::test {
namespace {

class ScreenFixture : public X11Fixture {
 protected:
  std::vector<InputEvent> Of(InputKind kind) {
    std::vector<InputEvent> out;
    for (const InputEvent& e : inputs_)
      if (e.kind == kind) out.push_back(e);
    return out;
  }
  bool Arrived(InputKind kind) {
    return PumpUntil([&] { return !Of(kind).empty(); }, 3000);
  }
  // Where the window is on the root, as xwininfo tells.
  ScreenRect RootPlace(SurfaceId id) {
    std::string info = RunOutput({"xwininfo", "-id", Hex(id)});
    int x = Field(info, "Absolute upper-left X"), y = Field(info, "Absolute upper-left Y");
    return {x, y, x + Field(info, "Width"), y + Field(info, "Height")};
  }
  static bool Same(const ScreenRect& a, const ScreenRect& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
  }
};

class DoubledScreen : public ScreenFixture {
 protected:
  void SetUp() override {
    setenv("ZT_SCALE", "2", 1);
    X11Fixture::SetUp();
    unsetenv("ZT_SCALE");
  }
};

// A pattern no two neighbouring pixels share, so a shifted or unscaled
// picture shows.
uint32_t Pattern(int x, int y, uint32_t salt) {
  return ((static_cast<uint32_t>(x) * 37u + static_cast<uint32_t>(y) * 101u) ^ salt) & 0xFFFFFF;
}

TEST_F(DoubledScreen, WindowsPicturesAndInputAreInLogicalPixels) {
  EXPECT_EQ(backend_->ScreenWidth(), 400);
  EXPECT_EQ(backend_->ScreenHeight(), 300);
  EXPECT_EQ(backend_->ScreenDpi(), 96);  // not the server's 100 halved
  SurfaceId id = Window({10, 20, 110, 70}, "Doubled");
  Settle(200);
  EXPECT_TRUE(Same(RootPlace(id), {20, 40, 220, 140}));

  // A large area (shared memory) and, over part of it, a small one (sent in
  // the request): each logical pixel covers 2 x 2 pixels of the screen.
  constexpr int kW = 100, kH = 50;
  std::vector<uint32_t> pixels(kW * kH);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) pixels[y * kW + x] = Pattern(x, y, 0);
  PixelBuffer buffer{kW, kH, kW, pixels.data()};
  backend_->Present(id, buffer, {0, 0, kW, kH});
  const ScreenRect small{30, 10, 40, 20};
  for (int y = small.top; y < small.bottom; ++y)
    for (int x = small.left; x < small.right; ++x) pixels[y * kW + x] = Pattern(x, y, 0x5A5A5A);
  backend_->Present(id, buffer, small);
  Settle(100);
  TempDir dir;
  std::string file = (dir.path() / "shot.png").string();
  RunOutput({BinaryDir() + "/zt_screenshot", "--window", Hex(id), file});
  int w = 0, h = 0;
  std::vector<uint32_t> shot;
  ASSERT_TRUE(ReadPng(file, w, h, shot));
  ASSERT_EQ(w, 2 * kW);
  ASSERT_EQ(h, 2 * kH);
  int differing = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      differing += (shot[y * w + x] & 0xFFFFFF) != pixels[(y / 2) * kW + x / 2];
  EXPECT_EQ(differing, 0);

  RunOutput({"xdotool", "mousemove", "81", "61", "click", "1"});
  ASSERT_TRUE(Arrived(InputKind::ButtonDown));
  EXPECT_EQ(Of(InputKind::ButtonDown)[0].x, 40);
  EXPECT_EQ(Of(InputKind::ButtonDown)[0].y, 30);

  // Moved to an odd place by another client: the corner rounds down, the
  // size stays.
  RunOutput({"xdotool", "windowmove", Hex(id), "101", "51"});
  ASSERT_TRUE(Arrived(InputKind::SurfaceMoved));
  EXPECT_TRUE(Same(Of(InputKind::SurfaceMoved).back().rect, {50, 25, 150, 75}));
}

// An Xvfb of 800 x 600 as two monitors of 400 x 600, the right one primary.
class TwoMonitors : public ScreenFixture {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server_.running());
    int status = -1;
    RunOutput({"xrandr", "--setmonitor", "left", "400/100x600/150+0+0", "screen"}, &status);
    ASSERT_EQ(status, 0);
    RunOutput({"xrandr", "--setmonitor", "*right", "400/100x600/150+400+0", "none"}, &status);
    ASSERT_EQ(status, 0);
    X11Fixture::SetUp();
  }
};

TEST_F(TwoMonitors, ThePrimaryIsTheScreenAndTheOtherLiesBesideIt) {
  EXPECT_EQ(backend_->ScreenWidth(), 400);
  EXPECT_EQ(backend_->ScreenHeight(), 600);
  SurfaceId onPrimary = Window({10, 20, 110, 70}, "Primary");
  SurfaceId onLeft = Window({-300, 20, -200, 70}, "Left");
  Settle(200);
  EXPECT_TRUE(Same(RootPlace(onPrimary), {410, 20, 510, 70}));
  EXPECT_TRUE(Same(RootPlace(onLeft), {100, 20, 200, 70}));
  RunOutput({"xdotool", "mousemove", "150", "30", "click", "1"});
  ASSERT_TRUE(Arrived(InputKind::ButtonDown));
  EXPECT_EQ(Of(InputKind::ButtonDown)[0].surface, onLeft);
  EXPECT_EQ(Of(InputKind::ButtonDown)[0].x, -250);
  EXPECT_EQ(Of(InputKind::ButtonDown)[0].y, 30);
}

// A strip along the bottom of the primary monitor follows it when the
// screen shrinks; a window elsewhere keeps its place; the program hears
// the new size.
TEST_F(TwoMonitors, AChangeOfTheScreenMovesTheDockedStripAndIsReported) {
  SurfaceParams p;
  p.rect = {5, 578, 395, 600};
  p.title = "Strip";
  p.topmost = true;
  p.toolWindow = true;
  SurfaceId strip = backend_->CreateSurface(p);
  backend_->ShowSurface(strip, true);
  SurfaceId other = Window({10, 20, 110, 70}, "Other");
  Settle(200);
  EXPECT_NE(RunOutput({"xprop", "-id", Hex(strip), "_NET_WM_STRUT_PARTIAL"}).find("22, 0, 0"),
            std::string::npos);
  inputs_.clear();
  RunOutput({"xrandr", "--fb", "700x500"});  // refuses the old mode but resizes
  ASSERT_TRUE(Arrived(InputKind::DisplayChanged));
  EXPECT_TRUE(Same(Of(InputKind::DisplayChanged)[0].rect, {0, 0, 300, 500}));
  EXPECT_EQ(backend_->ScreenWidth(), 300);
  EXPECT_EQ(backend_->ScreenHeight(), 500);
  auto moved = Of(InputKind::SurfaceMoved);
  ASSERT_EQ(moved.size(), 1u);
  EXPECT_EQ(moved[0].surface, strip);
  EXPECT_TRUE(Same(moved[0].rect, {5, 478, 295, 500}));
  EXPECT_TRUE(Same(RootPlace(strip), {405, 478, 695, 500}));
  EXPECT_TRUE(Same(RootPlace(other), {410, 20, 510, 70}));
}

}  // namespace
}  // namespace zt::test
