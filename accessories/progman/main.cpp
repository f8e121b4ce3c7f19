// Program Manager, PROGMAN.EXE: keeps the groups and items on drive C:,
// mirrors them in the desktop's application menu, and serves them over
// DDE. One copy runs on a display; a second one opens the first's window.
#include <string>

#include "groups.h"
#include "window.h"
#include "winapi.h"

int WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show);

int WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int show) {
  if (HWND running = FindWindow(kProgManClass, nullptr)) {
    SendMessage(running, RegisterWindowMessage(kOpenMessage), 0, 0);
    return 0;
  }
  LoadGroups();
  // The desktop's way to open the window of a copy started without one.
  char self[260] = {};
  GetModuleFileName(instance, self, sizeof self);
  const std::string quoted = std::string("\"") + self + "\"";
  PublishDesktopItem("", kProgManTitle, quoted.c_str(), nullptr, nullptr, 0, 0);
  HWND window = CreateProgManWindow(instance);
  if (!window) return 1;
  ShowWindow(window, show);
  return RunProgManLoop(window);
}
