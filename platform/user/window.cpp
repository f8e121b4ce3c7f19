// Creating and destroying windows.
#include <algorithm>

#include "user/dde_transfer.h"
#include "user/user_state.h"

namespace zt::user {

// Creates windows and takes them down again. CreateWindowEx fills in a Window, lets MakeTopLevel
// or MakeChild give it a handle and a place in the State's map, and only then sends the creation
// messages. DestroyWindow hides the window, destroys those it owns and leaves the last messages
// and the unlinking to DestroyTree. Window procedures run along the way and may destroy windows
// themselves, so the code holds on to handles and looks the Window up again after sending.
WindowClass* FindClass(LPCSTR name);

namespace {

constexpr uintptr_t kFirstChildHandle = 0x100;
constexpr uintptr_t kLastChildHandle = 0xFFFE;  // 0xFFFF is HWND_BROADCAST

// Goes round the range from the last value given out, so a freed handle is not reused at once:
// after 0xFFFE comes 0x100 again. Null when all are taken.
HWND AllocChildHandle() {
  State& s = UserState();
  for (uintptr_t tries = 0; tries <= kLastChildHandle; ++tries) {
    uintptr_t value = s.nextChildHandle;
    if (value < kFirstChildHandle || value > kLastChildHandle) value = kFirstChildHandle;
    s.nextChildHandle = value + 1;
    if (!s.windows.count(value)) return ToHwnd(value);
  }
  return nullptr;
}

// A default x also replaces y, and a default cx also replaces cy. With three top-level windows
// open the next lands at 88,88; with eight it is back at 16,16. On a 1024 by 768 screen the
// default size is 768 by 576.
void DefaultPlacement(int& x, int& y, int& cx, int& cy) {
  int sw = DisplayBackend().ScreenWidth(), sh = DisplayBackend().ScreenHeight();
  int n = static_cast<int>(UserState().zorder.size() % 8);
  if (x == CW_USEDEFAULT) {
    x = 16 + 24 * n;
    y = 16 + 24 * n;
  }
  if (cx == CW_USEDEFAULT) {
    cx = sw * 3 / 4;
    cy = sh * 3 / 4;
  }
}

Window* MakeTopLevel(std::unique_ptr<Window>& w, WindowClass* c) {
  SurfaceParams params;
  params.rect = ScreenRect{w->rect.left, w->rect.top, w->rect.right, w->rect.bottom};
  params.title = w->text;
  params.owner = w->owner ? static_cast<SurfaceId>(HandleValue(w->owner)) : 0;
  params.topmost = (w->exStyle & WS_EX_TOPMOST) != 0;
  params.toolWindow = (w->style & WS_POPUP) && !HasCaption(w->style);
  SurfaceId id = DisplayBackend().CreateSurface(params);
  // The surface id becomes the window handle, so one below the surface range cannot be used. On
  // failure `w` still owns the Window and the caller frees it.
  if (id < kFirstSurfaceId) {
    if (id) DisplayBackend().DestroySurface(id);
    return nullptr;
  }
  w->handle = ToHwnd(id);
  w->surface = std::make_unique<Surface>();
  w->surface->id = id;
  w->surface->topmost = params.topmost;
  w->surface->lastActivePopup = w->handle;
  Window* raw = w.get();
  UserState().windows[id] = std::move(w);
  ResizeSurface(raw, Width(raw->rect), Height(raw->rect));
  RaiseTopLevel(raw, raw->surface->topmost ? HWND_TOPMOST : HWND_TOP);
  (void)c;
  MarkTopLevel(raw);
  return raw;
}

Window* MakeChild(std::unique_ptr<Window>& w, Window* parent) {
  HWND h = AllocChildHandle();
  if (!h) return nullptr;
  w->handle = h;
  Window* raw = w.get();
  UserState().windows[HandleValue(h)] = std::move(w);
  parent->children.push_back(h);  // new children go to the bottom
  return raw;
}

void Unlink(Window* w) {
  State& s = UserState();
  if (IsTopLevel(w)) {
    RemoveFromZOrder(w);
    DisplayBackend().DestroySurface(w->surface->id);
  } else if (Window* parent = Find(w->parent)) {
    auto& list = parent->children;
    list.erase(std::remove(list.begin(), list.end(), w->handle), list.end());
  }
  auto it = s.windows.find(HandleValue(w->handle));
  if (it != s.windows.end()) {
    // The Window outlives its map entry, since callers further up the stack may still hold a
    // pointer to it.
    s.graveyard.push_back(std::move(it->second));
    s.windows.erase(it);
  }
}

// Clears what refers to the window by handle. Child handles are reused, so a timer or message left
// behind could reach a later window with the same value.
void ForgetWindowState(Window* w) {
  State& s = UserState();
  KillTimersOf(w->handle);
  DropMessagesOf(w->handle);
  DdeForgetWindow(w->handle);
  ForgetDCsOf(w);
  ClearUpdate(w);
  if (s.capture == w->handle) ReleaseCapture();
  if (s.focus == w->handle) s.focus = nullptr;
  if (s.lastClick.hwnd == w->handle) s.lastClick.valid = false;
  // Pointing back to itself is the state a top-level window starts in.
  for (auto& [value, other] : s.windows)
    if (other->surface && other->surface->lastActivePopup == w->handle)
      other->surface->lastActivePopup = other->handle;
}

// A parent gets WM_DESTROY before its children and WM_NCDESTROY after they are gone.
void DestroyTree(HWND h) {
  Window* w = Find(h);
  if (!w) return;
  w->destroying = true;
  SendLocal(w, WM_DESTROY, 0, 0);
  w = Find(h);
  if (!w) return;
  // A copy, because each child removes itself from the parent's list as it is unlinked.
  std::vector<HWND> children = w->children;
  for (HWND child : children) DestroyTree(child);
  w = Find(h);
  if (!w) return;
  SendLocal(w, WM_NCDESTROY, 0, 0);
  w = Find(h);
  if (!w) return;
  ForgetWindowState(w);
  Unlink(w);
}

}  // namespace
}  // namespace zt::user

