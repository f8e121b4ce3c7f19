// DosReplaceFileContents: a file's contents replaced in one step, by the
// same locked rewrite that profiles use; DosDeferFlushes.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "kernel/dos_path.h"
#include "kernel/profile_file.h"
#include "winapi/kernel.h"

using namespace zt::kernel;

namespace {

int deferDepth = 0;
std::vector<std::string> unflushed;  // host paths replaced while deferred

void FlushUnflushed() {
  for (const std::string& path : unflushed) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) continue;  // replaced or removed since: nothing of ours to flush
    ::fsync(fd);
    ::close(fd);
  }
  unflushed.clear();
}

}  // namespace

void DosDeferFlushes(BOOL defer) {
  if (defer) {
    ++deferDepth;
    return;
  }
  if (deferDepth == 0 || --deferDepth > 0) return;
  FlushUnflushed();
}

int DosReplaceFileContents(LPCSTR path, LPCVOID data, DWORD size) {
  if (path == nullptr || (data == nullptr && size > 0)) {
    return DOSERR_INVALID_FUNCTION;
  }
  DosPath dos;
  HostLocation host;
  if (const int error = LocateDosText(path, dos, host); error != 0) {
    return error;
  }
  if (dos.parts.empty()) {
    return DOSERR_ACCESS_DENIED;  // a drive's root is no file
  }
  if (!host.parentExists) {
    return DOSERR_PATH_NOT_FOUND;
  }
  const std::string_view bytes(static_cast<const char*>(data), size);
  int error = 0;
  const bool flush = deferDepth == 0;
  const bool locked = WithDirectoryLock(host.path, [&](const std::string& real) {
    error = ReplaceFileContents(real, bytes, flush);
    if (error == 0 && !flush &&
        std::find(unflushed.begin(), unflushed.end(), real) == unflushed.end())
      unflushed.push_back(real);
    return error == 0;
  });
  if (!locked && error == 0) {
    return DOSERR_ACCESS_DENIED;  // the directory could not be locked
  }
  return DosErrorFromErrno(error, true);
}
