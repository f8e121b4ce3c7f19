// The installer's program entry: runs the application object "Install".
#include "install/copy_files.h"
#include "install/install_app.h"
#include "install/sequence.h"
#include "winapi.h"

int WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int showCommand);

int WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  installSeams.copyFiles = CopyFiles;
  InstallApp app;
  return app.Run();
}
