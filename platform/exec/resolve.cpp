/*
 * Turns the DOS name of a program into the host path of an executable file, or an error number. A
 * name with a directory is checked in that one place; a bare name is tried in the current,
 * Windows, system and program directories in turn. Names are built in DOS form and only then
 * mapped to host paths, which Check examines.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <optional>

#include "exec/exec_internal.h"
#include "kernel/host.h"
#include "winapi/kernel.h"

namespace zt::exec {
namespace {

bool HasDirectory(const std::string& name) {
  return name.find_first_of("\\/:") != std::string::npos;
}

// A dot before the last separator does not count: ..\PROG has no extension and gets .EXE.
bool HasExtension(const std::string& name) {
  size_t dot = name.rfind('.');
  return dot != std::string::npos && name.find_first_of("\\/", dot) == std::string::npos;
}

// Keeps a colon but drops a backslash: C:PROG.EXE gives C: and C:\APP\PROG.EXE gives C:\APP.
std::string DirectoryOf(const std::string& dosPath) {
  size_t slash = dosPath.find_last_of("\\:");
  if (slash == std::string::npos) return {};
  return dosPath.substr(0, dosPath[slash] == ':' ? slash + 1 : slash);
}

std::string Joined(const std::string& dosDir, const std::string& name) {
  if (dosDir.empty()) return name;
  char last = dosDir.back();
  return last == '\\' || last == ':' ? dosDir + name : dosDir + "\\" + name;
}

std::string Call(UINT (*get)(LPSTR, UINT)) {
  char buffer[260] = {};
  UINT n = get(buffer, sizeof buffer);
  // A return of the buffer size or more means the path did not fit; the empty result makes the
  // caller skip the directory.
  return n > 0 && n < sizeof buffer ? std::string(buffer, n) : std::string();
}

std::string ProgramDirectory() {
  char buffer[260] = {};
  int n = GetModuleFileName(nullptr, buffer, sizeof buffer);
  return n > 0 ? DirectoryOf(std::string(buffer, static_cast<size_t>(n))) : std::string();
}

// What a host path is: a program that can run, a file that cannot, or
// nothing (and then whether its directory exists).
unsigned Check(const std::string& host) {
  struct stat st {};
  if (stat(host.c_str(), &st) == 0) {
    if (!S_ISREG(st.st_mode) || access(host.c_str(), X_OK) != 0) return kInvalidExe;
    return 0;
  }
  size_t slash = host.rfind('/');
  // For a file in the root, slash is 0 and the length 1 keeps "/".
  std::string dir = slash == std::string::npos ? "." : host.substr(0, slash ? slash : 1);
  struct stat ds {};
  return stat(dir.c_str(), &ds) == 0 && S_ISDIR(ds.st_mode) ? kFileNotFound : kPathNotFound;
}

}  // namespace

// hostPath is written only on success, when the result is 0.
unsigned ResolveProgram(const std::string& dosName, std::string& hostPath) {
  if (dosName.empty()) return kFileNotFound;
  std::string name = HasExtension(dosName) ? dosName : dosName + ".EXE";
  if (HasDirectory(name)) {
    std::optional<std::string> host = HostPathFromDos(name);
    if (!host)  // a name DOS cannot have in a directory that exists is not found
      return HostPathFromDos(DirectoryOf(name)) ? kFileNotFound : kPathNotFound;
    unsigned result = Check(*host);
    if (result == 0) hostPath = *host;
    return result;
  }
  std::vector<std::optional<std::string>> candidates;
  candidates.push_back(HostPathFromDos(name));  // the current directory
  for (const std::string& dir :
       {Call(GetWindowsDirectory), Call(GetSystemDirectory), ProgramDirectory()})
    if (!dir.empty()) candidates.push_back(HostPathFromDos(Joined(dir, name)));
  unsigned first = kFileNotFound;
  for (const auto& host : candidates) {
    if (!host) continue;
    unsigned result = Check(*host);
    if (result == 0) {
      hostPath = *host;
      return 0;
    }
    // An unusable file does not stop the search, but is reported over kFileNotFound when nothing
    // later can run.
    if (result == kInvalidExe && first == kFileNotFound) first = kInvalidExe;
  }
  return first;
}

}  // namespace zt::exec
