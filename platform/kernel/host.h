// The kernel's calls for the platform itself (the start-up code, other
// platform modules and tests), never for the programs: setting up the
// drive mapping, DOS paths to host paths and back, and the host file
// behind a handle.
#pragma once

#include <optional>
#include <string>

#include "winapi/types.h"

namespace zt {

// Reads the drive mapping and creates the Windows and system directories.
// Every kernel call does this on first use; calling it again re-reads the
// ZT_DRIVE_ variables and resets the current drive and directories
// (tests use that after changing the environment).
void InitKernel();

// The host path a DOS path stands for (absolute or relative to the current
// drive and directory). Each existing component is matched against the
// directory listing without regard to case; components that do not exist
// keep the name as written. nullopt for an unmapped drive or a bad name.
std::optional<std::string> HostPathFromDos(const std::string& dosPath);
// The DOS path of a host path ("C:\DIR\FILE.TXT"); a path outside every
// mapped drive comes out under the fallback drive Z: (the host root).
// Empty when no drive covers it.
std::string DosPathFromHost(const std::string& hostPath);
// The host directory that is the current DOS directory.
std::string CurrentHostDirectory();

// Forces a file's written data to the disk (fsync). False on failure or for
// a handle that is not open.
bool FlushFile(HFILE file);
// The host file descriptor behind a handle, -1 when it is not open.
int HostDescriptor(HFILE file);

}  // namespace zt
