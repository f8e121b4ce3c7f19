/*
 * Launches the configured Windows shell hidden and logs the result of WinExec.
 */
#include "install/progman_start.h"

#include "install/install_log.h"
#include "winapi.h"

bool StartProgManShell() {
  char shell[128] = {};
  GetPrivateProfileString("boot", "shell", "PROGMAN.EXE", shell, sizeof shell, "SYSTEM.INI");
  // The default above covers a missing key; this covers one that is present but empty.
  if (!shell[0]) lstrcpy(shell, "PROGMAN.EXE");
  const UINT result = WinExec(shell, SW_HIDE);
  LogText("  starting "), LogText(shell), LogText(": "), LogNumber(result), LogLine("");
  // WinExec reports failure with values up to 31.
  return result > 31;
}
