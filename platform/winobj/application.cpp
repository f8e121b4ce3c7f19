// The application object and its message loop.
#include "winobj/application.h"

namespace winobj {

Application::Application(LPCSTR name) : name_(name) {}

Application::~Application() = default;

void Application::SetMainWindow(std::unique_ptr<Window> window) {
  main_ = std::move(window);
}

int Application::Run() {
  InitMainWindow();
  if (!main_) return 0;
  // Set before Create, so a window destroyed during its own setup still posts the quit message
  // that ends MessageLoop.
  main_->EndLoopWhenDestroyed();
  if (!main_->Create()) return 0;
  return MessageLoop();
}

int Application::MessageLoop() {
  MSG msg;
  while (GetMessage(&msg, nullptr, 0, 0)) {
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  // The loop ended on WM_QUIT, whose wParam carries the code given to PostQuitMessage.
  return static_cast<int>(msg.wParam);
}

}  // namespace winobj
