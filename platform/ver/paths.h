// DOS directories and file names as the version library takes them.
#pragma once

#include <optional>
#include <string>

#include "kernel/host.h"

namespace zt::ver {

// A file name alone: no drive, no directory, not empty.
inline bool IsPlainName(const char* name) {
  if (name == nullptr || *name == '\0') return false;
  for (const char* p = name; *p; ++p)
    if (*p == '\\' || *p == '/' || *p == ':') return false;
  return std::string(name) != "." && std::string(name) != "..";
}

// `dir` and `name` joined by one backslash; "A:" stands for the drive's
// root.
inline std::string JoinDos(const std::string& dir, const std::string& name) {
  if (dir.empty()) return name;
  const char last = dir.back();
  return last == '\\' || last == '/' ? dir + name : dir + "\\" + name;
}

inline std::optional<std::string> HostFile(const char* dir, const char* name) {
  if (dir == nullptr || *dir == '\0' || !IsPlainName(name)) return std::nullopt;
  return HostPathFromDos(JoinDos(dir, name));
}

}  // namespace zt::ver
