#include "rsrc/host_file.h"

#include <fcntl.h>
#include <unistd.h>

namespace zt::rsrc {

HostFile::HostFile(const std::string& path, int flags) : fd_(open(path.c_str(), flags | O_CLOEXEC)) {}

HostFile::~HostFile() {
  if (fd_ >= 0) close(fd_);
}

bool ReadExactly(int fd, void* buffer, size_t size, uint64_t offset) {
  auto* out = static_cast<char*>(buffer);
  while (size > 0) {
    ssize_t n = pread(fd, out, size, static_cast<off_t>(offset));
    if (n <= 0) return false;
    out += n;
    size -= static_cast<size_t>(n);
    offset += static_cast<uint64_t>(n);
  }
  return true;
}

}  // namespace zt::rsrc
