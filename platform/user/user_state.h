// The window manager's state: classes, windows, the message queue, timers,
// focus and capture. One program, one thread, one task: everything lives
// in one State object. Internal to platform/user.
#pragma once

#include <array>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "backend/backend.h"
#include "backend/station.h"
#include "user/host.h"
#include "winapi/gdi.h"
#include "winapi/user.h"

namespace zt::user {

struct WindowClass {
  std::string name;
  UINT style = 0;
  WNDPROC proc = nullptr;
  int wndExtra = 0;
  HINSTANCE instance = nullptr;
  HICON icon = nullptr;
  HCURSOR cursor = nullptr;
  HBRUSH background = nullptr;
  std::string menuName;
  std::vector<uint8_t> extra;
  ATOM atom = 0;
};

// What a top-level window has beyond a child: its surface on the display
// and the pixels of the whole window, children included.
struct Surface {
  SurfaceId id = 0;
  std::vector<uint32_t> pixels;
  PixelBuffer buffer;
  bool topmost = false;
  HWND lastActivePopup = nullptr;
  bool hasDamage = false;
  RECT damage{};  // window coordinates, not yet presented
};

struct Window {
  HWND handle = nullptr;
  WindowClass* cls = nullptr;
  WNDPROC proc = nullptr;
  DWORD style = 0;
  DWORD exStyle = 0;
  std::string text;
  HWND parent = nullptr;  // child windows only
  HWND owner = nullptr;   // top-level windows only
  RECT rect{};            // window rectangle: parent client or screen coordinates
  RECT restore{};         // the normal rectangle while minimised or maximised
  UINT id = 0;            // child id (the hMenu of CreateWindow)
  HINSTANCE instance = nullptr;
  std::vector<uint8_t> extra;
  std::vector<HWND> children;  // z-order, top first
  // The part of the client area waiting to be painted (client
  // coordinates): one rectangle is kept as `updateRect` with no region
  // object; `update` holds it once it is no longer one rectangle. Neither
  // (null, empty rectangle) when all is valid.
  HRGN update = nullptr;
  RECT updateRect{};
  bool erase = false;
  bool frameDirty = false;
  bool destroying = false;
  std::unique_ptr<Surface> surface;  // top-level windows only
};

struct Timer {
  HWND hwnd = nullptr;
  UINT id = 0;
  UINT period = 0;
  uint64_t due = 0;
  TIMERPROC proc = nullptr;
};

struct Hook {
  HHOOK handle = nullptr;
  HOOKPROC proc = nullptr;
};

// A device context the window manager handed out, and its clip in
// top-level window coordinates: the region `clip`, or the rectangle
// `clipRect` while `rectClip` (a paint of one rectangle), or none.
struct LiveDC {
  HWND hwnd = nullptr;
  bool client = true;
  bool paint = false;
  HRGN clip = nullptr;
  bool rectClip = false;
  RECT clipRect{};
};

struct LastClick {
  HWND hwnd = nullptr;
  int button = 0;
  uint64_t time = 0;
  POINT pt{};
  bool valid = false;
};

class Sink;

struct State {
  Backend* backend = nullptr;
  std::unique_ptr<Sink> sink;

  std::vector<std::unique_ptr<WindowClass>> classes;
  ATOM nextClassAtom = 0xC000;
  std::map<uintptr_t, std::unique_ptr<Window>> windows;
  std::vector<std::unique_ptr<Window>> graveyard;  // freed at the outer loop
  std::vector<HWND> zorder;                        // top-level windows, top first
  uintptr_t nextChildHandle = 1;

  std::deque<MSG> posted;
  std::deque<InputEvent> input;
  bool quit = false;
  int quitCode = 0;
  std::vector<Timer> timers;
  UINT nextTimerId = 0x7F00;
  std::vector<Hook> hooks;  // most recent last
  uintptr_t nextHook = 1;
  // By handle value, ascending; a program has one or two at a time.
  std::vector<std::pair<uintptr_t, LiveDC>> dcs;

  HWND focus = nullptr;
  HWND active = nullptr;
  HWND capture = nullptr;
  HCURSOR cursor = nullptr;
  SurfaceId cursorSurface = 0;
  POINT cursorPos{};
  std::array<uint8_t, 256> keys{};       // as retrieved: 0x80 down, 0x01 toggled
  std::array<uint8_t, 256> asyncKeys{};  // as arriving
  std::array<unsigned, 256> keyChars{};  // character of the last retrieved key-down
  LastClick lastClick;
  UINT doubleClickMs = 500;
  DWORD messageTime = 0;
  POINT messagePos{};

