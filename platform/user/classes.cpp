// Window classes: registration and the class words and longs.
#include <algorithm>
#include <cstring>
#include <strings.h>

#include "user/user_state.h"

namespace zt::user {

// The result points at an object owned by the class list. It stays valid when other classes are
// added, until UnregisterClass erases this one.
WindowClass* FindClass(LPCSTR name) {
  if (!name) return nullptr;
  State& s = UserState();
  // A name may be an atom in place of a pointer; it is then compared as a number and must not be
  // read as text.
  if (IS_INTRESOURCE(name)) {
    ATOM atom = static_cast<ATOM>(reinterpret_cast<uintptr_t>(name));
    for (auto& c : s.classes)
      if (c->atom == atom) return c.get();
    return nullptr;
  }
  for (auto& c : s.classes)
    if (strcasecmp(c->name.c_str(), name) == 0) return c.get();
  return nullptr;
}

}  // namespace zt::user

using namespace zt::user;

// Returns 0 on any refusal. The class must come with a text name and a window procedure, as an
// atom in place of the name is not accepted here.
ATOM RegisterClass(const WNDCLASS* wc) {
  if (!wc || !wc->lpszClassName || IS_INTRESOURCE(wc->lpszClassName) || !wc->lpfnWndProc) return 0;
  // Both extra sizes must lie between 0 and 4096; the lower bound also keeps the cast to size_t
  // below from turning a negative number into a huge one.
  if (wc->cbClsExtra < 0 || wc->cbWndExtra < 0 || wc->cbClsExtra > 4096 || wc->cbWndExtra > 4096)
    return 0;
  // Names are compared without regard to case, so "EDIT" is refused once "Edit" exists.
  if (FindClass(wc->lpszClassName)) return 0;
  auto c = std::make_unique<WindowClass>();
  c->name = wc->lpszClassName;
  c->style = wc->style;
  c->proc = wc->lpfnWndProc;
  c->wndExtra = wc->cbWndExtra;
  c->instance = wc->hInstance;
  c->icon = wc->hIcon;
  c->cursor = wc->hCursor;
  c->background = wc->hbrBackground;
  if (wc->lpszMenuName && !IS_INTRESOURCE(wc->lpszMenuName)) c->menuName = wc->lpszMenuName;
  c->extra.assign(static_cast<size_t>(wc->cbClsExtra), 0);
  State& s = UserState();
  // The counter only moves forward, so unregistering a class does not give its atom back.
  c->atom = s.nextClassAtom++;
  // Copied out first, because c is null after the move.
  ATOM atom = c->atom;
  s.classes.push_back(std::move(c));
  return atom;
}

BOOL UnregisterClass(LPCSTR name, HINSTANCE) {
  WindowClass* c = FindClass(name);
  if (!c) return FALSE;
  State& s = UserState();
  // Windows hold a plain pointer to their class, so erasing it while one remains would leave that
  // pointer dangling.
  for (auto& [value, w] : s.windows)
    if (w->cls == c) return FALSE;  // still in use
  for (auto it = s.classes.begin(); it != s.classes.end(); ++it) {
    if (it->get() == c) {
      s.classes.erase(it);
      return TRUE;
    }
  }
  return FALSE;
}

// The two names handed out point into the class's own strings, so they last only as long as the
// class stays registered. The instance argument is not used in the lookup.
BOOL GetClassInfo(HINSTANCE, LPCSTR name, LPWNDCLASS out) {
  WindowClass* c = FindClass(name);
  if (!c || !out) return FALSE;
  out->style = c->style;
  out->lpfnWndProc = c->proc;
  out->cbClsExtra = static_cast<int>(c->extra.size());
  out->cbWndExtra = c->wndExtra;
  out->hInstance = c->instance;
  out->hIcon = c->icon;
  out->hCursor = c->cursor;
  out->hbrBackground = c->background;
  out->lpszMenuName = c->menuName.empty() ? nullptr : c->menuName.c_str();
  out->lpszClassName = c->name.c_str();
  return TRUE;
}

// Cuts the name to fit and always ends it with a NUL, which the result does not count: "Button"
// with size 4 gives "But" and returns 3.
int GetClassName(HWND hwnd, LPSTR buffer, int size) {
  Window* w = Find(hwnd);
  if (!w || !buffer || size <= 0) return 0;
  int n = std::min(static_cast<int>(w->cls->name.size()), size - 1);
  std::memcpy(buffer, w->cls->name.data(), static_cast<size_t>(n));
  buffer[n] = '\0';
  return n;
}

