// VerInstallFile: a file copied through a temporary file in the
// destination directory, which then takes the target's name in one step,
// so an interrupted install never leaves a half-written file under its
// real name.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <thread>

#include "ver/host.h"
#include "ver/paths.h"
#include "winapi/ver.h"

namespace {

using zt::rsrc::VersionInfo;

// Installs a file by copying it to a temporary name beside the target and renaming it into place.
// VerInstallFile resolves the DOS names into a Request; Install then checks source and target,
// compares versions, copies, waits for a running target to end and renames. On a version mismatch
// the temporary file stays and its name is returned instead. Descriptors close themselves on
// leaving scope, so the early returns need no cleanup for them.
class Descriptor {
 public:
  explicit Descriptor(int fd = -1) : fd_(fd) {}
  ~Descriptor() { Close(); }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int Get() const { return fd_; }
  int Close() {
    const int result = fd_ >= 0 ? close(fd_) : 0;
    fd_ = -1;
    return result;
  }

 private:
  int fd_;
};

std::string ParentOf(const std::string& hostPath) {
  const size_t slash = hostPath.find_last_of('/');
  // A file directly under the root gives "/", not an empty path: "/A.EXE" gives "/", while
  // "/c/A.EXE" gives "/c".
  return slash == 0 ? "/" : hostPath.substr(0, slash);
}

// lstat looks at a symbolic link itself, as rename and unlink do, so a dangling link counts as
// existing.
bool Exists(const std::string& path, struct stat& info) {
  return lstat(path.c_str(), &info) == 0;
}

uint64_t FileVersion(const VersionInfo& info) {
  return (static_cast<uint64_t>(info.fixed.fileVersionMS) << 32) | info.fixed.fileVersionLS;
}

// What keeps the source from replacing the copy already there.
DWORD CompareVersions(const VersionInfo& source, const VersionInfo& existing) {
  DWORD bits = 0;
  if (FileVersion(source) < FileVersion(existing)) bits |= VIF_SRCOLD;
  // Only the first translation of each file is compared; if either has none, language and code
  // page raise no objection.
  if (!source.translations.empty() && !existing.translations.empty()) {
    if (source.translations[0].first != existing.translations[0].first) bits |= VIF_DIFFLANG;
    if (source.translations[0].second != existing.translations[0].second) bits |= VIF_DIFFCODEPG;
  }
  if (source.fixed.fileType != existing.fixed.fileType) bits |= VIF_DIFFTYPE;
  // VIF_MISMATCH accompanies any difference found, so 0 means that the install may go on.
  return bits ? bits | VIF_MISMATCH : 0;
}

DWORD CreateError(int error) {
  switch (error) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return VIF_OUTOFSPACE;
    case EROFS: return VIF_WRITEPROT;
    case EACCES:
    case EPERM: return VIF_CANNOTCREATE | VIF_ACCESSVIOLATION;
    default: return VIF_CANNOTCREATE;
  }
}

DWORD RenameError(int error) {
  switch (error) {
    case ENOSPC:
    case EDQUOT: return VIF_OUTOFSPACE;
    case EROFS: return VIF_WRITEPROT;
    case EACCES:
    case EPERM: return VIF_CANNOTRENAME | VIF_ACCESSVIOLATION;
    case EISDIR:
    case ENOTEMPTY:
    case EEXIST: return VIF_CANNOTDELETE;
    case EBUSY: return VIF_SHARINGVIOLATION;
    case ETXTBSY: return VIF_FILEINUSE;
    default: return VIF_CANNOTRENAME;
  }
}

// An 8.3 name that no file in `dir` has yet, created empty with `mode`.
int CreateTemporary(const std::string& dir, mode_t mode, std::string& name) {
  static std::mt19937 random(std::random_device{}());
  for (int attempt = 0; attempt < 64; ++attempt) {
    char text[16];
    // Masking to 24 bits gives exactly six hex digits, so a name such as ZV00A1F3.TMP is 12
    // characters and fits the buffer with its NUL.
    std::snprintf(text, sizeof text, "ZV%06X.TMP", static_cast<unsigned>(random() & 0xFFFFFF));
    // O_EXCL makes the check and the creation one step, so an existing file is never opened. Only
    // a name collision leads to another try; other errors return at once.
    const int fd = open((dir + "/" + text).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd >= 0 || errno != EEXIST) {
      name = text;
      return fd;
    }
  }
  errno = EEXIST;
  return -1;
}

