// The control file INSTALL.INF beside the installer: its reading into the
// install state, with its log lines, and the step CheckInfFile.
#pragma once

#include "install/install_state.h"
#include "winapi.h"

// Reads `state.sourceDir`\Install.INF into `state` and logs what it read;
// true when the control file is valid. Shows nothing.
bool ReadControlFile(InstallState& state);
// The first step of the sequence: sets the source directory from the
// installer's own file, reads the control file, and on an invalid one
// beeps and shows the control-file error owned by `owner`.
bool CheckInfFile(HWND owner);
