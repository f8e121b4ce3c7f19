// The Control Panel, CONTROL.EXE: "control.exe main.cpl date/time" opens
// the Date & Time applet, "control.exe main.cpl international" the
// International one, and no argument the panel with both. A start that
// finds its window open on the display brings that window to the top.
#include "control_state.h"

int WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show);

namespace {

struct Target {
  const char* cls;
  const char* title;
  HWND (*open)();
};

Target TargetOf(Applet applet) {
  switch (applet) {
    case Applet::DateTime: return {kDateTimeClass, kDateTimeTitle, OpenDateTime};
    case Applet::International:
      return {kInternationalClass, kInternationalTitle, OpenInternational};
    default: return {kPanelClass, kPanelTitle, OpenPanel};
  }
}

}  // namespace

int WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int) {
  const Target target = TargetOf(AppletOnCommandLine(commandLine));
  if (RaiseIfOpen(target.cls, target.title)) return 0;
  control.instance = instance;
  RegisterAppletClasses(instance);
  if (!target.open()) return 1;
  MSG msg;
  while (GetMessage(&msg, nullptr, 0, 0)) {
    if (ControlDialogMessage(&msg)) continue;
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  return static_cast<int>(msg.wParam);
}
