// Window attributes, relations and coordinates.
#include <algorithm>
#include <cstring>

#include "user/user_state.h"

using namespace zt::user;

namespace {

// Answers questions about windows and changes their attributes, parent links and coordinates. A
// handle is resolved with Find against the shared user state, and one that finds no window mostly
// yields zero, null or an empty rectangle. Top-level windows are ordered in the state's zorder
// list and child windows in their parent's children list, front first, and the relation,
// enumeration and hit-test functions walk those lists. Offsets into a window's extra bytes are
// bounds-checked first, with negative ones refused before the cast to an unsigned size.
bool ExtraFits(const Window* w, int index, size_t size) {
  return index >= 0 && static_cast<size_t>(index) + size <= w->extra.size();
}

// The pointer leads into the live list, so it must not be kept across anything that may add,
// remove or destroy windows. Null means that the child's parent can no longer be found.
const std::vector<HWND>* SiblingsOf(const Window* w) {
  if (IsTopLevel(w)) return &UserState().zorder;
  Window* parent = Find(w->parent);
  return parent ? &parent->children : nullptr;
}

}  // namespace

// A handle without a local window may still exist remotely, so TRUE here does not promise that the
// other functions can resolve it.
BOOL IsWindow(HWND hwnd) {
  if (!hwnd) return FALSE;
  if (Find(hwnd)) return TRUE;
  return RemoteExists(hwnd) ? TRUE : FALSE;
}

BOOL IsWindowVisible(HWND hwnd) {
  Window* w = Find(hwnd);
  return w && IsVisibleDeep(w);
}

BOOL IsIconic(HWND hwnd) {
  Window* w = Find(hwnd);
  return w && (w->style & WS_MINIMIZE);
}

BOOL IsZoomed(HWND hwnd) {
  Window* w = Find(hwnd);
  return w && (w->style & WS_MAXIMIZE);
}

BOOL IsWindowEnabled(HWND hwnd) {
  Window* w = Find(hwnd);
  return w && !(w->style & WS_DISABLED);
}

// Returns whether the window was disabled before the call, not whether the call succeeded.
// WM_ENABLE goes out only when the state really changes.
BOOL EnableWindow(HWND hwnd, BOOL enable) {
  Window* w = Find(hwnd);
  if (!w) return FALSE;
  BOOL wasDisabled = (w->style & WS_DISABLED) ? TRUE : FALSE;
  if (enable && wasDisabled) {
    w->style &= ~static_cast<DWORD>(WS_DISABLED);
    SendLocal(w, WM_ENABLE, TRUE, 0);
  } else if (!enable && !wasDisabled) {
    w->style |= WS_DISABLED;
    State& s = UserState();
    // Focus is dropped when a descendant holds it too, since input must not keep flowing into a
    // disabled window's children.
    if (s.focus == hwnd || IsChild(hwnd, s.focus)) SetFocus(nullptr);
    if (s.capture == hwnd) ReleaseCapture();
    // Handlers that run during the focus or capture change may destroy the window, so the old
    // pointer is not reused and the handle is looked up again.
    if ((w = Find(hwnd))) SendLocal(w, WM_ENABLE, FALSE, 0);
  }
  return wasDisabled;
}

void SetWindowText(HWND hwnd, LPCSTR text) {
  if (Find(hwnd)) SendMessage(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : ""));
}

int GetWindowText(HWND hwnd, LPSTR buffer, int size) {
  if (!buffer || size <= 0) return 0;
  buffer[0] = '\0';
  if (Find(hwnd))
    return static_cast<int>(
        SendMessage(hwnd, WM_GETTEXT, static_cast<WPARAM>(size), reinterpret_cast<LPARAM>(buffer)));
  if (zt::Station* station = zt::CurrentStation(); station && RemoteExists(hwnd)) {
    std::string title = station->SurfaceTitle(static_cast<zt::SurfaceId>(HandleValue(hwnd)));
    // One byte is kept for the NUL: with size 5, the title "Notepad" gives n = min(7, 4) = 4, and
    // the buffer holds "Note".
    int n = std::min(static_cast<int>(title.size()), size - 1);
    std::memcpy(buffer, title.data(), static_cast<size_t>(n));
    buffer[n] = '\0';
    return n;
  }
  return 0;
}

