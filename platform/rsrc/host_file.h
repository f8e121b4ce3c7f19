// Reading a program file of the host: a descriptor closed with its
// owner, and reads of an exact byte count at an offset.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace zt::rsrc {

// A file opened with `flags` (and O_CLOEXEC); get() is negative when the
// file could not be opened or is no regular file (a FIFO, a device, a
// directory).
class HostFile {
 public:
  HostFile(const std::string& path, int flags);
  ~HostFile();
  HostFile(const HostFile&) = delete;
  HostFile& operator=(const HostFile&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

// Reads `size` bytes at `offset` of `fd`; false when the file ends first
// or a read fails.
bool ReadExactly(int fd, void* buffer, size_t size, uint64_t offset);

}  // namespace zt::rsrc
