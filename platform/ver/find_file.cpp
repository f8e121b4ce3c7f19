// VerFindFile: where a file belongs, and where a copy of it is now.
#include <sys/stat.h>

#include <cstring>
#include <string>

#include "ver/host.h"
#include "ver/paths.h"
#include "winapi/kernel.h"
#include "winapi/ver.h"

namespace {

// Decides which directory a file belongs in and finds where a copy of it is now. The Windows,
// system and application directories are searched in that order, and the first regular file found
// is compared with the destination and checked for being in use. Both directory texts go back
// through caller buffers, with the needed lengths.
std::string WindowsDirectory(LPCSTR given) {
  if (given && *given) return given;
  char buffer[260] = {};
  GetWindowsDirectory(buffer, sizeof buffer);
  return buffer;
}

std::string SystemDirectory() {
  char buffer[260] = {};
  GetSystemDirectory(buffer, sizeof buffer);
  return buffer;
}

// Sets host only on success; a directory or device of that name does not count.
bool HoldsFile(const std::string& dir, LPCSTR name, std::string& host) {
  const auto path = zt::ver::HostFile(dir.c_str(), name);
  struct stat info {};
  if (!path || stat(path->c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
  host = *path;
  return true;
}

// The same directory on the host, however the two DOS texts spell it.
bool SameDirectory(const std::string& a, const std::string& b) {
  const auto hostA = zt::HostPathFromDos(a.empty() ? a : zt::ver::JoinDos(a, "."));
  const auto hostB = zt::HostPathFromDos(b.empty() ? b : zt::ver::JoinDos(b, "."));
  struct stat infoA {
  }, infoB{};
  if (!hostA || !hostB || stat(hostA->c_str(), &infoA) != 0 || stat(hostB->c_str(), &infoB) != 0)
    return false;
  // Device and inode together identify a directory, so different spellings or links still match. A
  // directory that cannot be examined counts as different.
  return infoA.st_dev == infoB.st_dev && infoA.st_ino == infoB.st_ino;
}

// Copies `text` into a buffer of *length bytes; false when it does not fit.
// *length becomes the size needed, with the NUL.
bool Answer(const std::string& text, LPSTR buffer, UINT* length) {
  if (length == nullptr) return false;
  const UINT given = *length;
  *length = static_cast<UINT>(text.size() + 1);
  if (buffer == nullptr || given == 0) return false;
  // "C:\APP" with 4 bytes given copies 3 characters and a NUL, sets the length to 7 and returns
  // false; 7 bytes would have fitted.
  const size_t copied = text.size() < given ? text.size() : given - 1;
  std::memcpy(buffer, text.data(), copied);
  buffer[copied] = '\0';
  return text.size() < given;
}

}  // namespace

UINT VerFindFile(UINT flags, LPCSTR fileName, LPCSTR winDir, LPCSTR appDir, LPSTR curDir,
                 UINT* curDirLen, LPSTR destDir, UINT* destDirLen) {
  const std::string windows = WindowsDirectory(winDir);
  const std::string system = SystemDirectory();
  const std::string app = appDir ? appDir : "";
  const std::string dest = (flags & VFFF_ISSHAREDFILE) ? system : app;

  std::string current, currentHost;
  for (const std::string& dir : {windows, system, app}) {
    if (!dir.empty() && HoldsFile(dir, fileName, currentHost)) {
      current = dir;
      break;
    }
  }

  UINT result = 0;
  if (!current.empty() && !SameDirectory(current, dest)) result |= VFF_CURNEDEST;
  if (!current.empty() && zt::ver::IsRunningProgram(currentHost)) result |= VFF_FILEINUSE;
  // Both answers are written before either result is tested, so the caller learns both needed
  // lengths in one call.
  const bool curFits = Answer(current, curDir, curDirLen);
  const bool destFits = Answer(dest, destDir, destDirLen);
  if (!curFits || !destFits) result |= VFF_BUFFTOOSMALL;
  return result;
}