int GetWindowTextLength(HWND hwnd) {
  if (Find(hwnd)) return static_cast<int>(SendMessage(hwnd, WM_GETTEXTLENGTH, 0, 0));
  return 0;
}

// An index that names no field is a byte offset into the extra bytes, and the whole value must
// fit. With an 8-byte LONG_PTR and 12 extra bytes, offsets 0 to 4 are accepted.
LONG_PTR GetWindowLong(HWND hwnd, int index) {
  Window* w = Find(hwnd);
  if (!w) return 0;
  switch (index) {
    case GWL_WNDPROC: return reinterpret_cast<LONG_PTR>(w->proc);
    case GWL_STYLE: return static_cast<LONG_PTR>(w->style);
    case GWL_EXSTYLE: return static_cast<LONG_PTR>(w->exStyle);
    case GWW_ID: return static_cast<LONG_PTR>(w->id);
    case GWW_HINSTANCE: return static_cast<LONG_PTR>(HandleValue(w->instance));
    default: break;
  }
  if (!ExtraFits(w, index, sizeof(LONG_PTR))) return 0;
  LONG_PTR v;
  // memcpy is used because the offset need not be aligned for a LONG_PTR.
  std::memcpy(&v, w->extra.data() + index, sizeof v);
  return v;
}

// Returns the previous value; 0 can mean failure or a previous value of 0.
LONG_PTR SetWindowLong(HWND hwnd, int index, LONG_PTR value) {
  Window* w = Find(hwnd);
  if (!w) return 0;
  LONG_PTR old = GetWindowLong(hwnd, index);
  switch (index) {
    case GWL_WNDPROC:
      // A null procedure is refused, which leaves the current one in place for later messages.
      if (!value) return 0;
      w->proc = reinterpret_cast<WNDPROC>(value);
      return old;
    case GWL_STYLE: w->style = static_cast<DWORD>(value); return old;
    case GWL_EXSTYLE: w->exStyle = static_cast<DWORD>(value); return old;
    case GWW_ID: w->id = static_cast<UINT>(value); return old;
    case GWW_HINSTANCE:
      w->instance = HandleFromValue<HINSTANCE>(static_cast<uintptr_t>(value));
      return old;
    default: break;
  }
  if (!ExtraFits(w, index, sizeof(LONG_PTR))) return 0;
  std::memcpy(w->extra.data() + index, &value, sizeof value);
  return old;
}

WORD GetWindowWord(HWND hwnd, int index) {
  Window* w = Find(hwnd);
  if (!w) return 0;
  // Named fields are read through GetWindowLong and cut to their low 16 bits: 0x12345678 comes
  // back as 0x5678.
  if (index < 0) return static_cast<WORD>(GetWindowLong(hwnd, index));
  if (!ExtraFits(w, index, 2)) return 0;
  WORD v;
  std::memcpy(&v, w->extra.data() + index, 2);
  return v;
}

WORD SetWindowWord(HWND hwnd, int index, WORD value) {
  Window* w = Find(hwnd);
  if (!w) return 0;
  if (index < 0) return static_cast<WORD>(SetWindowLong(hwnd, index, value));
  if (!ExtraFits(w, index, 2)) return 0;
  WORD old;
  // The old word is saved before the write. Just two bytes change, so neighbouring words in the
  // extra bytes keep their values.
  std::memcpy(&old, w->extra.data() + index, 2);
  std::memcpy(w->extra.data() + index, &value, 2);
  return old;
}

LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return CallProc(proc, hwnd, message, wParam, lParam);
}

// For a top-level window this is the owner, which may be null.
HWND GetParent(HWND hwnd) {
  Window* w = Find(hwnd);
  if (!w) return nullptr;
  return IsTopLevel(w) ? w->owner : w->parent;
}

