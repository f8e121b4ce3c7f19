// Starting Program Manager when no server answers the installer: the shell
// named in SYSTEM.INI [boot] shell= (PROGMAN.EXE when none is named),
// without a window until the user opens it.
#pragma once

// Starts the shell; true when it started (its server may take a moment to
// be up: the caller tries the initiate again).
bool StartProgManShell();
