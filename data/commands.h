// The reminder commands of the clock program's command line: /add, /list,
// /delete and /? (switches begin with "/" or "-", in any case). They work on
// the reminder table; the caller loads it before and the commands save it.
#pragma once

#include <string>
#include <vector>

#include "winapi/types.h"

// The command line split into words; double quotes group words and are
// dropped.
std::vector<std::string> SplitCommandLine(LPCSTR commandLine);
// TRUE when the first word is one of the command switches.
BOOL IsReminderCommand(const std::vector<std::string>& words);

// What a command printed and how it ended (0 success).
struct CommandResult {
  int status = 0;
  std::string output;  // for standard output
  std::string error;   // one line for standard error, empty on success
};

// Runs the command on the loaded table relative to the given day and
// minute, saving the table after a change.
CommandResult RunReminderCommand(const std::vector<std::string>& words, WORD today, WORD nowMinute);

// TRUE for the commands that change the table (/add, /delete, /import).
BOOL ChangesReminders(const std::vector<std::string>& words);

// Loads the reminder file, runs the command and saves; for a program with
// no copy of itself running.
CommandResult RunReminderCommandOnFile(const std::vector<std::string>& words);
