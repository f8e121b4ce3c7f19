// The backend under a reparenting EWMH window manager (openbox) on a
// private Xvfb: exact placement without decorations, the topmost state
// through the manager, finding a window inside its frame, focus through
// _NET_ACTIVE_WINDOW, closing through WM_DELETE_WINDOW.
#include "screenshot.h"
#include "x11_fixture.h"

namespace zt::test {
namespace {

class UnderWindowManager : public X11Fixture {
 protected:
  void SetUp() override {
    X11Fixture::SetUp();
    if (HasFatalFailure()) return;
    manager_ = std::make_unique<Child>(std::vector<std::string>{"openbox", "--sm-disable"});
    ASSERT_TRUE(PumpUntil(
        [] {
          return RunOutput({"xprop", "-root", "_NET_SUPPORTING_WM_CHECK"}).find("window id") !=
                 std::string::npos;
        },
        10000))
        << "openbox did not start";
    Settle(300);
  }
  uint32_t PixelAt(int x, int y) { return TakeScreenshot().At(x, y); }
  void Paint(SurfaceId id, int w, int h, uint32_t colour) {
    std::vector<uint32_t> pixels(static_cast<size_t>(w) * h, colour);
    backend_->Present(id, PixelBuffer{w, h, w, pixels.data()}, {0, 0, w, h});
  }
  std::unique_ptr<Child> manager_;
};

TEST_F(UnderWindowManager, PlacesWindowsExactlyAndFindsThemInTheirFrames) {
  SurfaceId id = Window({37, 45, 237, 145}, "Managed");
  station_->MarkSurface(id, "Managed");
  std::string info;
  // Once managed (in its frame), the window is where it was asked to be.
  EXPECT_TRUE(PumpUntil([&] {
    info = RunOutput({"xwininfo", "-id", Hex(id)});
    return RunOutput({"xprop", "-id", Hex(id), "WM_STATE"}).find("Normal") != std::string::npos;
  }));
  EXPECT_EQ(Field(info, "Absolute upper-left X"), 37);
  EXPECT_EQ(Field(info, "Absolute upper-left Y"), 45);
  EXPECT_EQ(Field(info, "Width"), 200);
  EXPECT_EQ(Field(info, "Height"), 100);
  std::string title = "Managed", cls = "managed";
  EXPECT_EQ(station_->FindTopLevel(nullptr, &title), id);
  EXPECT_EQ(station_->FindTopLevel(&cls, &title), id);
  backend_->SetInputFocus(id);
  EXPECT_TRUE(PumpUntil([&] { return station_->FocusedSurface() == id; }));
  // The manager's close key asks through WM_DELETE_WINDOW.
  RunOutput({"xdotool", "key", "alt+F4"});
  EXPECT_TRUE(PumpUntil([&] {
    for (const InputEvent& e : inputs_)
      if (e.kind == InputKind::CloseRequest && e.surface == id) return true;
    return false;
  }));
}

TEST_F(UnderWindowManager, TopmostWindowsStayAboveThroughTheManager) {
  SurfaceId top = Window({0, 0, 200, 200}, "Top", true);
  SurfaceId normal = Window({100, 100, 300, 300}, "Normal");
  station_->MarkSurface(top, "Band");
  station_->MarkSurface(normal, "Band");
  Settle(300);
  backend_->StackSurface(normal, false, true, 0);
  // The manager restacks in its own time; the picture must settle so.
  auto shows = [&](int x, int y, uint32_t colour) {
    return PumpUntil([&] {
      Paint(top, 200, 200, 0xFF0000);
      Paint(normal, 200, 200, 0x0000FF);
      return PixelAt(x, y) == colour;
    });
  };
  EXPECT_TRUE(shows(150, 150, 0xFF0000));
  EXPECT_TRUE(shows(250, 250, 0x0000FF));
  EXPECT_NE(RunOutput({"xprop", "-id", Hex(top), "_NET_WM_STATE"}).find("_NET_WM_STATE_ABOVE"),
            std::string::npos);
  // Taken out of the band, it goes under when the other is raised.
  backend_->StackSurface(top, false, false, 0);
  backend_->StackSurface(normal, false, true, 0);
  EXPECT_TRUE(shows(150, 150, 0x0000FF));
  EXPECT_EQ(RunOutput({"xprop", "-id", Hex(top), "_NET_WM_STATE"}).find("_NET_WM_STATE_ABOVE"),
            std::string::npos);
}

// Moves and sizes by the manager reach the program with the place on the
// screen (the window sits in the manager's frame); its own move does not
// come back as one.
TEST_F(UnderWindowManager, MovesAndSizesByTheManagerAreReported) {
  SurfaceId id = Window({37, 45, 237, 145}, "Managed");
  ASSERT_TRUE(PumpUntil([&] {
    return RunOutput({"xprop", "-id", Hex(id), "WM_STATE"}).find("Normal") != std::string::npos;
  }));
  auto placedAt = [&](ScreenRect want) {
    return PumpUntil([&] {
      for (const InputEvent& e : inputs_)
        if (e.kind == InputKind::SurfaceMoved && e.surface == id && e.rect.left == want.left &&
            e.rect.top == want.top && e.rect.right == want.right && e.rect.bottom == want.bottom)
          return true;
      return false;
    });
  };
  RunOutput({"xdotool", "windowmove", Hex(id), "300", "200"});
  EXPECT_TRUE(placedAt({300, 200, 500, 300}));
  RunOutput({"xdotool", "windowsize", Hex(id), "314", "77"});
  EXPECT_TRUE(placedAt({300, 200, 614, 277}));
  // Alt and the left button drag the frame.
  RunOutput({"xdotool",   "mousemove", "400",     "250",       "keydown",   "alt",
             "mousedown", "1",         "sleep",   "0.2",       "mousemove", "420",
             "260",       "sleep",     "0.2",     "mousemove", "450",       "280",
             "sleep",     "0.2",       "mouseup", "1",         "keyup",     "alt"});
  EXPECT_TRUE(placedAt({350, 230, 664, 307}));
  inputs_.clear();
  backend_->MoveSurface(id, {60, 70, 260, 120});
  std::string info;
  EXPECT_TRUE(PumpUntil([&] {
    info = RunOutput({"xwininfo", "-id", Hex(id)});
    return Field(info, "Absolute upper-left X") == 60 && Field(info, "Height") == 50;
  }));
  Settle(300);
  for (const InputEvent& e : inputs_)
    EXPECT_NE(e.kind, InputKind::SurfaceMoved) << e.rect.left << "," << e.rect.top;
}

std::string Property(SurfaceId id, const char* name) {
  return RunOutput({"xprop", "-id", Hex(id), name});
}

bool Managed(SurfaceId id) {
  return Property(id, "WM_STATE").find("Normal") != std::string::npos;
}

// Only an unowned topmost window without a caption is a desktop strip: on
// every workspace, reserving the space along the bottom it lies along.
TEST_F(UnderWindowManager, OnlyUnownedTopmostCaptionlessWindowsAreDesktopStrips) {
  SurfaceId owner = Window({300, 100, 400, 200}, "Owner");
  struct Case {
    const char* what;
    bool topmost, toolWindow, owned, strip;
  };
  const Case cases[] = {
      {"unowned topmost captionless", true, true, false, true},
      {"with a caption", true, false, false, false},
      {"not topmost", false, true, false, false},
      {"owned", true, true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SurfaceParams p;
    p.rect = {5, 578, 795, 600};
    p.title = c.what;
    p.topmost = c.topmost;
    p.toolWindow = c.toolWindow;
    p.owner = c.owned ? owner : 0;
    SurfaceId id = backend_->CreateSurface(p);
    backend_->ShowSurface(id, true);
    ASSERT_TRUE(PumpUntil([&] { return Managed(id); }));
    auto everyWorkspace = [&] {
      return Property(id, "_NET_WM_DESKTOP").find("4294967295") != std::string::npos;
    };
    auto reserved = [&] {
      return Property(id, "_NET_WM_STRUT_PARTIAL").find("0, 0, 0, 22, ") != std::string::npos;
    };
    EXPECT_TRUE(PumpUntil([&] { return everyWorkspace() == c.strip; }));
    EXPECT_EQ(reserved(), c.strip);
    // The manager forgets what it let go; shown again, the strip asks again.
    backend_->ShowSurface(id, false);
    ASSERT_TRUE(PumpUntil([&] { return !Managed(id); }));
    backend_->ShowSurface(id, true);
    ASSERT_TRUE(PumpUntil([&] { return Managed(id); }));
    Settle(100);
    EXPECT_EQ(everyWorkspace(), c.strip);
    EXPECT_EQ(Property(id, "_NET_WM_STATE").find("_NET_WM_STATE_ABOVE") != std::string::npos,
              c.topmost);
    backend_->DestroySurface(id);
  }
}

}  // namespace
}  // namespace zt::test
