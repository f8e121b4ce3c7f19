// The application object: a name, a main window made by InitMainWindow,
// and a message loop that ends when the main window is destroyed.
#pragma once

#include <memory>

#include "winapi.h"
#include "winobj/window.h"

namespace winobj {

class Application {
 public:
  explicit Application(LPCSTR name);
  virtual ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // Makes the main window, then runs the loop; the loop's exit code, or
  // 0 without a main window.
  int Run();
  LPCSTR Name() const { return name_; }
  Window* MainWindow() const { return main_.get(); }

 protected:
  // Sets the main window (SetMainWindow); the default makes none.
  virtual void InitMainWindow() {}
  void SetMainWindow(std::unique_ptr<Window> window);

 private:
  static int MessageLoop();
  LPCSTR name_;
  std::unique_ptr<Window> main_;
};

}  // namespace winobj
