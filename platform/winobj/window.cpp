// Window objects and the one window procedure of their classes.
#include "winobj/window.h"

#include <unordered_map>

namespace winobj {

namespace {
// Maps each live handle to its object, dialogs included. Being a local static, the map is built on
// first use, whatever the order of static initialization.
std::unordered_map<HWND, Window*>& Objects() {
  static std::unordered_map<HWND, Window*> objects;
  return objects;
}
// The object whose window is being created: it gets the messages that come
// before CreateWindow returns.
Window* creating = nullptr;
}  // namespace

LRESULT CALLBACK WindowProcedure(HWND hwnd, UINT number, WPARAM wParam, LPARAM lParam) {
  Window* object = Window::FromHandle(hwnd);
  // The first message of a new window comes before its handle is in the map, so the object waiting
  // in creating claims it. Clearing creating at once keeps a child window made during this
  // creation from being bound to the same object.
  if (!object && creating) {
    object = creating;
    creating = nullptr;
    object->Attach(hwnd);
  }
  if (!object) return DefWindowProc(hwnd, number, wParam, lParam);
  Message m{number, wParam, lParam};
  return object->HandleMessage(m);
}

Window::Window(Window* parent, LPCSTR caption) : parent_(parent), caption_(caption) {}

// The derived part is already gone here, so messages sent by DestroyWindow reach Window's own
// virtual methods, not the overrides.
Window::~Window() {
  if (hwnd_) Destroy();
  Detach();
}

Window* Window::FromHandle(HWND hwnd) {
  auto found = Objects().find(hwnd);
  return found == Objects().end() ? nullptr : found->second;
}

LPCSTR Window::ClassName() const {
  return "WinObjWindow";
}

void Window::GetClassAttributes(WNDCLASS& wc) const {
  wc.style = CS_HREDRAW | CS_VREDRAW;
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
}

bool Window::Create() {
  WNDCLASS wc{};
  // A class is registered once per name; later windows with the same ClassName share it, and
  // GetClassAttributes is not asked again.
  if (!GetClassInfo(nullptr, ClassName(), &wc)) {
    wc = WNDCLASS{};
    GetClassAttributes(wc);
    // Filled in after GetClassAttributes, so an override cannot replace the procedure that binds
    // objects to windows.
    wc.lpfnWndProc = WindowProcedure;
    wc.lpszClassName = ClassName();
    if (!RegisterClass(&wc)) return false;
  }
  creating = this;
  HWND parent = parent_ ? parent_->Handle() : nullptr;
  HWND made = CreateWindow(ClassName(), caption_, style, x, y, width, height, parent, nullptr,
                           nullptr, this);
  // Still set if creation failed before any message came; left so, the next unknown window would
  // be bound to this object.
  creating = nullptr;
  if (!made) return false;
  SetupWindow();
  return true;
}

void Window::Destroy() {
  if (hwnd_) DestroyWindow(hwnd_);
}

void Window::Attach(HWND hwnd) {
  hwnd_ = hwnd;
  Objects()[hwnd] = this;
}

void Window::Detach() {
  if (hwnd_) Objects().erase(hwnd_);
  hwnd_ = nullptr;
}

void Window::Paint(HDC, const PAINTSTRUCT&) {}

void Window::CloseWindow() {
  Destroy();
}

bool Window::Respond(Message&) {
  return false;
}

LRESULT Window::DefaultHandling(const Message& m) {
  return DefWindowProc(hwnd_, m.number, m.wParam, m.lParam);
}

LRESULT Window::HandleMessage(Message& m) {
  // An answered message skips the handling below, so a WM_PAINT method in a table must call
  // BeginPaint and EndPaint itself.
  if (Respond(m)) return m.result;
  switch (m.number) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd_, &ps);
      Paint(dc, ps);
      EndPaint(hwnd_, &ps);
      return 0;
    }
    case WM_CLOSE: CloseWindow(); return 0;
    case WM_NCDESTROY: {
      // Default handling comes first because it needs hwnd_, which Detach sets to null.
      const LRESULT result = DefaultHandling(m);
      WindowDestroyed();
      const bool endsLoop = endsLoop_;
      Detach();
      if (endsLoop) PostQuitMessage(0);
      return result;
    }
    default: return DefaultHandling(m);
  }
}

}  // namespace winobj
