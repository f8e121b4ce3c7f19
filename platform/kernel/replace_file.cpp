// DosReplaceFileContents: a file's contents replaced in one step, by the
// same locked rewrite that profiles use.
#include <string_view>

#include "kernel/dos_path.h"
#include "kernel/profile_file.h"
#include "winapi/kernel.h"

using namespace zt::kernel;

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
  const bool locked = WithDirectoryLock(host.path, [&](const std::string& real) {
    error = ReplaceFileContents(real, bytes, true);
    return error == 0;
  });
  if (!locked && error == 0) {
    return DOSERR_ACCESS_DENIED;  // the directory could not be locked
  }
  return DosErrorFromErrno(error, true);
}
