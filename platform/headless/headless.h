// A display without a display: the backend the tests run on. The screen is
// a size in memory; tests inject input at screen coordinates; time is the
// virtual clock, which advances by itself whenever the program sleeps, so
// a program waiting for a 5-second timer runs without waiting.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "backend/backend.h"

namespace zt {

class HeadlessBackend : public Backend {
 public:
  HeadlessBackend(int width, int height);
  ~HeadlessBackend() override;
  HeadlessBackend(const HeadlessBackend&) = delete;
  HeadlessBackend& operator=(const HeadlessBackend&) = delete;

  // ---- Backend
  int ScreenWidth() const override { return width_; }
  int ScreenHeight() const override { return height_; }
  SurfaceId CreateSurface(const SurfaceParams& params) override;
  void DestroySurface(SurfaceId id) override;
  void MoveSurface(SurfaceId id, const ScreenRect& rect) override;
  void ShowSurface(SurfaceId id, bool visible) override;
  void StackSurface(SurfaceId id, bool topmost, bool toTop, SurfaceId below) override;
  void SetSurfaceTitle(SurfaceId id, const std::string& title) override;
  void Present(SurfaceId id, const PixelBuffer& pixels, const ScreenRect& damaged) override;
  void SetCursor(SurfaceId id, CursorShape shape) override;
  void SetInputFocus(SurfaceId id) override;
  void Bell() override { ++bells_; }
  uint64_t NowMs() const override;
  // Delivers injected input. With none waiting it sleeps: on the virtual
  // clock by advancing it by the time-out, on the system clock for real.
  // A sleep without a time-out could never end and aborts the test.
  bool WaitInput(int64_t timeoutMs, InputSink& sink) override;
  void Wake() override;
  void CaptureMouse(SurfaceId id) override { captured_ = id; }
  // The buttons MouseDown pressed, whether the program took the event yet.
  uint32_t HeldButtons() override {
    return modifiers_ & (ModLeftButton | ModMiddleButton | ModRightButton);
  }

  // ---- Input, at screen coordinates. Buttons and modifier keys held are
  // remembered and reported with later events.
  void MouseMove(int x, int y);
  void MouseDown(int x, int y, int button = ButtonLeft);
  void MouseUp(int x, int y, int button = ButtonLeft);
  void Click(int x, int y, int button = ButtonLeft);
  // A key press; `character` is what it types (0: none).
  void KeyDown(unsigned virtualKey, unsigned character = 0);
  void KeyUp(unsigned virtualKey);
  void Type(unsigned virtualKey, unsigned character = 0);
  void RequestClose(SurfaceId id);
  // A window manager puts the surface at `rect`; the program hears of it.
  void PlaceSurface(SurfaceId id, const ScreenRect& rect);
  void EndSession();
  // The screen takes a new size (a monitor changed); the program hears of it.
  void ChangeScreen(int width, int height);
  void Inject(const InputEvent& event);

  // ---- What a test can look at
  struct SurfaceInfo {
    ScreenRect rect;
    std::string title;
    SurfaceId owner = 0;
    bool topmost = false;
    bool visible = false;
    bool toolWindow = false;
    CursorShape cursor = CursorShape::Arrow;
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;  // what was presented, 0x00RRGGBB
  };
  const SurfaceInfo* Surface(SurfaceId id) const;
  // Surfaces from the top of the stack down.
  std::vector<SurfaceId> StackOrder() const;
  // The composed screen: visible surfaces over the desktop colour.
  std::vector<uint32_t> ComposeScreen() const;
  uint32_t ScreenPixel(int x, int y) const;
  bool WriteScreenPng(const std::string& path) const;
  SurfaceId FocusedSurface() const { return focus_; }
  SurfaceId CapturedSurface() const { return captured_; }
  int Bells() const { return bells_; }
  // How often the loop slept (a wait with nothing to deliver).
  uint64_t Wakeups() const { return wakeups_; }
  int PresentCount() const { return presents_; }
  // How often the program moved or sized a surface.
  int MoveCount() const { return moves_; }

 private:
  SurfaceId SurfaceAt(int x, int y) const;
  InputEvent Pointer(InputKind kind, int x, int y, int button);
  void Stamp(InputEvent& e);
  void SleepUntilWoken(int64_t timeoutMs);

  int width_, height_;
  SurfaceId nextId_ = kFirstSurfaceId;
  std::map<SurfaceId, SurfaceInfo> surfaces_;
  std::vector<SurfaceId> stack_;  // top first
  std::deque<InputEvent> pending_;
  uint32_t modifiers_ = 0;
  SurfaceId focus_ = 0;
  SurfaceId captured_ = 0;
  int bells_ = 0;
  int presents_ = 0;
  int moves_ = 0;
  uint64_t wakeups_ = 0;
  int wakeFd_ = -1;  // an eventfd: Wake() from any thread
};

// Makes a headless backend; tests hand it to SetBackend.
std::unique_ptr<Backend> CreateHeadlessBackend(int width, int height);
// The current backend as a headless one, or null.
HeadlessBackend* CurrentHeadless();

}  // namespace zt
