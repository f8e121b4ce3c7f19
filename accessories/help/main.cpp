// The help engine, WINHELP.EXE: one window on the display that shows the
// help files of every program, at the topics WinHelp asks for.
#include "engine_state.h"

int WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show);

int WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show) {
  // One engine serves the display; WinHelp finds the one already running.
  if (previous) return 0;
  if (!StartEngine(instance, commandLine, show)) return 1;
  MSG msg;
  while (GetMessage(&msg, nullptr, 0, 0)) {
    if (EngineTakesMessage(&msg)) continue;
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  EndEngine();
  return static_cast<int>(msg.wParam);
}
