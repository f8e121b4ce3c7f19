// The program entry the platform's main() calls.
#include <cstdio>

#include "data/commands.h"
#include "data/reminder_file.h"
#include "data/reminders.h"
#include "ruler/command_link.h"
#include "ruler/entry/wiring.h"
#include "ruler/startup.h"
#include "ruler/window.h"
#include "winapi.h"

int WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int showCommand);

static void Print(const CommandResult& result) {
  std::fputs(result.output.c_str(), stdout);
  std::fputs(result.error.c_str(), stderr);
  std::fflush(stdout);
}

// A reminder command runs on the reminder file beside the program and ends
// without a window; its seams stay empty, so no box ever comes up. A
// running copy owns the table: a command that changes it is tried on a
// copy read from the file (without saving) for its messages and then
// handed to the running copy, which runs it, saves and repaints.
static int RunCommand(HINSTANCE instance, HINSTANCE previous, LPCSTR commandLine,
                      const std::vector<std::string>& words) {
  char programPath[256] = "";
  GetModuleFileName(instance, programPath, sizeof programPath);
  MakeSiblingPath(reminderFilePath, sizeof reminderFilePath, programPath, ".DAT");
  const bool running = previous != nullptr || FindWindow(rulerClassName, rulerClassName) != nullptr;
  const bool handOver = running && ChangesReminders(words);
  savingDisabled = handOver;
  CommandResult result = RunReminderCommandOnFile(words);
  FreeReminderTable();
  if (handOver && result.status == 0) {
    const int status = HandCommandToRunningCopy(instance, commandLine);
    if (status != 0) {
      result.output.clear();
      result.status = status < 0 || status == commandKeptUnsaved ? 1 : status;
      result.error = status < 0 ? "ZENTRAVE: the running clock did not answer\n"
                     : status == commandKeptUnsaved
                         ? "ZENTRAVE: the running clock could not save the reminder file; it keeps "
                           "the change and saves it as soon as it can\n"
                         : "ZENTRAVE: the running clock refused the command\n";
    }
  }
  Print(result);
  return result.status;
}

int WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int showCommand) {
  (void)showCommand;
  const std::vector<std::string> words = SplitCommandLine(commandLine);
  if (IsReminderCommand(words)) return RunCommand(instance, previous, commandLine, words);
  WireProgram();
  if (!StartProgram(instance, previous)) return 0;
  const int exitCode = RunMessageLoop();
  EndProgram();
  return exitCode;
}