HWND SetParent(HWND child, HWND newParent) {
  Window* w = Find(child);
  Window* p = Find(newParent);
  // Moving a window under itself or its own descendant would close a loop in the parent links, and
  // the climb in IsChild would never end.
  if (!w || !p || IsTopLevel(w) || w == p || IsChild(child, newParent)) return nullptr;
  Window* old = Find(w->parent);
  HWND oldHandle = w->parent;
  if (old) {
    // The rectangle is in the old parent's client coordinates, so the vacated area is invalidated
    // there. It is not converted, so the child keeps the same offset inside its new parent.
    InvalidateRect(oldHandle, &w->rect, TRUE);
    auto& list = old->children;
    list.erase(std::remove(list.begin(), list.end(), child), list.end());
  }
  w->parent = newParent;
  p->children.push_back(child);
  InvalidateWhole(w, true);
  return oldHandle;
}

// Climbs the parent links from hwnd. A window is not its own child, and the climb stops at a
// top-level window, so ownership does not count.
BOOL IsChild(HWND parent, HWND hwnd) {
  if (!parent) return FALSE;
  Window* w = Find(hwnd);
  while (w && !IsTopLevel(w)) {
    if (w->parent == parent) return TRUE;
    w = Find(w->parent);
  }
  return FALSE;
}

HWND GetWindow(HWND hwnd, UINT relation) {
  Window* w = Find(hwnd);
  if (!w) return nullptr;
  if (relation == GW_CHILD) return w->children.empty() ? nullptr : w->children.front();
  if (relation == GW_OWNER) return IsTopLevel(w) ? w->owner : nullptr;
  const std::vector<HWND>* list = SiblingsOf(w);
  if (!list || list->empty()) return nullptr;
  // In a list A, B, C, the next of B is C and the previous is A; the next of C and the previous of
  // A are null. The end checks also cover a handle absent from the list.
  auto it = std::find(list->begin(), list->end(), hwnd);
  switch (relation) {
    case GW_HWNDFIRST: return list->front();
    case GW_HWNDLAST: return list->back();
    case GW_HWNDNEXT: return (it == list->end() || it + 1 == list->end()) ? nullptr : *(it + 1);
    case GW_HWNDPREV: return (it == list->end() || it == list->begin()) ? nullptr : *(it - 1);
    default: return nullptr;
  }
}

HWND GetTopWindow(HWND hwnd) {
  if (!hwnd) return UserState().zorder.empty() ? nullptr : UserState().zorder.front();
  return GetWindow(hwnd, GW_CHILD);
}

HWND GetNextWindow(HWND hwnd, UINT relation) {
  return GetWindow(hwnd, relation);
}

// Null stands for the desktop; GetTopWindow likewise takes null to mean the top-level list.
HWND GetDesktopWindow(void) {
  return nullptr;
}

BOOL EnumWindows(WNDENUMPROC proc, LPARAM lParam) {
  // The callback may create, destroy or restack windows, so the loop walks a copy and skips
  // handles that have died since.
  std::vector<HWND> list = UserState().zorder;
  for (HWND h : list)
    if (Find(h) && !proc(h, lParam)) return FALSE;
  return TRUE;
}

namespace {
// Visits each child before its own children: for A with child A1, then B, the order is A, A1, B. A
// false from the callback unwinds every level, while a parent that has vanished counts as
// finished.
bool EnumDescendants(HWND parent, WNDENUMPROC proc, LPARAM lParam) {
  Window* w = Find(parent);
  if (!w) return true;
  std::vector<HWND> list = w->children;
  for (HWND h : list) {
    if (!Find(h)) continue;
    if (!proc(h, lParam)) return false;
    if (!EnumDescendants(h, proc, lParam)) return false;
  }
  return true;
}
}  // namespace

BOOL EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM lParam) {
  return EnumDescendants(parent, proc, lParam) ? TRUE : FALSE;
}

HTASK GetWindowTask(HWND hwnd) {
  return Find(hwnd) ? GetCurrentTask() : nullptr;
}

HINSTANCE GetWindowInstance(HWND hwnd) {
  Window* w = Find(hwnd);
  return w ? w->instance : nullptr;
}

