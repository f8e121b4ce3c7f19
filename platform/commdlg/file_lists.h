// The file dialog's lists over the DOS view of the drives: the mapped
// drives, the directory path with the subdirectories below it, and the
// files of a directory that match the patterns.
#pragma once

#include <string>
#include <vector>

namespace zt::cdlg {

struct DriveEntry {
  int drive;          // 0 = A:
  std::string label;  // "c:"
};
std::vector<DriveEntry> MappedDrives();

// The current directory of a drive (0 = A:) as a full path, or empty.
std::string DriveCurrentDir(int drive);
bool IsDirectory(const std::string& full);
bool IsFile(const std::string& full);

// Subdirectory and file names of `dir`, without "." and "..", hidden and
// system entries left out; files matching any of `patterns`. Sorted
// without regard to case, each name once.
std::vector<std::string> Subdirectories(const std::string& dir);
std::vector<std::string> MatchingFiles(const std::string& dir,
                                       const std::vector<std::string>& patterns);

}  // namespace zt::cdlg
