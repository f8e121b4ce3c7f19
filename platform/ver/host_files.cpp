// The host side of installing a file: copying between descriptors, telling
// a running program, reading a file's version information.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <memory>
#include <vector>

#include "rsrc/file_resources.h"
#include "ver/host.h"

namespace zt::ver {

int inUseGraceMs = 3000;

namespace {

bool WriteSide(int error) {
  return error == ENOSPC || error == EDQUOT || error == EFBIG || error == EROFS;
}

// The plain loop, for file systems that cannot copy in the kernel.
int CopyByBuffer(int from, int to, uint64_t remaining, bool& readFailed) {
  std::vector<char> buffer(256 * 1024);
  while (remaining > 0) {
    const ssize_t got = read(from, buffer.data(), buffer.size());
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      readFailed = true;
      return got < 0 ? errno : EIO;  // a source that shrank is as unreadable
    }
    for (ssize_t done = 0; done < got;) {
      const ssize_t put = write(to, buffer.data() + done, static_cast<size_t>(got - done));
      if (put < 0 && errno == EINTR) continue;
      if (put <= 0) return put < 0 ? errno : EIO;
      done += put;
    }
    remaining -= static_cast<uint64_t>(got) < remaining ? static_cast<uint64_t>(got) : remaining;
  }
  return 0;
}

}  // namespace

int CopyDescriptor(int from, int to, uint64_t size, bool& readFailed) {
  readFailed = false;
  uint64_t remaining = size;
  bool first = true;
  while (remaining > 0) {
    const ssize_t copied = copy_file_range(from, nullptr, to, nullptr, remaining, 0);
    if (copied < 0 && errno == EINTR) continue;
    if (copied < 0 && first &&
        (errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP))
      return CopyByBuffer(from, to, remaining, readFailed);
    if (copied <= 0) {
      const int error = copied < 0 ? errno : EIO;
      readFailed = copied == 0 || !WriteSide(error);
      return error;
    }
    first = false;
    remaining -= static_cast<uint64_t>(copied);
  }
  return 0;
}

bool IsRunningProgram(const std::string& hostPath) {
  struct stat target {};
  if (stat(hostPath.c_str(), &target) != 0 || !S_ISREG(target.st_mode)) return false;
  // The host refuses to open a running program for writing: one call. Only
  // a file this user may not write is looked for among the processes.
  const int fd = open(hostPath.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd >= 0) close(fd);
  if (fd >= 0 || errno == ETXTBSY) return fd < 0;
  std::unique_ptr<DIR, int (*)(DIR*)> proc(opendir("/proc"), closedir);
  if (!proc) return false;
  while (const dirent* entry = readdir(proc.get())) {
    if (entry->d_name[0] < '1' || entry->d_name[0] > '9') continue;
    const std::string exe = std::string("/proc/") + entry->d_name + "/exe";
    struct stat running {};
    if (stat(exe.c_str(), &running) == 0 && running.st_dev == target.st_dev &&
        running.st_ino == target.st_ino)
      return true;
  }
  return false;
}

std::optional<rsrc::VersionInfo> ReadHostVersion(const std::string& hostPath) {
  const auto file = rsrc::ReadResourcesFromFile(hostPath);
  if (!file) return std::nullopt;
  const auto* entry = file->FindFirst(rsrc::ResourceId::Number(16));
  if (!entry) return std::nullopt;
  return rsrc::ParseVersionInfo(entry->data);
}

}  // namespace zt::ver