// Negative indexes name the fixed fields, while those from 0 up are byte offsets into the class's
// extra bytes. A result of 0 can mean a zero value, an unknown index or a missing window.
LONG_PTR GetClassLong(HWND hwnd, int index) {
  Window* w = Find(hwnd);
  if (!w) return 0;
  WindowClass* c = w->cls;
  switch (index) {
    case GCW_HBRBACKGROUND: return static_cast<LONG_PTR>(HandleValue(c->background));
    case GCW_HCURSOR: return static_cast<LONG_PTR>(HandleValue(c->cursor));
    case GCW_HICON: return static_cast<LONG_PTR>(HandleValue(c->icon));
    case GCW_HMODULE: return static_cast<LONG_PTR>(HandleValue(c->instance));
    case GCW_CBWNDEXTRA: return c->wndExtra;
    case GCW_CBCLSEXTRA: return static_cast<LONG_PTR>(c->extra.size());
    case GCL_WNDPROC: return reinterpret_cast<LONG_PTR>(c->proc);
    case GCW_STYLE: return c->style;
    default: break;
  }
  // The whole value must fit: with 12 extra bytes and an 8-byte LONG_PTR, 4 is the last valid
  // index. The offset need not be aligned, hence memcpy.
  if (index >= 0 && static_cast<size_t>(index) + sizeof(LONG_PTR) <= c->extra.size()) {
    LONG_PTR v;
    std::memcpy(&v, c->extra.data() + index, sizeof v);
    return v;
  }
  return 0;
}

// Returns the value from before the change. The class is shared, so a change made through one
// window holds for all windows that point to it.
LONG_PTR SetClassLong(HWND hwnd, int index, LONG_PTR value) {
  Window* w = Find(hwnd);
  if (!w) return 0;
  WindowClass* c = w->cls;
  LONG_PTR old = GetClassLong(hwnd, index);
  switch (index) {
    case GCW_HBRBACKGROUND:
      c->background = HandleFromValue<HBRUSH>(static_cast<uintptr_t>(value));
      break;
    case GCW_HCURSOR: c->cursor = HandleFromValue<HCURSOR>(static_cast<uintptr_t>(value)); break;
    case GCW_HICON: c->icon = HandleFromValue<HICON>(static_cast<uintptr_t>(value)); break;
    case GCL_WNDPROC:
      // A null procedure is ignored, and the current one is still returned.
      if (value) c->proc = reinterpret_cast<WNDPROC>(value);
      break;
    case GCW_STYLE: c->style = static_cast<UINT>(value); break;
    // The extra sizes and the instance have no case above and their indexes are negative, so they
    // end here: nothing changes and 0 is returned.
    default:
      if (index >= 0 && static_cast<size_t>(index) + sizeof(LONG_PTR) <= c->extra.size())
        std::memcpy(c->extra.data() + index, &value, sizeof value);
      else return 0;
  }
  return old;
}

WORD GetClassWord(HWND hwnd, int index) {
  Window* w = Find(hwnd);
  if (!w) return 0;
  if (index >= 0) {
    // Two bytes must fit: with 4 extra bytes, 2 is the last valid index.
    if (static_cast<size_t>(index) + 2 > w->cls->extra.size()) return 0;
    WORD v;
    std::memcpy(&v, w->cls->extra.data() + index, 2);
    return v;
  }
  // Negative indexes share the fields of GetClassLong, and only the low 16 bits are kept.
  return static_cast<WORD>(GetClassLong(hwnd, index));
}

WORD SetClassWord(HWND hwnd, int index, WORD value) {
  Window* w = Find(hwnd);
  if (!w) return 0;
  if (index >= 0) {
    if (static_cast<size_t>(index) + 2 > w->cls->extra.size()) return 0;
    WORD old;
    // The old word is read before it is overwritten, since it is the return value.
    std::memcpy(&old, w->cls->extra.data() + index, 2);
    std::memcpy(w->cls->extra.data() + index, &value, 2);
    return old;
  }
  return static_cast<WORD>(SetClassLong(hwnd, index, value));
}