using namespace zt::user;

HWND CreateWindowEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y,
                    int cx, int cy, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param) {
  WindowClass* c = FindClass(className);
  if (!c) return nullptr;
  Window* parentWindow = nullptr;
  HWND owner = nullptr;
  if (style & WS_CHILD) {
    parentWindow = Find(parent);
    if (!parentWindow) return nullptr;
  } else if (parent) {
    // A child given as parent is replaced by its top-level window, so an owner is never a child.
    if (Window* o = TopLevelOf(Find(parent))) owner = o->handle;
  }
  if (!(style & WS_CHILD)) DefaultPlacement(x, y, cx, cy);
  // Only a child can still have default values here; they become 0.
  if (x == CW_USEDEFAULT) x = y = 0;
  if (cx == CW_USEDEFAULT) cx = cy = 0;
  auto w = std::make_unique<Window>();
  w->cls = c;
  w->proc = c->proc;
  // The window stays hidden through its creation messages; ShowWindow at the end makes it visible.
  w->style = style & ~static_cast<DWORD>(WS_VISIBLE);
  w->exStyle = exStyle;
  w->parent = parentWindow ? parentWindow->handle : nullptr;
  w->owner = owner;
  w->rect = RECT{x, y, x + std::max(cx, 0), y + std::max(cy, 0)};
  w->id = parentWindow ? static_cast<UINT>(HandleValue(menu)) : 0;
  w->instance = instance;
  w->extra.assign(static_cast<size_t>(c->wndExtra), 0);
  // A child's text is not stored here; its procedure receives it through `cs`.
  if (windowName && !parentWindow) w->text = windowName;
  Window* made = parentWindow ? MakeChild(w, parentWindow) : MakeTopLevel(w, c);
  if (!made) return nullptr;
  HWND h = made->handle;

  // Position and size are the resolved ones, but the style still includes WS_VISIBLE as the caller
  // gave it. The fields go height before width and y before x.
  CREATESTRUCT cs{param,      instance,  menu,   parent, cy, cx, y, x, static_cast<LONG>(style),
                  windowName, className, exStyle};
  if (!SendMessage(h, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs))) {
    DestroyWindow(h);
    return nullptr;
  }
  if (!IsWindow(h)) return nullptr;
  if (SendMessage(h, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
    DestroyWindow(h);
    return nullptr;
  }
  Window* created = Find(h);
  if (!created) return nullptr;
  RECT client = ClientRectOf(created);
  SendMessage(h, WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.right, client.bottom));
  if ((created = Find(h))) {
    // Screen coordinates for a top-level window, the parent's client coordinates for a child: a
    // child at left 10 with a 1-pixel frame reports 11.
    POINT origin = created->surface ? ClientOriginOnScreen(created)
                                    : POINT{created->rect.left + ClientInWindow(created).left,
                                            created->rect.top + ClientInWindow(created).top};
    SendMessage(h, WM_MOVE, 0, MAKELPARAM(origin.x, origin.y));
  }
  if ((style & WS_VISIBLE) && IsWindow(h)) ShowWindow(h, (style & WS_CHILD) ? SW_SHOWNA : SW_SHOW);
  return IsWindow(h) ? h : nullptr;
}

HWND CreateWindow(LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                  int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param) {
  return CreateWindowEx(0, className, windowName, style, x, y, width, height, parent, menu,
                        instance, param);
}

BOOL DestroyWindow(HWND h) {
  Window* w = Find(h);
  if (!w || w->destroying) return FALSE;
  // Set before hiding, so that a window procedure calling DestroyWindow again during the messages
  // gets FALSE instead of a second teardown.
  w->destroying = true;
  if (w->style & WS_VISIBLE) ShowWindow(h, SW_HIDE);
  if (Find(h) && IsTopLevel(Find(h))) {
    // Collected first, because destroying an owned window changes the z-order being walked.
    std::vector<HWND> owned;
    for (HWND other : UserState().zorder) {
      Window* o = Find(other);
      if (o && o->owner == h) owned.push_back(other);
    }
    for (HWND o : owned) DestroyWindow(o);
  }
  w = Find(h);
  if (!w) return TRUE;
  if (UserState().active == h) {
    UserState().active = nullptr;
    ActivateOther(w);
  }
  // Passed by handle, as `w` may be stale once another window has been activated.
  DestroyTree(h);
  return TRUE;
}
