// DOS paths inside the kernel: parsing, the drive table and the mapping of
// a DOS path onto a host path.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zt::kernel {

constexpr int kDriveCount = 26;
constexpr int kFallbackDrive = 'Z' - 'A';

// An absolute DOS path: a drive (0 = A:) and the names below its root.
struct DosPath {
  int drive = 2;
  std::vector<std::string> parts;
};

// Where a DOS path lies on the host.
struct HostLocation {
  std::string path;           // host path, existing components in their host spelling
  bool exists = false;        // the whole path exists
  bool parentExists = false;  // every component but the last exists (as a directory)
};

// Parses an absolute or relative DOS path ('\' or '/' separators, "." and
// ".." folded, ".." never above the root). Returns 0 or a DOS error code.
int ParseDosPath(std::string_view text, DosPath& out, bool allowWildcards = false);
std::string FormatDosPath(const DosPath& path);
// Maps a parsed path; 0 or DOSERR_INVALID_DRIVE.
int LocateDosPath(const DosPath& path, HostLocation& out);
// Both steps at once.
int LocateDosText(std::string_view text, DosPath& dos, HostLocation& host,
                  bool allowWildcards = false);

// The full DOS path of a located path, with the existing names spelled as
// on the host.
std::string SpelledDosPath(const DosPath& dos, const HostLocation& host);

// A DOS error code for an errno value; ENOENT gives "file not found" when
// the file's directory exists and "path not found" when it does not.
int DosErrorFromErrno(int error, bool parentExists);

bool DriveMapped(int drive);
bool DriveRemovable(int drive);
std::string DriveRoot(int drive);  // host root directory, empty if unmapped
// Sets the current directory of a drive (the path must exist).
void SetCurrentDir(const DosPath& path);
const std::vector<std::string>& CurrentDirParts(int drive);
int CurrentDrive();
void SetCurrentDrive(int drive);

// The DOS name of the running program's file (what GetModuleFileName
// gives), found when the drives are read: the DOS path of the host file,
// or, when that cannot be spelled in DOS or is too long to open, the path
// on a drive mapped for the program's directory (the last free letter
// from Y: down). Empty when even that gives none.
const std::string& ProgramDosPath();
// Empty when the program's file has a DOS name; else a message for the
// user that names the host file and says why it has none.
std::string ProgramPathProblem();

// DOS names of the standard directories.
std::string WindowsDirectory();  // C:\WINDOWS
std::string SystemDirectory();   // C:\WINDOWS\SYSTEM
std::string TempDirectory();     // C:\WINDOWS\TEMP

// ASCII case-insensitive equality (host names are UTF-8; bytes above 0x7F
// must match exactly).
bool SameNameIgnoringCase(std::string_view a, std::string_view b);

}  // namespace zt::kernel
