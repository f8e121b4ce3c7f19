// Program Manager, PROGMAN.EXE: keeps the groups and items on drive C:,
// mirrors them in the desktop's application menu, and serves them over
// DDE. One copy runs on a display; a second one opens the first's window.
#include "groups.h"
#include "window.h"

int WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show);

int WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int show) {
  if (HWND running = FindWindow(kProgManClass, nullptr)) {
    SendMessage(running, RegisterWindowMessage(kOpenMessage), 0, 0);
    return 0;
  }
  LoadGroups();
  HWND window = CreateProgManWindow(instance);
  if (!window) return 1;
  ShowWindow(window, show);
  return RunProgManLoop(window);
}
