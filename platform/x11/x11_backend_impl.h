// The X11 backend's class. Internal to platform/x11.
#pragma once

#include "x11/backend_names.h"

#include <X11/Xlib.h>

#include <array>
#include <deque>
#include <map>
#include <memory>
#include <set>

#include "backend/backend.h"
#include "kernel/atoms.h"
#include "x11/x11_connection.h"
#include "x11/x11_monitors.h"
#include "x11/x11_place.h"
#include "x11/x11_present.h"
#include "x11/x11_pump.h"
#include "x11/x11_screen.h"

namespace zt::x11 {

class X11Station;
class X11Clipboard;

struct SurfaceState {
  PlaceTracker place;    // root pixels
  Window parent = None;  // a window manager's frame, or the root
  bool topmost = false;
  bool toolWindow = false;
  bool owned = false;
  bool visible = false;
  bool onEveryDesktop = false;   // _NET_WM_DESKTOP asks for all workspaces
  std::array<long, 12> strut{};  // the reserved space asked for, all 0 for none
  int cursor = -1;               // the Shape defined on the window, -1 for none yet
};

class X11Backend final : public Backend, public EventPump {
 public:
  explicit X11Backend(std::unique_ptr<Connection> connection);
  ~X11Backend() override;

  int ScreenWidth() const override;
  int ScreenHeight() const override;
  SurfaceId CreateSurface(const SurfaceParams& params) override;
  void DestroySurface(SurfaceId id) override;
  void MoveSurface(SurfaceId id, const ScreenRect& rect) override;
  void ShowSurface(SurfaceId id, bool visible) override;
  void StackSurface(SurfaceId id, bool topmost, bool toTop, SurfaceId below) override;
  void SetSurfaceTitle(SurfaceId id, const std::string& title) override;
  void Present(SurfaceId id, const PixelBuffer& pixels, const ScreenRect& damaged) override;
  void SetCursor(SurfaceId id, Shape shape) override;
  void SetInputFocus(SurfaceId id) override;
  void Bell() override;
  uint64_t NowMs() const override;
  bool WaitInput(int64_t timeoutMs, InputSink& sink) override;
  void Wake() override;
  void CaptureMouse(SurfaceId id) override;
  void RaiseForeignSurface(SurfaceId id) override;
  int ScreenDpi() const override;
  uint32_t HeldButtons() override;

  bool PumpUntil(const std::function<bool()>& done, uint64_t deadlineMs) override;
  bool IsOurSurface(Window w) const override { return surfaces_.count(w) != 0; }
  Time LastInputTime() const override { return lastInputTime_; }

  bool usable() const { return presenter_.usable(); }

 private:
  bool Live();
  // Station and clipboard events; true when the event was theirs.
  bool HandleInternal(const XEvent& event, bool& stationMessage, Window& target);
  // One event from the server or the deferred queue, routed; input goes
  // to `sink`, or is deferred when there is none.
  void Route(XEvent& event, InputSink* sink, bool& delivered);
  bool Translate(XEvent& event, InputEvent& out);
  bool TranslateKey(XKeyEvent& key, InputEvent& out);
  void OnProtocolMessage(const XClientMessageEvent& message, InputSink* sink, bool& delivered);
  void DeliverSessionEnd(InputSink& sink, bool& delivered);
  void OnPlaced(const XEvent& event, InputSink& sink, bool& delivered);
  // The next event in Xlib's queue, reading the connection first only when
  // something can have arrived since the last read. False for none.
  bool NextEvent(XEvent& event);
  // Blocks until the server (or, when wakeable, Wake()) has something, or
  // the deadline (-1: none). Returns false when woken by Wake().
  bool Sleep(int64_t deadlineMs, bool wakeable);
  void DrainWake();

  void SetNetState(Window w, Atom state, bool on, bool mapped);
  // A topmost window of one of our programs (its own or another's).
  bool InTopmostBand(Window w);
  void RaiseTopmostBand();
  // Without a window manager the root is watched for other clients' maps
  // and restacks while one of our topmost windows is shown; after them the
  // band is raised again if another window covers part of it.
  void WatchRoot(bool manager);
  void OnRootEvent(const XEvent& event);
  void KeepTopmostBandOnTop();
  bool TopmostBandCovered();
  void WriteNetStateProperty(Window w, const SurfaceState& s);
  // Moves and sizes the X window to `root` (root pixels) as the program's
  // own request.
  void PlaceWindow(Window w, SurfaceState& s, const ScreenRect& root);

  // The desktop rules (x11_desktop.cpp). A desktop strip is an unowned
  // topmost window without a caption: it shows on every workspace,
  // reserves the space along the monitor edge it lies along, and follows
  // the primary monitor's bottom edge when docked there.
  static bool IsDesktopStrip(const SurfaceState& s);
  void UpdateDesktopHints(Window w, SurfaceState& s);
  void AskForDesktop(Window w, bool mapped, bool every);
  void WriteStrut(Window w, const std::array<long, 12>& strut);
  // After a RandR notice: the new screen map, docked strips moved, every
  // surface whose logical place changed reported, then DisplayChanged.
  void ApplyDisplayChange(InputSink& sink, bool& delivered);
  void ReportPlace(Window w, const SurfaceState& s, InputSink& sink, bool& delivered);
  Cursor CursorFor(Shape shape);

  std::unique_ptr<Connection> conn_;
  Display* d_;
  Presenter presenter_;
  Monitors monitors_;
  ScreenMap map_;
  std::unique_ptr<X11Station> station_;
  std::unique_ptr<X11Clipboard> clipboard_;
  std::unique_ptr<AtomTable> atoms_;
  std::map<Window, SurfaceState> surfaces_;
  std::map<Shape, Cursor> cursors_;
  std::deque<XEvent> deferred_;
  std::set<unsigned> keysDown_;
  Time lastInputTime_ = CurrentTime;
  int wakeFd_ = -1;
  unsigned long lookedAt_ = 0;  // NextRequest() at the last read of the connection
  bool sessionEndDelivered_ = false;
  bool rootWatched_ = false;
  bool bandCheckDue_ = false;      // another client mapped or restacked a window
  bool displayChangeDue_ = false;  // RandR told of a change of the screen
};

}  // namespace zt::x11
