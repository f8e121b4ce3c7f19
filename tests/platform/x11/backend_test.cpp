// The X11 backend on a private Xvfb: placement and window hints, input
// injected through XTest (xdotool), presentation, stacking, the idle wait
// and the end of the display.
#include <algorithm>
#include <atomic>
#include <csignal>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "png_reader.h"
#include "screenshot.h"
#include "temp_dir.h"
#include "x11_fixture.h"

namespace zt::test {
namespace {

// Checks the X11 backend from outside as well as through its own interface. Programs such as
// xdotool cause input, and xprop and xwininfo read back what the server knows of a window. The
// tests pump the backend meanwhile, so that its events gather in inputs_, where Of picks them out
// by kind. For pixels, Paint presents a buffer of one colour and Screenshot reads back a single
// point. The server works asynchronously, so a test pumps or settles before it looks, and clears
// inputs_ when only later events may count.
std::string Prop(SurfaceId id, const std::string& name) {
  return RunOutput({"xprop", "-id", Hex(id), name});
}

class X11Backend : public X11Fixture {
 protected:
  // Runs xdotool and handles the input it causes: until `arrived` holds
  // (at most 3 s), or for a moment when there is nothing to wait for.
  void Xdotool(const std::vector<std::string>& args,
               const std::function<bool()>& arrived = nullptr) {
    std::vector<std::string> argv{"xdotool"};
    argv.insert(argv.end(), args.begin(), args.end());
    RunOutput(argv);
    // The result is dropped: a time-out here shows up only in the checks the test makes after the
    // call.
    if (arrived) PumpUntil(arrived, 3000);
    else Settle(150);
  }
  // The count runs from the last clearing of inputs_, not from this call, so the second of two
  // clicks must wait for 2. The arguments are captured by value because the lambda outlives the
  // call.
  std::function<bool()> Count(InputKind kind, size_t n) {
    return [this, kind, n] { return Of(kind).size() >= n; };
  }
  // Looks at the latest move only, so stops on the way to the target do no harm.
  std::function<bool()> MovedTo(SurfaceId id, int x, int y) {
    return [this, id, x, y] {
      auto moves = Of(InputKind::MouseMove);
      return !moves.empty() && moves.back().surface == id && moves.back().x == x &&
             moves.back().y == y;
    };
  }
  // Returns copies, which stay valid while inputs_ grows or is cleared.
  std::vector<InputEvent> Of(InputKind kind) {
    std::vector<InputEvent> out;
    for (const InputEvent& e : inputs_)
      if (e.kind == kind) out.push_back(e);
    return out;
  }
  // The point is relative to the window, not to the screen.
  uint32_t Screenshot(SurfaceId id, int x, int y) {
    return TakeScreenshot({"--window", Hex(id)}).At(x, y);
  }
  // The whole buffer gets the colour, whatever the damage, so a test can tell from the screen
  // which part was really copied. The pixels are freed on return, so Present must be done with
  // them by then.
  void Paint(SurfaceId id, int w, int h, uint32_t colour, ScreenRect damaged) {
    std::vector<uint32_t> pixels(static_cast<size_t>(w) * h, colour);
    PixelBuffer buffer{w, h, w, pixels.data()};
    backend_->Present(id, buffer, damaged);
  }
};

TEST_F(X11Backend, PlacesAnUndecoratedWindowExactlyWhereAsked) {
  // The rectangle holds edges, not a size: 37 to 237 is 200 wide and 45 to 145 is 100 high.
  SurfaceId id = Window({37, 45, 237, 145}, "Placed");
  ASSERT_GE(id, kFirstSurfaceId);
  ASSERT_TRUE(PumpUntil([&] { return !Of(InputKind::Expose).empty(); }));
  InputEvent expose = Of(InputKind::Expose).front();
  EXPECT_EQ(expose.surface, id);
  EXPECT_EQ(expose.rect.right - expose.rect.left, 200);
  EXPECT_EQ(expose.rect.bottom - expose.rect.top, 100);

  std::string info = RunOutput({"xwininfo", "-id", Hex(id)});
  EXPECT_EQ(Field(info, "Absolute upper-left X"), 37);
  EXPECT_EQ(Field(info, "Absolute upper-left Y"), 45);
  EXPECT_EQ(Field(info, "Width"), 200);
  EXPECT_EQ(Field(info, "Height"), 100);
  // The first three Motif fields are flags, functions and decorations. Flag 0x2 marks the
  // decorations field as valid, and its 0 asks for no frame.
  EXPECT_NE(Prop(id, "_MOTIF_WM_HINTS").find("0x2, 0x0, 0x0"), std::string::npos);
  EXPECT_NE(Prop(id, "WM_NORMAL_HINTS").find("user specified location: 37, 45"), std::string::npos);
  EXPECT_NE(Prop(id, "WM_PROTOCOLS").find("WM_DELETE_WINDOW"), std::string::npos);

  backend_->MoveSurface(id, {5, 6, 55, 36});
  // The move takes effect in the server's own time, so it is polled. Each try refreshes info, and
  // a failure prints the last state read.
  EXPECT_TRUE(PumpUntil([&] {
    info = RunOutput({"xwininfo", "-id", Hex(id)});
    return Field(info, "Absolute upper-left X") == 5 && Field(info, "Width") == 50;
  })) << info;
  EXPECT_EQ(backend_->ScreenWidth(), 800);
  EXPECT_EQ(backend_->ScreenHeight(), 600);
}

TEST_F(X11Backend, OwnedAndToolWindowsTellTheWindowManager) {
  SurfaceId owner = Window({0, 0, 100, 100}, "Owner", true);
  SurfaceParams p;
  p.rect = {10, 10, 60, 60};
  p.owner = owner;
  p.toolWindow = true;
  SurfaceId owned = backend_->CreateSurface(p);
  EXPECT_NE(Prop(owned, "WM_TRANSIENT_FOR").find(Hex(owner)), std::string::npos);
  std::string state = Prop(owned, "_NET_WM_STATE");
  EXPECT_NE(state.find("_NET_WM_STATE_SKIP_TASKBAR"), std::string::npos);
  // A tool window with an owner is not topmost by itself; only the owner, created with true,
  // carries that state.
  EXPECT_EQ(state.find("_NET_WM_STATE_ABOVE"), std::string::npos);
  EXPECT_NE(Prop(owner, "_NET_WM_STATE").find("_NET_WM_STATE_ABOVE"), std::string::npos);
  // The second argument is the topmost state, so false must take the entry out of the property
  // again.
  backend_->StackSurface(owner, false, true, 0);
  EXPECT_EQ(Prop(owner, "_NET_WM_STATE").find("_NET_WM_STATE_ABOVE"), std::string::npos);
}

TEST_F(X11Backend, MouseInputArrivesInScreenCoordinatesWithButtonState) {
  SurfaceId id = Window({100, 100, 300, 200}, "Mouse");
  Settle();
  // The window starts at 100, 100, so a position relative to it would read 50, 20; the event must
  // carry the screen's 150, 120.
  Xdotool({"mousemove", "150", "120"}, MovedTo(id, 150, 120));
  EXPECT_TRUE(MovedTo(id, 150, 120)());
  Xdotool({"click", "1"}, Count(InputKind::ButtonUp, 1));
  Xdotool({"click", "3"}, Count(InputKind::ButtonUp, 2));
  auto downs = Of(InputKind::ButtonDown), ups = Of(InputKind::ButtonUp);
  ASSERT_EQ(downs.size(), 2u);
  ASSERT_EQ(ups.size(), 2u);
  EXPECT_EQ(downs[0].button, ButtonLeft);
  // The modifiers describe the state after the event. X reports the buttons as they were just
  // before it, so a press has to add its own button and a release has to take it away.
  EXPECT_EQ(downs[0].modifiers & ModLeftButton, ModLeftButton);
  EXPECT_EQ(ups[0].modifiers & ModLeftButton, 0u);
  EXPECT_EQ(downs[1].button, ButtonRight);
  EXPECT_EQ(downs[1].x, 150);
  // The point 500, 500 lies outside the window, which ends at 300, 200.
  Xdotool({"mousemove", "500", "500"}, Count(InputKind::MouseLeave, 1));
  EXPECT_FALSE(Of(InputKind::MouseLeave).empty());

  // Captured, the window gets the pointer wherever it is, until released.
  SurfaceId other = Window({400, 400, 600, 600}, "Other");
  Settle();
  backend_->CaptureMouse(id);
  inputs_.clear();
  // This point is inside the other window, which would get the move if there were no capture.
  Xdotool({"mousemove", "450", "460"}, MovedTo(id, 450, 460));
  EXPECT_TRUE(MovedTo(id, 450, 460)());
  backend_->CaptureMouse(0);
  inputs_.clear();
  Xdotool({"mousemove", "470", "480"}, MovedTo(other, 470, 480));
  EXPECT_TRUE(MovedTo(other, 470, 480)());
}

TEST_F(X11Backend, KeysBecomeVirtualKeysAndCharacters) {
  SurfaceId id = Window({0, 0, 200, 100}, "Keys");
  Settle();
  // The server sends keys to the window with the focus, so typing must wait until FocusIn has
  // arrived.
  backend_->SetInputFocus(id);
  ASSERT_TRUE(PumpUntil([&] { return !Of(InputKind::FocusIn).empty(); }));
  struct Case {
    const char* keys;
    unsigned vk;
    unsigned character;
    uint32_t modifiers;
  };
  // The virtual key names the key and stays 'A' with or without Shift; the character follows the
  // modifiers. Ctrl+C gives 3, as C is the third letter, and keys that type nothing give 0. Next
  // is X's name for Page Down.
  const Case cases[] = {
      {"a", 'A', 'a', 0},
      {"shift+a", 'A', 'A', ModShift},
      {"ctrl+c", 'C', 3, ModControl},
      {"7", '7', '7', 0},
      {"F5", 0x74, 0, 0},
      {"Return", 0x0D, '\r', 0},
      {"Escape", 0x1B, 0x1B, 0},
      {"BackSpace", 0x08, 0x08, 0},
      {"Tab", 0x09, '\t', 0},
      {"space", 0x20, ' ', 0},
      {"Delete", 0x2E, 0, 0},
      {"Insert", 0x2D, 0, 0},
      {"Left", 0x25, 0, 0},
      {"Down", 0x28, 0, 0},
      {"Home", 0x24, 0, 0},
      {"Next", 0x22, 0, 0},
      {"KP_Add", 0x6B, '+', 0},
      {"alt+x", 'X', 'x', ModAlt},
  };
  for (const Case& c : cases) {
    inputs_.clear();
    // Waits for the release of the key itself, since in a combination such as shift+a the modifier
    // brings a press and a release of its own.
    Xdotool({"key", c.keys}, [&] {
      for (const InputEvent& e : inputs_)
        if (e.kind == InputKind::KeyUp && e.virtualKey == c.vk) return true;
      return false;
    });
    auto downs = Of(InputKind::KeyDown);
    ASSERT_FALSE(downs.empty()) << c.keys;
    // In a combination the modifier goes down first, so the last key-down is the one under test.
    const InputEvent& key = downs.back();
    EXPECT_EQ(key.surface, id) << c.keys;
    EXPECT_EQ(key.virtualKey, c.vk) << c.keys;
    EXPECT_EQ(key.character, c.character) << c.keys;
    EXPECT_EQ(key.modifiers & (ModShift | ModControl | ModAlt), c.modifiers) << c.keys;
    EXPECT_FALSE(key.autoRepeat) << c.keys;
    EXPECT_FALSE(Of(InputKind::KeyUp).empty()) << c.keys;
  }
  // A modifier key itself: Shift is down in its own key-down.
  inputs_.clear();
  Xdotool({"keydown", "shift"}, Count(InputKind::KeyDown, 1));
  ASSERT_FALSE(Of(InputKind::KeyDown).empty());
  EXPECT_EQ(Of(InputKind::KeyDown).back().virtualKey, 0x10u);
  EXPECT_EQ(Of(InputKind::KeyDown).back().modifiers & ModShift, ModShift);
  Xdotool({"keyup", "shift"}, Count(InputKind::KeyUp, 1));
  // A key held down past the server's repeat delay repeats without
  // releases in between.
  inputs_.clear();
  Xdotool({"keydown", "b"}, Count(InputKind::KeyDown, 1));
  Settle(1000);
  Xdotool({"keyup", "b"}, Count(InputKind::KeyUp, 1));
  auto downs = Of(InputKind::KeyDown);
  // How many repeats fit into the second depends on the server, so only the first two are looked
  // at: the real press and one repeat.
  ASSERT_GE(downs.size(), 2u);
  EXPECT_FALSE(downs[0].autoRepeat);
  EXPECT_TRUE(downs[1].autoRepeat);
  // Plain X repeat sends a release and a press each time. A single key-up shows that only the real
  // release was passed on.
  EXPECT_EQ(Of(InputKind::KeyUp).size(), 1u);
}

// The parameter chooses how pixels reach the server: true keeps the backend made by the fixture,
// false replaces it with one that may not use shared memory.
class PresentPath : public X11Backend, public ::testing::WithParamInterface<bool> {};

TEST_P(PresentPath, CopiesTheDamagedRectangleOnly) {
  if (!GetParam()) {
    backend_.reset();
    // The variable has to be set before the backend is created, and it is removed right after so
    // that backends created later in this process are not affected.
    setenv("ZT_X11_NO_SHM", "1", 1);
    backend_ = CreateX11Backend();
    unsetenv("ZT_X11_NO_SHM");
    ASSERT_TRUE(backend_);
  }
  SurfaceId id = Window({20, 20, 220, 120}, "Present");
  Settle();
  Paint(id, 200, 100, 0xFF0000, {0, 0, 200, 100});
  // The buffer is blue throughout but only its left half is damaged, so the point at x 150 must
  // still be red.
  Paint(id, 200, 100, 0x0000FF, {0, 0, 100, 100});
  Settle(50);
  EXPECT_EQ(Screenshot(id, 10, 50), 0x0000FFu);
  EXPECT_EQ(Screenshot(id, 150, 50), 0xFF0000u);
  // Damage outside the buffer is cut to it.
  Paint(id, 200, 100, 0x00FF00, {150, 50, 900, 900});
  Settle(50);
  EXPECT_EQ(Screenshot(id, 199, 99), 0x00FF00u);
  // The damage starts at 150, 50; this point lies just outside that corner and keeps its old
  // colour.
  EXPECT_EQ(Screenshot(id, 149, 49), 0xFF0000u);
}

INSTANTIATE_TEST_SUITE_P(SharedMemoryAndPutImage, PresentPath, ::testing::Bool());

TEST_F(X11Backend, TopmostWindowsStayAboveWithoutAWindowManager) {
  SurfaceId top = Window({0, 0, 200, 200}, "Top", true);
  Settle();
  Paint(top, 200, 200, 0xFF0000, {0, 0, 200, 200});
  SurfaceId normal = Window({100, 100, 300, 300}, "Normal");
  Settle();
  Paint(normal, 200, 200, 0x0000FF, {0, 0, 200, 200});
  // Asks for the top without the topmost state, which must still leave the window below the
  // topmost one.
  backend_->StackSurface(normal, false, true, 0);
  Settle(50);
  Paint(top, 200, 200, 0xFF0000, {0, 0, 200, 200});
  Paint(normal, 200, 200, 0x0000FF, {0, 0, 200, 200});
  Settle(50);
  // The second window starts at 100, 100, so its 50, 50 is 150, 150 on the screen, inside the
  // overlap. Its 150, 150 is 250, 250, where nothing covers it.
  EXPECT_EQ(Screenshot(normal, 50, 50), 0xFF0000u);  // the overlap shows the topmost one
  EXPECT_EQ(Screenshot(normal, 150, 150), 0x0000FFu);
  backend_->StackSurface(top, false, false, 0);  // no longer topmost, to the bottom
  // X need not keep the pixels of a covered area, so the part that has just come free is painted
  // again.
  Paint(normal, 200, 200, 0x0000FF, {0, 0, 200, 200});
  Settle(50);
  EXPECT_EQ(Screenshot(normal, 50, 50), 0x0000FFu);
}

// Another client's window mapped or raised later goes under the topmost
// window again.
TEST_F(X11Backend, TopmostWindowsStayAboveOtherClientsWithoutAWindowManager) {
  Window({0, 0, 200, 200}, "Top", true);
  Settle();
  // A title that is not in the list gives the list's size, not an error.
  auto index = [](const std::vector<std::string>& titles, const std::string& title) {
    return std::find(titles.begin(), titles.end(), title) - titles.begin();
  };
  auto topAboveOther = [&] {
    auto titles = StackedTitles();
    // The size check keeps the wait from succeeding before xlogo is mapped, when Top would already
    // have the smaller index.
    return index(titles, "xlogo") < static_cast<long>(titles.size()) &&
           index(titles, "Top") < index(titles, "xlogo");
  };
  Child other({"xlogo", "-geometry", "300x300+50+50"});
  EXPECT_TRUE(PumpUntil(topAboveOther)) << "after the map";
  std::string id = RunOutput({"sh", "-c", "xdotool search --name '^xlogo$' | head -n 1"});
  ASSERT_FALSE(id.empty());
  // Drops the line end after the id. The check above matters, as pop_back on an empty string is
  // undefined.
  id.pop_back();
  RunOutput({"xdotool", "windowraise", id});
  EXPECT_TRUE(PumpUntil(topAboveOther)) << "after the raise";
  other.Signal(SIGTERM);
}

// Two of our programs keep one band: neither raises its window again and
// again over the other's.
TEST_F(X11Backend, TwoProgramsWithTopmostWindowsShareTheBandWithoutFighting) {
  SurfaceId top = Window({0, 0, 200, 200}, "Top", true);
  station_->MarkSurface(top, "Topmost");
  std::unique_ptr<Child> peer;
  ASSERT_NE(StartPeer(peer, {"topmost", "PeerTop"}), 0u);
  Child other({"xlogo", "-geometry", "300x300+50+50"});
  EXPECT_TRUE(PumpUntil([] {
    auto titles = StackedTitles();
    auto at = [&](const char* t) {
      return std::find(titles.begin(), titles.end(), t) - titles.begin();
    };
    // Both topmost windows must be above xlogo; which of the two is higher is left open.
    return at("xlogo") < static_cast<long>(titles.size()) && at("Top") < at("xlogo") &&
           at("PeerTop") < at("xlogo");
  }));
  // Lets the restacking caused by the new window die down before the count begins.
  Settle(300);
  // Restacks on the display during a quiet second: none, or a few late ones.
  Child watch({"xev", "-root", "-event", "substructure"});
  Settle(1000);
  watch.Signal(SIGTERM);
  std::string seen = watch.ReadToEnd(3000);
  size_t restacks = 0;
  for (size_t at = seen.find("ConfigureNotify"); at != std::string::npos;
       at = seen.find("ConfigureNotify", at + 1))
    ++restacks;
  // Two programs raising their windows in turn would go on through the whole second and pass this
  // limit quickly.
  EXPECT_LT(restacks, 10u);
  other.Signal(SIGTERM);
}

TEST_F(X11Backend, StacksAWindowDirectlyAboveAnother) {
  SurfaceId red = Window({0, 0, 100, 100}, "Red");
  SurfaceId blue = Window({50, 0, 150, 100}, "Blue");
  SurfaceId green = Window({0, 50, 150, 150}, "Green");
  Settle();
  // The stack from the bottom is red, blue, green. Red must move up by one place only, above blue
  // and still below green.
  backend_->StackSurface(red, false, false, blue);
  Paint(red, 100, 100, 0xFF0000, {0, 0, 100, 100});
  Paint(blue, 100, 100, 0x0000FF, {0, 0, 100, 100});
  Paint(green, 150, 100, 0x00FF00, {0, 0, 150, 100});
  // Blue starts at x 50, so its 10, 10 is 60, 10 on the screen, which red covers as well.
  EXPECT_EQ(Screenshot(blue, 10, 10), 0xFF0000u);  // red over blue
  EXPECT_EQ(Screenshot(red, 10, 60), 0x00FF00u);   // green still over red
}

TEST_F(X11Backend, WaitEndsOnWakeFromAnotherThreadAndOnTimeOut) {
  Window({0, 0, 10, 10}, "Wait");
  Settle();
  auto start = std::chrono::steady_clock::now();
  std::thread waker([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    backend_->Wake();
  });
  // False means that no input was delivered: a wake ends the wait but is not an event.
  EXPECT_FALSE(backend_->WaitInput(10000, *this));
  waker.join();
  // Five seconds lies far above the 100 ms of the wake and far below the 10 s time-out, so it
  // tells the two apart even on a slow machine.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  uint64_t before = backend_->NowMs();
  EXPECT_FALSE(backend_->WaitInput(150, *this));
  EXPECT_GE(backend_->NowMs() - before, 150u);
}

// A small present is held back for the next wait; that wait must send it
// before it sleeps, or the screen would show it only after the time-out.
TEST_F(X11Backend, AWaitSendsTheHeldPresentBeforeItSleeps) {
  SurfaceId id = Window({10, 10, 50, 30}, "Held");
  Settle();
  Paint(id, 40, 20, 0x00AA00, {0, 0, 40, 20});  // 800 pixels: the small path
  // There is no Settle after the Paint, since its waits would send the present too. This one short
  // wait has to do it.
  EXPECT_FALSE(backend_->WaitInput(1, *this));
  EXPECT_EQ(Screenshot(id, 20, 10), 0x00AA00u);
}

// A round trip reads the events before its reply into Xlib's queue, where
// the socket no longer shows them: the wait must deliver them instead of
// sleeping until something else arrives.
TEST_F(X11Backend, EventsReadDuringARoundTripEndTheWaitAtOnce) {
  Window({0, 0, 30, 30}, "First");
  Settle();
  inputs_.clear();
  SurfaceId second = Window({40, 0, 70, 30}, "Second");  // its map exposes it
  backend_->StackSurface(second, false, true, 0);        // waits for the server
  std::atomic<bool> returned{false}, woken{false};
  std::thread watchdog([&] {
    // Gives the wait up to 500 times 10 ms, about 5 s, and then wakes it, so that a failure ends
    // the test instead of hanging it.
    for (int i = 0; i < 500 && !returned; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (!returned) {
      woken = true;
      backend_->Wake();
    }
  });
  // A time-out of -1 sets no limit, so only a delivered event or the watchdog can end this wait.
  bool delivered = backend_->WaitInput(-1, *this);
  returned = true;
  // The thread uses locals of this test, and woken is final only once it has ended.
  watchdog.join();
  EXPECT_FALSE(woken) << "the wait slept with the Expose queued";
  EXPECT_TRUE(delivered);
  auto exposes = Of(InputKind::Expose);
  ASSERT_FALSE(exposes.empty());
  EXPECT_EQ(exposes.front().surface, second);
}

TEST_F(X11Backend, LostDisplayEndsTheSessionOnceAndTheProgramGoesOn) {
  SurfaceId id = Window({0, 0, 50, 50}, "Lost");
  Settle();
  inputs_.clear();
  server_.Kill();
  EXPECT_TRUE(PumpUntil([&] { return !Of(InputKind::SessionEnd).empty(); }, 3000));
  // Everything after that is quietly nothing.
  backend_->Present(id, PixelBuffer{}, {0, 0, 1, 1});
  backend_->MoveSurface(id, {1, 1, 2, 2});
  // Zero stands for no surface; real ids start at kFirstSurfaceId.
  EXPECT_EQ(backend_->CreateSurface(SurfaceParams{}), 0u);
  EXPECT_EQ(station_->RegisterName("After"), 0u);
  EXPECT_FALSE(backend_->WaitInput(50, *this));
  // Neither the calls on the dead display nor the further wait may report the end a second time.
  EXPECT_EQ(Of(InputKind::SessionEnd).size(), 1u);
}

TEST_F(X11Backend, ScreenshotToolFindsAWindowByTitle) {
  SurfaceId id = Window({30, 40, 70, 60}, "Shot me");
  Settle();
  Paint(id, 40, 20, 0x123456, {0, 0, 40, 20});
  Settle(50);
  TempDir dir;
  std::string file = (dir.path() / "title.png").string();
  // Starts at a value that is not success, so the check cannot pass unless the call has stored a
  // status.
  int status = -1;
  RunOutput({BinaryDir() + "/zt_screenshot", "--title", "Shot me", file}, &status);
  EXPECT_EQ(status, 0);
  int w = 0, h = 0;
  std::vector<uint32_t> pixels;
  ASSERT_TRUE(ReadPng(file, w, h, pixels));
  EXPECT_EQ(w, 40);
  EXPECT_EQ(h, 20);
  EXPECT_EQ(pixels[0], 0x123456u);
  RunOutput({BinaryDir() + "/zt_screenshot", "--title", "No such window", file}, &status);
  EXPECT_NE(status, 0);
  // With no arguments at all the tool must fail too.
  RunOutput({BinaryDir() + "/zt_screenshot"}, &status);
  EXPECT_NE(status, 0);
}

}  // namespace
}  // namespace zt::test
