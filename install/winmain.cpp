// The installer's program entry: runs the application object "Install".
#include "install/install_app.h"
#include "winapi.h"

int WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int showCommand);

int WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  InstallApp app;
  return app.Run();
}