// Copies the open source into a new temporary file of `dir`: 0, or the
// result bits of the failure (the temporary file is then gone).
DWORD CopyToTemporary(int source, const struct stat& sourceInfo, const std::string& dir,
                      std::string& name) {
  // The source's mode bits, so a program stays executable; always
  // writable by its owner, so a file from a read-only disk is not
  // write-protected once installed.
  const mode_t mode = (sourceInfo.st_mode & 07777) | S_IWUSR;
  Descriptor temp(CreateTemporary(dir, mode, name));
  if (temp.Get() < 0) return CreateError(errno);
  const std::string path = dir + "/" + name;
  bool readFailed = false;
  int error = zt::ver::CopyDescriptor(source, temp.Get(), static_cast<uint64_t>(sourceInfo.st_size),
                                      readFailed);
  // The process's umask may have removed bits when the file was created, so the mode is set again
  // explicitly.
  if (error == 0 && fchmod(temp.Get(), mode) != 0) error = errno;
  // The data must reach the disk before the rename, or a crash could leave the real name on
  // incomplete contents.
  if (error == 0 && fsync(temp.Get()) != 0) error = errno;
  // Closed by hand because a write error may surface only here, and the destructor would discard
  // it.
  if (error == 0 && temp.Close() != 0) error = errno;
  if (error == 0) return 0;
  unlink(path.c_str());
  if (readFailed) return VIF_CANNOTREADSRC;
  // The file had already been created, so a later permission error is reported as VIF_CANNOTCREATE
  // alone.
  return CreateError(error) & ~static_cast<DWORD>(VIF_ACCESSVIOLATION);
}

// Waits a little for a running program to end; true while it still runs.
bool StillRunning(const std::string& hostPath) {
  using namespace std::chrono;
  const auto deadline = steady_clock::now() + milliseconds(zt::ver::inUseGraceMs);
  // The first check comes before the deadline test, so a grace time of 0 still checks once. After
  // that it polls about every 50 ms.
  while (zt::ver::IsRunningProgram(hostPath)) {
    if (steady_clock::now() >= deadline) return true;
    std::this_thread::sleep_for(milliseconds(50));
  }
  return false;
}

// Makes the rename itself durable. Failures are ignored, since the new file is already in place.
void SyncDirectory(const std::string& dir) {
  const int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    fsync(fd);
    close(fd);
  }
}

// Hands the temporary name back; false when the buffer cannot hold it.
bool ReturnName(const std::string& name, LPSTR buffer, UINT* length) {
  // The needed length is stored even on failure. A 12-character name needs 13 bytes, so 12 given
  // fails and 13 succeeds.
  const UINT given = *length;
  *length = static_cast<UINT>(name.size() + 1);
  if (buffer == nullptr || given <= name.size()) return false;
  std::memcpy(buffer, name.c_str(), name.size() + 1);
  return true;
}

struct Request {
  std::string source, target, dir, current;  // host paths; current may be empty
  bool force = false, keepOld = false;
};

