// File handles: OpenFile and the _l calls over host file descriptors.
// Handles are small numbers from 5 up (0-4 were DOS's standard devices);
// each one owns a host descriptor.
#include <cerrno>
#include <climits>
#include <cstring>
#include <map>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "kernel/dos_path.h"
#include "kernel/host.h"
#include "kernel/host_open.h"
#include "winapi/kernel.h"

using namespace zt::kernel;

namespace {

// Opens, reads, writes, positions and closes regular host files behind small DOS-style handles.
// The opening calls turn a DOS name into a host path with Locate, open it through OpenRegularFile
// and record the descriptor with AddHandle. The other calls find the descriptor in that one shared
// table until _lclose removes it. OpenFile adds a directory search and leaves the full DOS path in
// the caller's OFSTRUCT, where a later OF_REOPEN picks it up.
constexpr HFILE kFirstHandle = 5;
// With the lowest free number always taken, handles run from 5 to 259.
constexpr size_t kMaxOpenFiles = 255;

std::map<HFILE, int>& Handles() {
  static std::map<HFILE, int> handles;
  return handles;
}

// Takes over the descriptor: it is stored in the table or, when the table is full, closed.
HFILE AddHandle(int fd) {
  auto& handles = Handles();
  if (handles.size() >= kMaxOpenFiles) {
    ::close(fd);
    // Set after the close, which may change errno itself.
    errno = EMFILE;
    return HFILE_ERROR;
  }
  HFILE handle = kFirstHandle;
  // The map is in ascending order, so the first mismatch is the lowest gap: with 5, 6 and 8 in use
  // the new handle is 7.
  for (const auto& [used, unused] : handles) {
    if (used != handle) {
      break;
    }
    ++handle;
  }
  handles[handle] = fd;
  return handle;
}

int Descriptor(HFILE file) {
  const auto it = Handles().find(file);
  return it == Handles().end() ? -1 : it->second;
}

// Looks at the two access bits only; sharing bits in the mode have no effect.
int AccessFlags(UINT mode) {
  switch (mode & 0x3) {
    case OF_WRITE: return O_WRONLY;
    case OF_READWRITE: return O_RDWR;
    default: return O_RDONLY;
  }
}

// A colon counts too, so "C:A.TXT" is not searched for in other directories.
bool HasDirectory(const char* name) {
  return std::strpbrk(name, ":\\/") != nullptr;
}

struct OpenRequest {
  DosPath dos;
  HostLocation host;
  int error = 0;
};

OpenRequest Locate(const std::string& name) {
  OpenRequest request;
  request.error = LocateDosText(name, request.dos, request.host);
  if (request.error == 0 && request.dos.parts.empty()) {
    request.error = DOSERR_ACCESS_DENIED;  // a drive's root is no file
  }
  return request;
}

// A bare file name is looked for in the current directory, the Windows
// directory, the system directory and the program's directory, in order.
OpenRequest LocateForOpen(const char* name) {
  OpenRequest first = Locate(name);
  if (HasDirectory(name) || first.error != 0 || first.host.exists) {
    return first;
  }
  char module[OFS_MAXPATHNAME] = "";
  GetModuleFileName(nullptr, module, sizeof module);
  std::string programDir = module;
  // Without a backslash in the module name the directory becomes empty, and the loop passes over
  // it.
  programDir = programDir.substr(
      0, programDir.rfind('\\') == std::string::npos ? 0 : programDir.rfind('\\'));
  for (const std::string& dir : {WindowsDirectory(), SystemDirectory(), programDir}) {
    if (dir.empty()) {
      continue;
    }
    OpenRequest candidate = Locate(dir + "\\" + name);
    if (candidate.error == 0 && candidate.host.exists) {
      return candidate;
    }
  }
  // Nothing was found, so the caller reports its error for the current directory.
  return first;
}

int OpenHost(const HostLocation& host, int flags, mode_t mode) {
  return OpenRegularFile(host.path, flags, mode);
}

HFILE Fail(LPOFSTRUCT ofs, int error) {
  if (ofs != nullptr) {
    ofs->nErrCode = static_cast<WORD>(error);
  }
  return HFILE_ERROR;
}

}  // namespace

