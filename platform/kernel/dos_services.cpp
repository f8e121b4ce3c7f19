// The DOS file and directory services, the standard directories, the
// program's own file name, drive types and temporary file names.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "kernel/dos_path.h"
#include "kernel/host.h"
#include "winapi/kernel.h"

namespace fs = std::filesystem;
using namespace zt::kernel;

namespace {

// Copies text into a caller's buffer of `size` bytes; returns the length
// stored, or the size needed (with the NUL) when it does not fit.
UINT CopyOut(const std::string& text, LPSTR buffer, UINT size) {
  // The test is <= because the NUL needs a byte too: "C:\WINDOWS" has 10 characters, so a size of
  // 10 stores an empty string and returns 11, while a size of 11 fits and returns 10.
  if (buffer == nullptr || size <= text.size()) {
    if (buffer != nullptr && size > 0) {
      buffer[0] = '\0';
    }
    return static_cast<UINT>(text.size() + 1);
  }
  std::memcpy(buffer, text.c_str(), text.size() + 1);
  return static_cast<UINT>(text.size());
}

bool IsDirectory(const std::string& host) {
  struct stat info {};
  return ::stat(host.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// A directory above a current one counts as well: with C:\A\B current, both C:\A and C:\A\B match,
// but C:\A\B\C does not. The length test must come before std::equal, which would otherwise read
// past the end of the shorter list.
bool IsCurrentDirOfSomeDrive(const DosPath& path) {
  for (int drive = 0; drive < kDriveCount; ++drive) {
    const auto& current = CurrentDirParts(drive);
    if (drive == path.drive && current.size() >= path.parts.size() &&
        std::equal(path.parts.begin(), path.parts.end(), current.begin(),
                   [](const std::string& a, const std::string& b) {
                     return SameNameIgnoringCase(a, b);
                   })) {
      return true;
    }
  }
  return false;
}

// Locates the path argument of a service that answers `nullPathError` for
// a null path; 0 or the error code.
int LocateArgument(LPCSTR path, int nullPathError, DosPath& dos, HostLocation& host) {
  return path == nullptr ? nullPathError : LocateDosText(path, dos, host);
}

// 0 when a host call succeeded (returned 0), otherwise the DOS error of errno.
int DosResult(int hostResult) {
  // errno has to be read before another call can change it. The parent is passed as existing
  // because the callers have checked the path by then, so ENOENT becomes "file not found".
  return hostResult == 0 ? 0 : DosErrorFromErrno(errno, true);
}

}  // namespace

UINT GetWindowsDirectory(LPSTR buffer, UINT size) {
  zt::HostPathFromDos(WindowsDirectory());  // makes sure the kernel is set up
  return CopyOut(WindowsDirectory(), buffer, size);
}

UINT GetSystemDirectory(LPSTR buffer, UINT size) {
  zt::HostPathFromDos(SystemDirectory());
  return CopyOut(SystemDirectory(), buffer, size);
}

int GetModuleFileName(HINSTANCE, LPSTR buffer, int size) {
  const std::string& dos = ProgramDosPath();
  if (dos.empty() || buffer == nullptr || size <= 0) {
    return 0;
  }
  const size_t length = std::min(dos.size(), static_cast<size_t>(size - 1));
  std::memcpy(buffer, dos.data(), length);
  buffer[length] = '\0';
  return static_cast<int>(length);
}

UINT GetDriveType(int drive) {
  if (!DriveMapped(drive)) {
    return DRIVE_DOESNOTEXIST;
  }
  return DriveRemovable(drive) ? DRIVE_REMOVABLE : DRIVE_FIXED;
}

// When the low 16 bits of unique are not zero, the name is only built, with no look at the disk.
// When they are zero, a free number is searched for, starting from the process id, and an empty
// file is created to hold the name. Returns the number used, or 0 on failure.
int GetTempFileName(BYTE drive, LPCSTR prefix, UINT unique, LPSTR tempFileName) {
  if (tempFileName == nullptr) {
    return 0;
  }
  std::string dir = TempDirectory();
  if ((drive & TF_FORCEDRIVE) != 0) {
    // The mask 0x5F drops bit 0x20, which makes a small letter a capital, and bit 0x80: 'c' is
    // 0x63, which gives 0x43, 'C', and so drive 2. With no letter given, the current drive is
    // taken.
    const int letter = (drive & 0x7F) == 0 ? CurrentDrive() : ((drive & 0x5F) - 'A');
    dir = std::string{static_cast<char>('A' + letter), ':'};
  }
  std::string stem = "~";
  // The tilde, at most three prefix characters and four hex digits keep the name within the eight
  // characters of a DOS name.
  stem += std::string_view(prefix ? prefix : "").substr(0, 3);
  UINT number = unique & 0xFFFF;
  const bool create = number == 0;
  if (create) {
    number = static_cast<UINT>(getpid() & 0xFFFF);
  }
  for (int attempt = 0; attempt < 0x10000; ++attempt) {
    if (number == 0) {
      // Zero is skipped when the counter wraps past 0xFFFF, since returning it would mean failure.
      number = 1;
    }
    char name[32];
    std::snprintf(name, sizeof name, "%s%04X.TMP", stem.c_str(), number);
    const std::string dos = dir + "\\" + name;
    if (!create) {
      lstrcpyn(tempFileName, dos.c_str(), OFS_MAXPATHNAME);
      return static_cast<int>(number);
    }
    DosPath path;
    HostLocation host;
    if (LocateDosText(dos, path, host) != 0 || !host.parentExists) {
      return 0;
    }
    // O_EXCL makes the test for a free name and its creation one step, so two programs cannot both
    // take the same name. A name already there moves the search to the next number; other errors
    // end it.
    const int fd = ::open(host.path.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0666);
    if (fd >= 0) {
      ::close(fd);
      lstrcpyn(tempFileName, FormatDosPath(path).c_str(), OFS_MAXPATHNAME);
      return static_cast<int>(number);
    }
    if (errno != EEXIST) {
      return 0;
    }
    number = (number + 1) & 0xFFFF;
  }
  return 0;
}

int DosChangeDir(LPCSTR path) {
  DosPath dos;
  HostLocation host;
  if (const int error = LocateArgument(path, DOSERR_PATH_NOT_FOUND, dos, host); error != 0) {
    return error;
  }
  if (!host.exists || !IsDirectory(host.path)) {
    return DOSERR_PATH_NOT_FOUND;
  }
  // Keep the names as the host spells them, as DOS reports them.
  DosPath stored;
  if (ParseDosPath(SpelledDosPath(dos, host), stored) == 0) {
    dos = stored;
  }
  SetCurrentDir(dos);
  return 0;
}

int DosSetCurrentDrive(int drive) {
  if (!DriveMapped(drive)) {
    return DOSERR_INVALID_DRIVE;
  }
  SetCurrentDrive(drive);
  return 0;
}

int DosGetCurrentDrive(void) {
  return CurrentDrive();
}

int DosGetCurrentDir(int drive, LPSTR buffer, UINT size) {
  // Here 0 means the current drive and 1 is A:, so 3 becomes index 2, which is C:.
  // DosSetCurrentDrive and GetDriveType count from 0 for A: instead.
  const int which = drive == 0 ? CurrentDrive() : drive - 1;
  if (!DriveMapped(which)) {
    return DOSERR_INVALID_DRIVE;
  }
  DosPath dos;
  dos.drive = which;
  dos.parts = CurrentDirParts(which);
  const std::string text = FormatDosPath(dos);
  // Tested before CopyOut, which would empty a buffer that is too small; this way a failure leaves
  // it as it was.
  if (buffer == nullptr || size <= text.size()) {
    return DOSERR_INVALID_FUNCTION;
  }
  CopyOut(text, buffer, size);
  return 0;
}

int DosMakeDir(LPCSTR path) {
  DosPath dos;
  HostLocation host;
  if (const int error = LocateArgument(path, DOSERR_PATH_NOT_FOUND, dos, host); error != 0) {
    return error;
  }
  if (dos.parts.empty() || host.exists) {
    return DOSERR_ACCESS_DENIED;  // what DOS answers for an existing name
  }
  if (!host.parentExists) {
    return DOSERR_PATH_NOT_FOUND;
  }
  return DosResult(::mkdir(host.path.c_str(), 0777));
}

int DosRemoveDir(LPCSTR path) {
  DosPath dos;
  HostLocation host;
  if (const int error = LocateArgument(path, DOSERR_PATH_NOT_FOUND, dos, host); error != 0) {
    return error;
  }
  if (!host.exists || !IsDirectory(host.path)) {
    return DOSERR_PATH_NOT_FOUND;
  }
  // Removing a directory on the way to a drive's current one would leave that drive with a current
  // directory that no longer exists.
  if (dos.parts.empty() || IsCurrentDirOfSomeDrive(dos)) {
    return DOSERR_CURRENT_DIRECTORY;
  }
  return DosResult(::rmdir(host.path.c_str()));
}

int DosDeleteFile(LPCSTR path) {
  DosPath dos;
  HostLocation host;
  if (const int error = LocateArgument(path, DOSERR_FILE_NOT_FOUND, dos, host); error != 0) {
    return error;
  }
  if (!host.exists) {
    return host.parentExists ? DOSERR_FILE_NOT_FOUND : DOSERR_PATH_NOT_FOUND;
  }
  // The host's unlink goes by the rights on the directory, not those on the file, so the read-only
  // rule has to be kept here. A failed lookup gives -1, which has both bits set and is refused
  // too.
  const int attributes = DosGetFileAttributes(path);
  if ((attributes & (_A_SUBDIR | _A_RDONLY)) != 0) {
    return DOSERR_ACCESS_DENIED;
  }
  return DosResult(::unlink(host.path.c_str()));
}

int DosRenameFile(LPCSTR oldPath, LPCSTR newPath) {
  DosPath fromDos, toDos;
  HostLocation from, to;
  if (oldPath == nullptr || newPath == nullptr) {
    return DOSERR_FILE_NOT_FOUND;
  }
  if (const int error = LocateDosText(oldPath, fromDos, from); error != 0) {
    return error;
  }
  if (const int error = LocateDosText(newPath, toDos, to); error != 0) {
    return error;
  }
  if (fromDos.parts.empty() || toDos.parts.empty()) {
    return DOSERR_ACCESS_DENIED;
  }
  if (!from.exists) {
    return from.parentExists ? DOSERR_FILE_NOT_FOUND : DOSERR_PATH_NOT_FOUND;
  }
  if (fromDos.drive != toDos.drive) {
    return DOSERR_NOT_SAME_DEVICE;
  }
  if (!to.parentExists) {
    return DOSERR_PATH_NOT_FOUND;
  }
  // DOS never replaces a file by renaming; a change of case only is allowed.
  if (to.exists && to.path != from.path) {
    return DOSERR_ACCESS_DENIED;
  }
  // An existing name in to.path has the host's spelling, so the last part comes from the request:
  // for readme.txt renamed to README.TXT both host paths are equal, and only this part carries the
  // new case. The host's rename replaces an existing target, which is why the test above must come
  // first.
  const std::string target = fs::path(to.path).parent_path().string() + "/" + toDos.parts.back();
  return DosResult(::rename(from.path.c_str(), target.c_str()));
}

// The attributes are worked out from the host file on each call: a missing owner write bit gives
// read-only and a leading dot gives hidden. A writable plain file whose name starts with a dot
// thus gives _A_ARCH | _A_HIDDEN. Failure is -1, so compare with that before testing single bits.
int DosGetFileAttributes(LPCSTR path) {
  DosPath dos;
  HostLocation host;
  if (path == nullptr || LocateDosText(path, dos, host) != 0 || !host.exists) {
    return -1;
  }
  struct stat info {};
  if (::stat(host.path.c_str(), &info) != 0) {
    return -1;
  }
  int attributes = S_ISDIR(info.st_mode) ? _A_SUBDIR : _A_ARCH;
  if ((info.st_mode & S_IWUSR) == 0) {
    attributes |= _A_RDONLY;
  }
  if (!dos.parts.empty() && dos.parts.back()[0] == '.') {
    attributes |= _A_HIDDEN;
  }
  return attributes;
}