// The popup is recorded on the top-level window's surface. If it is gone or hidden, the answer is
// the handle passed in, even when that is a child.
HWND GetLastActivePopup(HWND hwnd) {
  Window* w = TopLevelOf(Find(hwnd));
  if (!w) return hwnd;
  HWND popup = w->surface->lastActivePopup;
  Window* p = Find(popup);
  return (p && IsVisibleDeep(p)) ? popup : hwnd;
}

void GetWindowRect(HWND hwnd, LPRECT rect) {
  Window* w = Find(hwnd);
  if (!rect) return;
  *rect = w ? WindowRectOnScreen(w) : RECT{};
}

void GetClientRect(HWND hwnd, LPRECT rect) {
  Window* w = Find(hwnd);
  if (!rect) return;
  *rect = w ? ClientRectOf(w) : RECT{};
}

void ClientToScreen(HWND hwnd, LPPOINT point) {
  Window* w = Find(hwnd);
  if (!w || !point) return;
  POINT o = ClientOriginOnScreen(w);
  point->x += o.x;
  point->y += o.y;
}

void ScreenToClient(HWND hwnd, LPPOINT point) {
  Window* w = Find(hwnd);
  if (!w || !point) return;
  POINT o = ClientOriginOnScreen(w);
  point->x -= o.x;
  point->y -= o.y;
}

// A handle that finds no window keeps the origin (0, 0), which means screen coordinates. From an
// origin of (100, 50) to one of (30, 20), the point (5, 5) becomes (75, 35).
void MapWindowPoints(HWND from, HWND to, LPPOINT points, UINT count) {
  POINT a{0, 0}, b{0, 0};
  if (Window* f = Find(from)) a = ClientOriginOnScreen(f);
  if (Window* t = Find(to)) b = ClientOriginOnScreen(t);
  for (UINT i = 0; i < count; ++i) {
    points[i].x += a.x - b.x;
    points[i].y += a.y - b.y;
  }
}

// Grows a client rectangle outward to its window rectangle: insets of 4, 23, 4 and 4 turn (0, 0,
// 200, 100) into (-4, -23, 204, 104).
void AdjustWindowRectEx(LPRECT rect, DWORD style, BOOL, DWORD exStyle) {
  Insets in = FrameInsets(style, exStyle);
  rect->left -= in.left;
  rect->top -= in.top;
  rect->right += in.right;
  rect->bottom += in.bottom;
}

void AdjustWindowRect(LPRECT rect, DWORD style, BOOL menu) {
  AdjustWindowRectEx(rect, style, menu, 0);
}

namespace {
HWND DeepestChildAt(Window* w, POINT screen, bool skipDisabled) {
  for (HWND h : w->children) {
    Window* c = Find(h);
    if (!c || !(c->style & WS_VISIBLE)) continue;
    if (skipDisabled && (c->style & WS_DISABLED)) continue;
    RECT r = WindowRectOnScreen(c);
    // The first child in list order that holds the point wins, and its siblings are not tried
    // afterwards. A skipped disabled child lets the point through to a later sibling or to w
    // itself.
    if (PtInRect(&r, screen)) return DeepestChildAt(c, screen, skipDisabled);
  }
  return w->handle;
}
}  // namespace

HWND WindowFromPoint(POINT point) {
  for (HWND h : UserState().zorder) {
    Window* w = Find(h);
    if (!w || !(w->style & WS_VISIBLE) || (w->style & WS_MINIMIZE)) continue;
    // A top-level rectangle is already in screen coordinates. Disabled children are passed over
    // below, but a disabled top-level window still takes the point.
    if (PtInRect(&w->rect, point)) return DeepestChildAt(w, point, true);
  }
  return nullptr;
}

// The point is in the parent's client coordinates. Only direct children are tested, hidden and
// disabled ones included; a point on none of them gives the parent, and one outside the client
// area gives null.
HWND ChildWindowFromPoint(HWND parent, POINT point) {
  Window* w = Find(parent);
  if (!w) return nullptr;
  RECT client = ClientRectOf(w);
  if (!PtInRect(&client, point)) return nullptr;
  for (HWND h : w->children) {
    Window* c = Find(h);
    if (c && PtInRect(&c->rect, point)) return h;
  }
  return parent;
}