namespace zt::kernel {

int OpenRegularFile(const std::string& path, int flags, mode_t mode) {
  // O_NONBLOCK keeps the open from waiting on a named pipe with no partner; it is cleared again
  // once the file proves regular. O_CLOEXEC keeps the descriptor out of programs started later.
  const int fd = ::open(path.c_str(), flags | O_CLOEXEC | O_NONBLOCK, mode);
  if (fd < 0) {
    return -1;
  }
  struct stat info {};
  // Checks the open descriptor, not the path, so the file tested is the one that was opened.
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    errno = EACCES;
    return -1;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

}  // namespace zt::kernel

HFILE OpenFile(LPCSTR fileName, LPOFSTRUCT ofs, UINT style) {
  if (ofs == nullptr) {
    return HFILE_ERROR;
  }
  ofs->cBytes = sizeof(OFSTRUCT);
  ofs->nErrCode = 0;
  // A reopen takes the path stored by an earlier call; strnlen keeps the read inside the field if
  // no terminator is there.
  std::string name = (style & OF_REOPEN) != 0
                         ? std::string(ofs->szPathName, strnlen(ofs->szPathName, OFS_MAXPATHNAME))
                         : std::string(fileName ? fileName : "");
  if (name.empty()) {
    return Fail(ofs, DOSERR_FILE_NOT_FOUND);
  }
  // Creating, deleting and parsing take the name as given. If they searched, creating a bare name
  // could truncate a file of that name in the Windows directory.
  const bool searches = (style & (OF_CREATE | OF_DELETE | OF_PARSE)) == 0;
  OpenRequest request = searches ? LocateForOpen(name.c_str()) : Locate(name);
  if (request.error != 0) {
    return Fail(ofs, request.error);
  }
  const std::string fullPath = SpelledDosPath(request.dos, request.host);
  // Must precede the copy, since szPathName has to hold the closing zero as well.
  if (fullPath.size() >= OFS_MAXPATHNAME) {
    return Fail(ofs, DOSERR_PATH_NOT_FOUND);
  }
  std::memcpy(ofs->szPathName, fullPath.c_str(), fullPath.size() + 1);
  ofs->fFixedDisk = DriveRemovable(request.dos.drive) ? 0 : 1;
  if ((style & OF_PARSE) != 0) {
    return 0;
  }
  if ((style & OF_DELETE) != 0) {
    const int error = DosDeleteFile(fullPath.c_str());
    return error == 0 ? 1 : Fail(ofs, error);
  }
  int flags = AccessFlags(style);
  if ((style & OF_CREATE) != 0) {
    // Creating with read access is raised to read and write, so the new file can be filled through
    // its handle.
    flags = (flags == O_RDONLY ? O_RDWR : flags) | O_CREAT | O_TRUNC;
  }
  const int fd = OpenHost(request.host, flags, 0666);
  if (fd < 0) {
    return Fail(ofs, DosErrorFromErrno(errno, request.host.parentExists));
  }
  const HFILE handle = AddHandle(fd);
  // AddHandle has already closed the descriptor.
  if (handle == HFILE_ERROR) {
    return Fail(ofs, DOSERR_TOO_MANY_OPEN_FILES);
  }
  if ((style & OF_EXIST) != 0) {
    // The open only proved that the file can be opened; the number returned shows success and is
    // no longer an open handle.
    _lclose(handle);
  }
  return handle;
}

HFILE _lopen(LPCSTR path, int mode) {
  if (path == nullptr) {
    return HFILE_ERROR;
  }
  OpenRequest request = Locate(path);
  if (request.error != 0) {
    return HFILE_ERROR;
  }
  const int fd = OpenHost(request.host, AccessFlags(static_cast<UINT>(mode)), 0);
  return fd < 0 ? HFILE_ERROR : AddHandle(fd);
}

HFILE _lcreat(LPCSTR path, int attribute) {
  if (path == nullptr) {
    return HFILE_ERROR;
  }
  OpenRequest request = Locate(path);
  if (request.error != 0) {
    return HFILE_ERROR;
  }
  // The mode applies only when the file is new, and the umask narrows it. The handle returned can
  // still write to a file created read-only.
  const mode_t mode = (attribute & _A_RDONLY) != 0 ? 0444 : 0666;
  const int fd = OpenHost(request.host, O_RDWR | O_CREAT | O_TRUNC, mode);
  return fd < 0 ? HFILE_ERROR : AddHandle(fd);
}

// Repeats the read until `count` bytes have arrived, as one read may give fewer. A result below
// `count` means the end of the file was reached.
long _hread(HFILE file, LPVOID buffer, long count) {
  const int fd = Descriptor(file);
  if (fd < 0 || count < 0 || (buffer == nullptr && count > 0)) {
    return HFILE_ERROR;
  }
  long total = 0;
  while (total < count) {
    const ssize_t got =
        ::read(fd, static_cast<char*>(buffer) + total, static_cast<size_t>(count - total));
    // A signal interrupted the call before any byte moved, so it is simply repeated.
    if (got < 0 && errno == EINTR) {
      continue;
    }
    if (got < 0) {
      return HFILE_ERROR;
    }
    if (got == 0) {
      break;
    }
    total += got;
  }
  return total;
}

long _hwrite(HFILE file, LPCVOID buffer, long count) {
  const int fd = Descriptor(file);
  if (fd < 0 || count < 0 || (buffer == nullptr && count > 0)) {
    return HFILE_ERROR;
  }
  if (count == 0) {
    // As on DOS, writing nothing cuts the file at the current position.
    const off_t here = ::lseek(fd, 0, SEEK_CUR);
    // At position 100 of a 500-byte file this leaves 100 bytes.
    return here >= 0 && ::ftruncate(fd, here) == 0 ? 0 : HFILE_ERROR;
  }
  long total = 0;
  while (total < count) {
    const ssize_t put =
        ::write(fd, static_cast<const char*>(buffer) + total, static_cast<size_t>(count - total));
    if (put < 0 && errno == EINTR) {
      continue;
    }
    if (put <= 0) {
      // A full disk after some bytes gives the short count; nothing at all
      // written is a failure.
      return total > 0 ? total : HFILE_ERROR;
    }
    total += put;
  }
  return total;
}

UINT _lread(HFILE file, LPVOID buffer, UINT count) {
  const long got = _hread(file, buffer, static_cast<long>(count));
  // Failure comes back as HFILE_ERROR cast to UINT, so callers must compare with that value and
  // not test for a negative one.
  return got < 0 ? static_cast<UINT>(HFILE_ERROR) : static_cast<UINT>(got);
}

UINT _lwrite(HFILE file, LPCVOID buffer, UINT count) {
  const long put = _hwrite(file, buffer, static_cast<long>(count));
  return put < 0 ? static_cast<UINT>(HFILE_ERROR) : static_cast<UINT>(put);
}

LONG _llseek(HFILE file, LONG offset, int origin) {
  const int fd = Descriptor(file);
  // Indexed by `origin`, so the order must follow FILE_BEGIN to FILE_END.
  static const int kWhence[] = {SEEK_SET, SEEK_CUR, SEEK_END};
  if (fd < 0 || origin < FILE_BEGIN || origin > FILE_END) {
    return HFILE_ERROR;
  }
  const off_t position = ::lseek(fd, offset, kWhence[origin]);
  if (position < 0 || position > LONG_MAX) {
    return HFILE_ERROR;
  }
  return static_cast<LONG>(position);
}

HFILE _lclose(HFILE file) {
  const auto it = Handles().find(file);
  if (it == Handles().end()) {
    return HFILE_ERROR;
  }
  const int result = ::close(it->second);
  // The entry goes even when close reports an error, because Linux has released the descriptor by
  // then and may give its number to another file.
  Handles().erase(it);
  return result == 0 ? 0 : HFILE_ERROR;
}

namespace zt {

bool FlushFile(HFILE file) {
  const int fd = Descriptor(file);
  return fd >= 0 && ::fsync(fd) == 0;
}

// The table still owns the descriptor, so the caller must not close it.
int HostDescriptor(HFILE file) {
  return Descriptor(file);
}

}  // namespace zt