DWORD Install(const Request& request, LPSTR tmpFile, UINT* tmpFileLen) {
  // O_NONBLOCK keeps the open from hanging on a FIFO before the regular-file test rejects it. The
  // details come from the open descriptor, so they describe the very file that is copied.
  Descriptor source(open(request.source.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  struct stat sourceInfo {};
  if (source.Get() < 0 || fstat(source.Get(), &sourceInfo) != 0 || !S_ISREG(sourceInfo.st_mode))
    return VIF_CANNOTREADSRC;

  struct stat dirInfo {
  }, targetInfo{};
  if (stat(request.dir.c_str(), &dirInfo) != 0 || !S_ISDIR(dirInfo.st_mode))
    return VIF_CANNOTCREATE;
  if ((dirInfo.st_mode & S_IWUSR) == 0) return VIF_WRITEPROT;  // a write-protected directory
  const bool targetExists = Exists(request.target, targetInfo);
  if (targetExists && S_ISDIR(targetInfo.st_mode)) return VIF_CANNOTDELETE;
  if (targetExists && (targetInfo.st_mode & S_IWUSR) == 0) return VIF_WRITEPROT;

  DWORD mismatch = 0;
  if (!request.force) {
    struct stat currentInfo {};
    // The copy in the current directory is the one to compare with if it exists, otherwise the
    // target. Without version information on both sides there is no mismatch.
    const std::string& existing = !request.current.empty() && Exists(request.current, currentInfo)
                                      ? request.current
                                      : request.target;
    if (const auto old = zt::ver::ReadHostVersion(existing)) {
      if (const auto fresh = zt::ver::ReadHostVersion(request.source))
        mismatch = CompareVersions(*fresh, *old);
    }
  }

  std::string name;
  if (const DWORD failed = CopyToTemporary(source.Get(), sourceInfo, request.dir, name))
    return failed;
  const std::string tempPath = request.dir + "/" + name;
  if (mismatch != 0) {
    // The temporary file is kept only if the caller can be told its name; otherwise nobody could
    // find it, so it is removed.
    if (ReturnName(name, tmpFile, tmpFileLen)) return mismatch | VIF_TEMPFILE;
    unlink(tempPath.c_str());
    return mismatch | VIF_BUFFTOOSMALL;
  }
  if (targetExists && StillRunning(request.target)) {
    unlink(tempPath.c_str());
    return VIF_FILEINUSE;
  }
  // Both names are in one directory, so the rename replaces the target in a single step; on
  // failure the old target stays and the temporary file is removed.
  if (rename(tempPath.c_str(), request.target.c_str()) != 0) {
    const DWORD failed = RenameError(errno);
    unlink(tempPath.c_str());
    return failed;
  }
  SyncDirectory(request.dir);

  struct stat currentInfo {
  }, installed{};
  // The old copy goes only after the new file is in place. Comparing device and inode keeps a
  // current directory that is really the destination from causing the installed file to be
  // deleted. A failure here is reported although the install itself succeeded.
  if (!request.keepOld && !request.current.empty() && Exists(request.current, currentInfo) &&
      stat(request.target.c_str(), &installed) == 0 &&
      (currentInfo.st_dev != installed.st_dev || currentInfo.st_ino != installed.st_ino) &&
      unlink(request.current.c_str()) != 0)
    return VIF_CANNOTDELETECUR;
  return 0;
}

}  // namespace

DWORD VerInstallFile(UINT flags, LPCSTR srcFileName, LPCSTR destFileName, LPCSTR srcDir,
                     LPCSTR destDir, LPCSTR curDir, LPSTR tmpFile, UINT* tmpFileLen) {
  if (tmpFileLen == nullptr) return VIF_BUFFTOOSMALL;
  // Install may overwrite the length, so the buffer's real size is saved for the check before the
  // NUL is written below.
  const UINT given = *tmpFileLen;
  const auto source = zt::ver::HostFile(srcDir, srcFileName);
  if (!source) return VIF_CANNOTREADSRC;
  const auto target = zt::ver::HostFile(destDir, destFileName);
  if (!target) return VIF_CANNOTCREATE;
  Request request;
  request.source = *source;
  request.target = *target;
  request.dir = ParentOf(*target);
  if (curDir && *curDir) {
    // The old copy is looked for under the destination name, not the source name. A directory that
    // cannot be resolved just means there is no current copy.
    if (const auto current = zt::ver::HostFile(curDir, destFileName)) request.current = *current;
  }
  request.force = (flags & VIFF_FORCEINSTALL) != 0;
  request.keepOld = (flags & VIFF_DONTDELETEOLD) != 0;
  const DWORD result = Install(request, tmpFile, tmpFileLen);
  // An empty name tells the caller that no temporary file was left behind.
  if ((result & VIF_TEMPFILE) == 0 && tmpFile != nullptr && given > 0) tmpFile[0] = '\0';
  return result;
}
