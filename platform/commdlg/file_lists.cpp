/*
 * Answers the file dialog's questions about drives and directories through DOS calls and keeps no
 * state between them. Directory searches run through Find, which hands each entry to a callback;
 * the callback filters by attribute and collects names, and SortUnique then orders them. A failed
 * call yields an empty result or false, not an error.
 */
#include "commdlg/file_lists.h"

#include <algorithm>
#include <strings.h>

#include "commdlg/file_paths.h"
#include "winapi.h"

namespace zt::cdlg {

namespace {

constexpr UINT kSkipped = _A_HIDDEN | _A_SYSTEM;

bool LessNoCase(const std::string& a, const std::string& b) {
  return strcasecmp(a.c_str(), b.c_str()) < 0;
}
bool SameNoCase(const std::string& a, const std::string& b) {
  return strcasecmp(a.c_str(), b.c_str()) == 0;
}

void SortUnique(std::vector<std::string>& names) {
  std::sort(names.begin(), names.end(), LessNoCase);
  // unique drops only neighbours, so the sort under the same case rule must come first. A file
  // matched by two patterns arrives here twice.
  names.erase(std::unique(names.begin(), names.end(), SameNoCase), names.end());
}

template <typename Take>
void Find(const std::string& pattern, UINT attributes, Take take) {
  DOSFINDDATA found{};
  if (DosFindFirst(pattern.c_str(), attributes, &found) != 0) return;
  do take(found);
  while (DosFindNext(&found) == 0);
}

}  // namespace

std::vector<DriveEntry> MappedDrives() {
  std::vector<DriveEntry> drives;
  for (int d = 0; d < 26; ++d) {
    UINT type = GetDriveType(d);
    if (type == DRIVE_DOESNOTEXIST || type == DRIVE_CANNOTDETERMINE) continue;
    drives.push_back(DriveEntry{d, std::string(1, static_cast<char>('a' + d)) + ":"});
  }
  return drives;
}

std::string DriveCurrentDir(int drive) {
  char buffer[260] = {0};
  // This call counts drives from 1: C: is 2 here and 3 there.
  if (DosGetCurrentDir(drive + 1, buffer, sizeof buffer) != 0) return "";
  return buffer;
}

bool IsDirectory(const std::string& full) {
  int a = DosGetFileAttributes(full.c_str());
  // -1 has every bit set, so without the first test a failed query would pass as a directory.
  return a != -1 && (a & _A_SUBDIR);
}

bool IsFile(const std::string& full) {
  int a = DosGetFileAttributes(full.c_str());
  return a != -1 && !(a & _A_SUBDIR);
}

std::vector<std::string> Subdirectories(const std::string& dir) {
  std::vector<std::string> names;
  Find(JoinDos(dir, "*.*"), _A_SUBDIR, [&](const DOSFINDDATA& f) {
    std::string name = f.name;
    if ((f.attrib & _A_SUBDIR) && !(f.attrib & kSkipped) && name != "." && name != "..")
      names.push_back(name);
  });
  SortUnique(names);
  return names;
}

std::vector<std::string> MatchingFiles(const std::string& dir,
                                       const std::vector<std::string>& patterns) {
  std::vector<std::string> names;
  for (const std::string& pattern : patterns)
    Find(JoinDos(dir, pattern), 0, [&](const DOSFINDDATA& f) {
      if (!(f.attrib & (_A_SUBDIR | kSkipped))) names.push_back(f.name);
    });
  SortUnique(names);
  return names;
}

}  // namespace zt::cdlg
