// Window objects: a C++ object that owns one window. Its class is
// registered on first creation; the library's window procedure finds the
// object of each window and passes it every message (see Respond).
#pragma once

#include "winapi.h"
#include "winobj/response_table.h"

namespace winobj {

class Window {
 public:
  explicit Window(Window* parent = nullptr, LPCSTR caption = "");
  virtual ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Registers the class if needed and creates the window; false when
  // either fails. SetupWindow runs once the window exists.
  bool Create();
  HWND Handle() const { return hwnd_; }
  Window* Parent() const { return parent_; }
  // Destroys the window (the object stays).
  void Destroy();
  // Makes the window's destruction end the message loop (the main window).
  void EndLoopWhenDestroyed() { endsLoop_ = true; }

  // The object of `hwnd` if a window object owns it.
  static Window* FromHandle(HWND hwnd);

 protected:
  // The creation attributes; the defaults make an overlapped window.
  DWORD style = WS_OVERLAPPEDWINDOW;
  int x = CW_USEDEFAULT, y = CW_USEDEFAULT, width = CW_USEDEFAULT, height = CW_USEDEFAULT;

  // The class this window is made of; "WinObjWindow" unless overridden.
  virtual LPCSTR ClassName() const;
  // Fills the class attributes; the defaults: redraw on resize, an arrow
  // cursor, the window colour as background.
  virtual void GetClassAttributes(WNDCLASS& wc) const;
  // Called when the window exists, before it is shown.
  virtual void SetupWindow() {}
  // Called on WM_PAINT between BeginPaint and EndPaint.
  virtual void Paint(HDC dc, const PAINTSTRUCT& ps);
  // WM_CLOSE: destroys the window.
  virtual void CloseWindow();
  // Called when the window is gone (WM_NCDESTROY); the handle is null after.
  virtual void WindowDestroyed() {}
  // The object's own handling: a response table's Dispatch. Unanswered
  // messages get DefaultHandling.
  virtual bool Respond(Message& m);
  virtual LRESULT DefaultHandling(const Message& m);

  // Binds the object and the window; used by the procedures.
  void Attach(HWND hwnd);
  void Detach();
  LRESULT HandleMessage(Message& m);

 private:
  friend LRESULT CALLBACK WindowProcedure(HWND, UINT, WPARAM, LPARAM);
  friend class Dialog;
  Window* parent_;
  LPCSTR caption_;
  HWND hwnd_ = nullptr;
  bool endsLoop_ = false;
};

}  // namespace winobj
