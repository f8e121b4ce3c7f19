// Opening host files for the kernel's file handles and profile reads.
#pragma once

#include <string>

#include <sys/types.h>

namespace zt::kernel {

// Opens `path` with `flags` (O_CLOEXEC added) without blocking: a plain
// open of a FIFO waits until another program opens its other end. Anything
// but a regular file (a FIFO, a device, a directory) is refused with
// EACCES, as DOS opens no such thing as a file. -1 with errno on failure.
int OpenRegularFile(const std::string& path, int flags, mode_t mode = 0);

}  // namespace zt::kernel
