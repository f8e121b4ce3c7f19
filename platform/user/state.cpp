// Setting up and tearing down the window manager; handle lookup; calling
// window procedures.
#include <cstring>

#include "gdi/gdi_internal.h"
#include "user/host.h"
#include "user/input_sink.h"
#include "user/user_state.h"

namespace zt::user {
namespace {

// Constant-initialised, so reading it needs no guard (it is read on every
// call into the window manager).
std::unique_ptr<State> gState;

std::unique_ptr<State>& Slot() {
  return gState;
}

constexpr COLORREF kDefaultColours[ZT_COLOR_COUNT] = {
    0x00C0C0C0,  // scroll bar
    0x00C0C0C0,  // desktop
    0x00800000,  // active caption: dark blue
    0x00FFFFFF,  // inactive caption
    0x00FFFFFF,  // menu
    0x00FFFFFF,  // window
    0x00000000,  // window frame
    0x00000000,  // menu text
    0x00000000,  // window text
    0x00FFFFFF,  // caption text
    0x00C0C0C0,  // active border
    0x00C0C0C0,  // inactive border
    0x00FFFFFF,  // application workspace
    0x00800000,  // highlight
    0x00FFFFFF,  // highlighted text
    0x00C0C0C0,  // button face
    0x00808080,  // button shadow
    0x00808080,  // grey text
    0x00000000,  // button text
    0x00000000,  // inactive caption text
    0x00FFFFFF,  // button highlight
};

void ReleaseResources(State& s) {
  for (auto& [value, dc] : s.dcs) {
    zt::gdi::DeleteSurfaceDC(HandleFromValue<HDC>(value));
    if (dc.clip) DeleteObject(dc.clip);
  }
  s.dcs.clear();
  auto freeWindow = [](Window& w) {
    if (w.update) DeleteObject(w.update);
    w.update = nullptr;
  };
  for (auto& [value, w] : s.windows) freeWindow(*w);
  for (auto& w : s.graveyard) freeWindow(*w);
  for (HBRUSH& brush : s.colourBrushes) {
    if (brush) DeleteObject(brush);
    brush = nullptr;
  }
}

}  // namespace

State& UserState() {
  if (!Slot()) InitUser();
  return *Slot();
}

Backend& DisplayBackend() {
  return *UserState().backend;
}

void InitUser() {
  if (Slot()) ShutdownUser();
  auto state = std::make_unique<State>();
  state->backend = &CurrentBackend();
  state->sink = std::make_unique<Sink>();
  std::memcpy(state->colours.data(), kDefaultColours, sizeof kDefaultColours);
  state->cursorPos = POINT{state->backend->ScreenWidth() / 2, state->backend->ScreenHeight() / 2};
  Slot() = std::move(state);
  zt::gdi::SetScreenMetrics(DisplayBackend().ScreenWidth(), DisplayBackend().ScreenHeight(),
                            DisplayBackend().ScreenDpi());
  // Brushes given as (HBRUSH)(COLOR_x + 1) draw in the system colour.
  zt::gdi::SetSysColorSource([](int index) -> COLORREF { return GetSysColor(index); });
  RebuildColourBrushes();
  ConnectStation();
}

void ShutdownUser() {
  if (!Slot()) return;
  // Destroy windows while the state is still there: their procedures
  // may call back into USER.
  for (int guard = 0; guard < 1000 && !Slot()->zorder.empty(); ++guard)
    DestroyWindow(Slot()->zorder.front());
  ForgetClipboard();
  State& s = *Slot();
  ReleaseResources(s);
  for (auto& [value, w] : s.windows)
    if (w->surface && s.backend) s.backend->DestroySurface(w->surface->id);
  if (CurrentStation()) CurrentStation()->SetHandler(nullptr);
  Slot().reset();
}

void SetMessageBeepHandler(MessageBeepHandler handler) {
  UserState().beep = handler;
}

Window* Find(HWND hwnd) {
  State& s = UserState();
  auto it = s.windows.find(HandleValue(hwnd));
  if (it == s.windows.end()) return nullptr;
  return it->second.get();
}

HWND ToHwnd(uintptr_t value) {
  return HandleFromValue<HWND>(value);
}

bool IsTopLevel(const Window* w) {
  return w->surface != nullptr;
}

Window* TopLevelOf(Window* w) {
  while (w && !IsTopLevel(w)) w = Find(w->parent);
  return w;
}

bool IsVisibleDeep(const Window* w) {
  while (w) {
    if (!(w->style & WS_VISIBLE)) return false;
    if (IsTopLevel(w)) return true;
    w = Find(w->parent);
  }
  return false;
}

bool IsEnabledDeep(const Window* w) {
  while (w) {
    if (w->style & WS_DISABLED) return false;
    if (IsTopLevel(w)) return true;
    w = Find(w->parent);
  }
  return false;
}

LRESULT CallProc(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!proc) return 0;
  State& s = UserState();
  ++s.callDepth;
  LRESULT result = proc(hwnd, message, wParam, lParam);
  --UserState().callDepth;
  return result;
}

LRESULT SendLocal(Window* w, UINT message, WPARAM wParam, LPARAM lParam) {
  return CallProc(w->proc, w->handle, message, wParam, lParam);
}

HRGN RectRgn(const RECT& r) {
  return CreateRectRgn(r.left, r.top, r.right, r.bottom);
}

bool RegionEmpty(HRGN rgn) {
  RECT box;
  return !rgn || GetRgnBox(rgn, &box) == NULLREGION;
}

}  // namespace zt::user

HTASK GetCurrentTask(void) {
  return HandleFromValue<HTASK>(1);
}
