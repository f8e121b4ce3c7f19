#include "rsrc/host_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zt::rsrc {
namespace {

// Opens without blocking (a plain open of a FIFO waits for a writer) and
// keeps only a regular file.
int OpenRegularFile(const std::string& path, int flags) {
  const int fd = open(path.c_str(), flags | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return -1;
  struct stat info {};
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    close(fd);
    return -1;
  }
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

}  // namespace

HostFile::HostFile(const std::string& path, int flags) : fd_(OpenRegularFile(path, flags)) {}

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
