// The version library's calls for the platform and the tests: the host
// side of installing a file.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "rsrc/version_info.h"

namespace zt::ver {

// How long VerInstallFile waits for a running program that it is to
// replace to end (a program asked to close may still be on its way out)
// before it reports VIF_FILEINUSE. Tests shorten it.
extern int inUseGraceMs;

// True when some process of this machine runs the program in `hostPath`:
// the host refuses to open it for writing (ETXTBSY), or, for a file this
// user cannot write, a process's program is the same file.
bool IsRunningProgram(const std::string& hostPath);

// The version information of a file on the host; nullopt when it has none
// or it is damaged.
std::optional<rsrc::VersionInfo> ReadHostVersion(const std::string& hostPath);

// Copies all of `from` into `to` (both open descriptors, `to` empty).
// 0, or the errno of the failing read (`readFailed` set) or write.
int CopyDescriptor(int from, int to, uint64_t size, bool& readFailed);

}  // namespace zt::ver