  int callDepth = 0;     // window procedures running
  int stationDepth = 0;  // sends from other programs being handled
  std::array<COLORREF, ZT_COLOR_COUNT> colours{};
  std::array<HBRUSH, ZT_COLOR_COUNT> colourBrushes{};
  MessageBeepHandler beep = nullptr;
};

// USER's program-wide state, set up on first use.
State& UserState();
// The backend USER draws on and takes input from.
Backend& DisplayBackend();

Window* Find(HWND hwnd);
HWND ToHwnd(uintptr_t value);
bool IsTopLevel(const Window* w);
Window* TopLevelOf(Window* w);
bool IsVisibleDeep(const Window* w);
bool IsEnabledDeep(const Window* w);
// Calls a window procedure, keeping count of the nesting.
LRESULT CallProc(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT SendLocal(Window* w, UINT message, WPARAM wParam, LPARAM lParam);

// Geometry (geometry.cpp).
struct Insets {
  int left = 0, top = 0, right = 0, bottom = 0;
};
Insets FrameInsets(DWORD style, DWORD exStyle);
int FrameThickness(DWORD style, DWORD exStyle);
bool HasCaption(DWORD style);
int Width(const RECT& r);
int Height(const RECT& r);
RECT ClientRectOf(const Window* w);    // client coordinates
RECT ClientInWindow(const Window* w);  // relative to the window's top-left
POINT WindowOriginInSurface(const Window* w);
POINT ClientOriginInSurface(const Window* w);
POINT ClientOriginOnScreen(const Window* w);
RECT WindowRectOnScreen(const Window* w);
// The part of a window (client or whole) that can be drawn on: clipped by
// its ancestors and, where asked for, its siblings, with its visible
// children cut out. Surface coordinates; caller deletes.
HRGN VisibleRegion(Window* w, bool clientOnly);
// The client area in surface coordinates when it is all the visible part
// of the window (a shown top-level window without shown children); false
// otherwise, and the caller builds the region.
bool UncoveredClient(const Window* w, RECT& area);

// Painting (paint.cpp).
void AddUpdate(Window* w, HRGN clientRegion, bool erase);
void AddUpdateRect(Window* w, const RECT& clientRect, bool erase);
void InvalidateWhole(Window* w, bool erase);
void ClearUpdate(Window* w);
bool NeedsPaint(const Window* w);
void AddDamage(Window* top, const RECT& surfaceRect);
void PresentDamage(Window* top);
void PresentAll();
void ResizeSurface(Window* top, int width, int height);
void RetargetDCs(Window* top);
void ForgetDCsOf(Window* w);
void PaintFramesNow();

// Non-client area (frame.cpp).
void DrawFrame(Window* w);
LRESULT HitTest(Window* w, POINT screen);
HBRUSH SysColourBrush(int index);
void RebuildColourBrushes();

// Z-order, showing and positions (zorder.cpp, position.cpp).
void RaiseTopLevel(Window* w, HWND insertAfter);
void RemoveFromZOrder(Window* w);
void SyncStack();
void ActivateOther(Window* leaving);
void ActivateWindow(HWND hwnd, int how, bool askDisplay = true);
void DeactivateApp(HWND newFocus = nullptr);

// Messages (queue.cpp, input.cpp).
// `poll` false skips asking the backend for input first, for a caller that
// has just waited in it with nothing run since.
bool FetchMessage(MSG* msg, HWND hwnd, UINT first, UINT last, UINT remove, bool poll = true);
// Sleeps until input or the next timer a loop with this filter can take.
void WaitForWork(HWND hwnd = nullptr, UINT first = 0, UINT last = 0);
int64_t NextTimerDueFor(HWND hwnd);
void PollBackend();
bool ResolveInput(const InputEvent& e, MSG* msg);
void ApplyInput(const InputEvent& e, const MSG& msg, bool* eat);
void HandleRefusedClick(const InputEvent& e);
bool HandleSystemEvent(const InputEvent& e);
// A signal that ends the program (backend/end_signals.h) ends the session
// as the end of the display does.
void HandleEndSignal();
bool TimerMatches(const MSG& msg);
void KillTimersOf(HWND hwnd);
void DropMessagesOf(HWND hwnd);

// The move and size loops (sizemove.cpp).
void RunSizeMoveLoop(HWND hwnd, UINT command);
MINMAXINFO QueryMinMax(Window* w);
// The display (a window manager) put a top-level window at `rect`: the
// window follows, with WM_MOVE and WM_SIZE, without asking the display.
void TakeDisplayPlace(Window* w, const RECT& rect);

// Station: other programs' windows (station_link.cpp).
bool RemoteExists(HWND hwnd);
LRESULT RemoteSend(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
bool RemotePost(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
void BroadcastMessage(UINT message, WPARAM wParam, LPARAM lParam, bool post);
HWND RemoteFind(LPCSTR className, LPCSTR title);
HWND RemoteSetFocus(HWND hwnd);
HWND RemoteFocus();
void ConnectStation();
void MarkTopLevel(Window* w);

// Closes the clipboard and frees its blocks (clipboard.cpp).
void ForgetClipboard();

// Region helpers.
HRGN RectRgn(const RECT& r);
bool RegionEmpty(HRGN rgn);

}  // namespace zt::user
