// The install sequence and its checks, run from WM_STARTINSTALL.
#pragma once

#include <string>

#include "winobj/window.h"

// The steps still to come that live elsewhere; each returns true to go on.
// Empty: the step does nothing visible and returns true.
struct InstallSeams {
  bool (*copyFiles)(winobj::Window& owner) = nullptr;
  bool (*setUpPMGroup)(winobj::Window& owner) = nullptr;
  bool groupCreated = false;
  const char* groupName = "";
};
extern InstallSeams installSeams;

// The command line that starts the installed program: target directory +
// program, in quotes when it holds a blank, so that a directory such as
// C:\MY APP\ cannot start C:\MY.EXE instead.
std::string InstalledProgramCommand(const std::string& targetDir, const std::string& program);

bool CloseRunningCopy(winobj::Window& owner);
bool CheckSourceFiles(winobj::Window& owner);
// Opens the log, runs the six steps, closes the log and shows the final
// message; true when every step succeeded.
bool RunInstallSequence(winobj::Window& owner);
