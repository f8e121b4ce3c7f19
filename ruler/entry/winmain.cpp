// The program entry the platform's main() calls.
#include <cstdio>

#include "data/commands.h"
#include "data/reminder_file.h"
#include "data/reminders.h"
#include "ruler/entry/wiring.h"
#include "ruler/startup.h"
#include "ruler/window.h"
#include "winapi.h"

int WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int showCommand);

// A reminder command runs on the reminder file beside the program and ends
// without a window; its seams stay empty, so no box ever comes up. A
// running copy owns the table and would write over a change made beside
// it, so only commands that read run then.
static int RunCommand(HINSTANCE instance, HINSTANCE previous,
                      const std::vector<std::string>& words) {
  const bool running = previous != nullptr || FindWindow(rulerClassName, rulerClassName) != nullptr;
  if (running && ChangesReminders(words)) {
    std::fputs("ZENTRAVE: the clock is running; close it to change its reminders from the command line\n",
               stderr);
    return 1;
  }
  char programPath[256] = "";
  GetModuleFileName(instance, programPath, sizeof programPath);
  MakeSiblingPath(reminderFilePath, sizeof reminderFilePath, programPath, ".DAT");
  const CommandResult result = RunReminderCommandOnFile(words);
  std::fputs(result.output.c_str(), stdout);
  std::fputs(result.error.c_str(), stderr);
  std::fflush(stdout);
  FreeReminderTable();
  return result.status;
}

int WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int showCommand) {
  (void)showCommand;
  const std::vector<std::string> words = SplitCommandLine(commandLine);
  if (IsReminderCommand(words)) return RunCommand(instance, previous, words);
  WireProgram();
  if (!StartProgram(instance, previous)) return 0;
  const int exitCode = RunMessageLoop();
  EndProgram();
  return exitCode;
}
