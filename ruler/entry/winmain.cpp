// The program entry the platform's main() calls.
#include "ruler/entry/wiring.h"
#include "ruler/startup.h"
#include "winapi.h"

int WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int showCommand);

int WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int showCommand) {
  (void)commandLine;
  (void)showCommand;
  WireProgram();
  if (!StartProgram(instance, previous)) return 0;
  const int exitCode = RunMessageLoop();
  EndProgram();
  return exitCode;
}
