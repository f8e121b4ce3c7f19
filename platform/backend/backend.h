// The one small interface between the platform core and a display.
// platform/headless and platform/x11 implement it; nothing else in the
// project sees a display. Coordinates are screen pixels.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace zt {

// A true-colour picture the platform draws into: 0x00RRGGBB per pixel,
// rows of `stride` pixels, top row first.
struct PixelBuffer {
  int width = 0;
  int height = 0;
  int stride = 0;
  uint32_t* pixels = nullptr;
};

struct ScreenRect {
  int left = 0, top = 0, right = 0, bottom = 0;
};

// A top-level window as the display knows it. Surface ids are unique on the
// whole display (every program on it) and never below 0x200000; the
// window handle of a top-level window is its surface id, so another program
// can name it. Child windows take handle values below 0x200000, which mean
// something only inside their own program.
using SurfaceId = uint32_t;
constexpr uint32_t kFirstSurfaceId = 0x200000;

struct SurfaceParams {
  ScreenRect rect;
  std::string title;
  SurfaceId owner = 0;  // transient for this surface, 0 for none
  bool topmost = false;
  bool toolWindow = false;  // a captionless popup: kept out of task bars
};

enum class CursorShape { Arrow, IBeam, Wait, Cross, SizeAll, SizeNS, SizeWE, SizeNWSE, SizeNESW };

enum class InputKind {
  MouseMove,
  ButtonDown,
  ButtonUp,
  KeyDown,
  KeyUp,
  Expose,  // rect: the damaged part, surface coordinates
  FocusIn,
  FocusOut,
  MouseLeave,
  CloseRequest,    // the user or the window manager asks the surface to close
  SessionEnd,      // the display or the session is going away
  StationMessage,  // a message from another program arrived (see station.h)
  SurfaceMoved,    // rect: where the display (a window manager, say) put the
                   // surface, screen coordinates; the program's own moves
                   // are not reported
  DisplayChanged,  // rect: the screen's new size (monitors or resolution
                   // changed); surfaces it moved come as SurfaceMoved first
};

enum MouseButton { ButtonLeft = 1, ButtonMiddle = 2, ButtonRight = 3 };

enum InputModifier : uint32_t {
  ModShift = 1,
  ModControl = 2,
  ModAlt = 4,
  ModLeftButton = 8,
  ModRightButton = 16,
  ModMiddleButton = 32,
};

struct InputEvent {
  InputKind kind = InputKind::MouseMove;
  SurfaceId surface = 0;
  int x = 0, y = 0;         // pointer position, screen coordinates
  int button = 0;           // MouseButton for ButtonDown/Up
  unsigned virtualKey = 0;  // virtual-key code for KeyDown/Up
  unsigned character = 0;   // the character the key types, 0 for none
  bool autoRepeat = false;
  uint32_t modifiers = 0;  // InputModifier bits at the time of the event
  ScreenRect rect;         // Expose, SurfaceMoved
  uint64_t timeMs = 0;     // the backend's clock
};

class InputSink {
 public:
  virtual ~InputSink() = default;
  virtual void OnInput(const InputEvent& event) = 0;
};

class Backend {
 public:
  virtual ~Backend() = default;

  virtual int ScreenWidth() const = 0;
  virtual int ScreenHeight() const = 0;

  virtual SurfaceId CreateSurface(const SurfaceParams& params) = 0;
  virtual void DestroySurface(SurfaceId id) = 0;
  virtual void MoveSurface(SurfaceId id, const ScreenRect& rect) = 0;
  virtual void ShowSurface(SurfaceId id, bool visible) = 0;
  // Puts `id` directly above `below` (0: at the bottom of its band), or at
  // the top of its band when `toTop` is set; `topmost` moves it between the
  // topmost band and the normal one.
  virtual void StackSurface(SurfaceId id, bool topmost, bool toTop, SurfaceId below) = 0;
  virtual void SetSurfaceTitle(SurfaceId id, const std::string& title) = 0;
  // Copies the given rectangle (surface coordinates) of `pixels` to the
  // display. A small copy may wait in the backend until the next
  // WaitInput; it reaches the display before that blocks.
  virtual void Present(SurfaceId id, const PixelBuffer& pixels, const ScreenRect& damaged) = 0;
  virtual void SetCursor(SurfaceId id, CursorShape shape) = 0;
  virtual void SetInputFocus(SurfaceId id) = 0;
  virtual void Bell() = 0;

  // Milliseconds of a monotonic clock; the headless backend's is virtual.
  virtual uint64_t NowMs() const = 0;
  // Delivers waiting input to `sink`; when there is none, blocks until input
  // arrives or `timeoutMs` passes (negative: no limit). Returns whether any
  // input was delivered.
  virtual bool WaitInput(int64_t timeoutMs, InputSink& sink) = 0;
  // Makes a WaitInput that blocks in another thread return (thread-safe).
  virtual void Wake() = 0;

  // The mouse is captured by `id` (0: released): pointer input goes to it
  // wherever the pointer is, until released. A backend whose pointer input
  // already follows the pressed button may keep the default.
  virtual void CaptureMouse(SurfaceId id) { (void)id; }
  // Brings another program's top-level window to the top of the screen
  // (its own stacking band), as far as the display allows. A backend
  // without other programs keeps the default.
  virtual void RaiseForeignSurface(SurfaceId id) { (void)id; }
  // Dots per inch of the screen, for GetDeviceCaps.
  virtual int ScreenDpi() const { return 96; }
  // The mouse buttons held down at this moment (Mod*Button bits), also when
  // they were pressed before the program had any input. A backend that
  // knows only the input it delivered keeps the default.
  virtual uint32_t HeldButtons() { return 0; }
};

// The backend in use by this process; set once at start-up.
Backend& CurrentBackend();
void SetBackend(std::unique_ptr<Backend> backend);
bool HasBackend();

}  // namespace zt
