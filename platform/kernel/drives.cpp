// The drive table: which host directory each DOS drive letter stands for,
// the current drive and the current directory of every drive, and the
// case-insensitive mapping of DOS paths onto host paths.
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <system_error>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include "kernel/dos_path.h"
#include "kernel/host.h"
#include "winapi/kernel.h"

namespace fs = std::filesystem;

namespace zt::kernel {
namespace {

// Translates between DOS paths and host paths through one shared table of drive roots and current
// directories. ParseDosPath turns text into a drive and a list of parts, and LocateDosPath walks
// those parts down from the drive's root on the host. DosPathFromHost goes the other way by
// choosing the longest root that contains the host path. InitKernel fills the table, and Ready
// runs it on first use. InitKernel itself calls these translating functions, so it depends on the
// table being marked initialised first.
struct DriveState {
  bool initialised = false;
  // Index 0 is A:, and an empty string means the letter is unmapped. A root has no trailing slash
  // unless it is "/" itself; the joins and prefix tests below rely on that.
  std::string roots[kDriveCount];
  bool removable[kDriveCount] = {};
  // Path components below the drive's root, so an empty list is the root directory.
  std::vector<std::string> currentDir[kDriveCount];
  // 2 is C:, which stays current unless InitKernel can translate the directory the process started
  // in.
  int currentDrive = 2;
  std::string programHostPath;  // the running program's file on the host
  std::string programDosPath;   // its DOS name, empty when it has none
};

// Gives the table without setting it up. InitKernel has to use this one, because Ready would call
// InitKernel again.
DriveState& State() {
  static DriveState state;
  return state;
}

DriveState& Ready() {
  if (!State().initialised) {
    zt::InitKernel();
  }
  return State();
}

// Folds ASCII letters only. Other bytes are left alone, so accented letters in two names match
// only when their bytes are equal.
char AsciiLower(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// An empty HOME counts as unset; the password database is asked next, and /tmp is the last resort.
std::string HomeDirectory() {
  if (const char* home = std::getenv("HOME"); home && *home) {
    return home;
  }
  if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir) {
    return entry->pw_dir;
  }
  return "/tmp";
}

std::string DefaultDriveC() {
  const char* dataHome = std::getenv("XDG_DATA_HOME");
  // A relative XDG_DATA_HOME is ignored, as it would make drive C: depend on the working
  // directory.
  fs::path base = (dataHome && *dataHome == '/') ? fs::path(dataHome)
                                                 : fs::path(HomeDirectory()) / ".local" / "share";
  return (base / "zentraver" / "C").string();
}

// Both the drive roots and the paths given to DosPathFromHost pass through here, so its prefix
// test compares like with like. weakly_canonical follows links in the part that exists and accepts
// a missing tail, so a root may be named before it is created. If a step fails, the result of the
// step before is used.
std::string NormalisedHostPath(const std::string& host) {
  std::error_code error;
  fs::path path = fs::absolute(host, error);
  if (error) {
    path = fs::path(host);
  }
  fs::path canonical = fs::weakly_canonical(path, error);
  if (!error) {
    path = canonical;
  }
  std::string text = path.lexically_normal().string();
  // lexically_normal keeps a trailing slash, so "/srv/c/" is cut to "/srv/c"; the size test keeps
  // "/" whole.
  while (text.size() > 1 && text.back() == '/') {
    text.pop_back();
  }
  return text;
}

std::string JoinHost(const std::string& dir, const std::string& name) {
  return dir == "/" ? "/" + name : dir + "/" + name;
}

bool IsDirectory(const std::string& host) {
  struct stat info {};
  return ::stat(host.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Uses lstat, so a link whose target is missing still counts as a taken name, while IsDirectory
// and IsRegularFile follow links.
bool Exists(const std::string& host) {
  struct stat info {};
  return ::lstat(host.c_str(), &info) == 0;
}

bool IsRegularFile(const std::string& host) {
  struct stat info {};
  return ::stat(host.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// The host name in `dir` that `name` stands for, or empty when none does.
// An exact match wins; among case-insensitive matches the smallest name
// wins, so the choice does not depend on the order of the listing.
std::string FindEntry(const std::string& dir, const std::string& name) {
  // An exact spelling is settled by one probe, without listing the directory.
  if (Exists(JoinHost(dir, name))) {
    return name;
  }
  std::error_code error;
  std::string best;
  for (fs::directory_iterator it(dir, error), end; !error && it != end; it.increment(error)) {
    std::string entry = it->path().filename().string();
    // The comparison is by bytes, where capitals come first: for "readme", an entry "README" is
    // chosen over "Readme".
    if (SameNameIgnoringCase(entry, name) && (best.empty() || entry < best)) {
      best = std::move(entry);
    }
  }
  return best;
}

bool EndsWithExe(const std::string& name) {
  // The name must be longer than the extension, so that cutting ".EXE" off leaves something to
  // look up.
  return name.size() > 4 &&
         SameNameIgnoringCase(std::string_view(name).substr(name.size() - 4), ".EXE");
}

// Takes an unsigned char because a signed byte from 0x80 up would be negative and be refused as a
// control character. The separators are not listed, since ParseDosPath has already split on them.
bool ValidNameCharacter(unsigned char c, bool allowWildcards) {
  if (c < 0x20) {
    return false;
  }
  switch (c) {
    case '<':
    case '>':
    case '|':
    case '"':
    case ':': return false;
    case '*':
    case '?': return allowWildcards;
    default: return true;
  }
}

void CreateDosDirectory(const std::string& dosPath) {
  DosPath dos;
  HostLocation host;
  // Looking the path up first means an existing "windows" is used as it is, instead of a second
  // "WINDOWS" being made beside it.
  if (LocateDosText(dosPath, dos, host) == 0 && !host.exists) {
    std::error_code error;
    fs::create_directories(host.path, error);
  }
}

// The running program's file as the host names it (links followed).
std::string ProgramHostFile() {
  std::error_code error;
  const fs::path exe = fs::read_symlink("/proc/self/exe", error);
  return error ? std::string() : exe.string();
}

// The DOS name of a program file: a host name without an extension gets
// ".EXE", which LocateDosPath maps back to the bare host name.
std::string ProgramDosName(const std::string& hostFile) {
  std::string dos = zt::DosPathFromHost(hostFile);
  // Only the last component is tested, so a dot in a directory name does not count:
  // "/opt/app.d/tool" still gets ".EXE".
  if (!dos.empty() && fs::path(hostFile).filename().string().find('.') == std::string::npos) {
    dos += ".EXE";
  }
  return dos;
}

// Whether a program can open files by this DOS name (OpenFile keeps full
// paths below OFS_MAXPATHNAME characters) and it names `hostFile` again.
// A host name holding a character DOS cannot spell, or a '\', fails here.
bool LeadsBack(const std::string& dos, const std::string& hostFile) {
  if (dos.empty() || dos.size() >= OFS_MAXPATHNAME) {
    return false;
  }
  // The path must come back identical. A program "tool" with a "tool.exe" beside it fails here,
  // because "tool.EXE" finds the neighbour first.
  const std::optional<std::string> host = zt::HostPathFromDos(dos);
  return host && *host == hostFile;
}

// The last unmapped drive letter from Y: down to D:, or -1.
int FreeDrive(const DriveState& state) {
  for (int drive = kFallbackDrive - 1; drive >= 3; --drive) {
    if (state.roots[drive].empty()) {
      return drive;
    }
  }
  return -1;
}

// Gives the program's own file a DOS path that leads back to it. When the
// drives as mapped give none (a directory name DOS cannot spell, a path
// too long), a free drive is mapped onto the program's directory, so that
// the files beside the program are found and saved there.
void GiveProgramADosPath(DriveState& state) {
  state.programHostPath = ProgramHostFile();
  if (state.programHostPath.empty()) {
    return;
  }
  std::string dos = ProgramDosName(state.programHostPath);
  // -1 stands both for "no drive needed" and "none left"; the second LeadsBack test tells the two
  // apart.
  const int drive = LeadsBack(dos, state.programHostPath) ? -1 : FreeDrive(state);
  if (drive >= 0) {
    // The directory itself becomes the root, so an unspellable parent drops out of the DOS name:
    // with Y: free, "/srv/a:b/tool" becomes "Y:\tool.EXE".
    state.roots[drive] = fs::path(state.programHostPath).parent_path().string();
    dos = ProgramDosName(state.programHostPath);
  }
  if (!LeadsBack(dos, state.programHostPath)) {
    if (drive >= 0) {
      state.roots[drive].clear();  // the file's own name is the trouble
    }
    dos.clear();
  }
  state.programDosPath = dos;
}

}  // namespace

// The reference points into the table, so a later InitKernel changes what it reads.
const std::string& ProgramDosPath() {
  return Ready().programDosPath;
}

// An empty result means the program has a DOS path.
std::string ProgramPathProblem() {
  const DriveState& state = Ready();
  if (!state.programDosPath.empty()) {
    return std::string();
  }
  return "The program file " +
         (state.programHostPath.empty() ? "(unknown)" : state.programHostPath) +
         " has no DOS path: its name holds a character DOS cannot spell (: | \" * \\ < > ? or "
         "a control character) or is too long for one, or no drive letter is left for its "
         "directory, so the files beside it cannot be found. "
         "Rename it, or move it to another directory.";
}

bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) {
    return false;
  }
  for (size_t i = 0; i < a.size(); ++i) {
    if (AsciiLower(a[i]) != AsciiLower(b[i])) {
      return false;
    }
  }
  return true;
}

// Works on the text and the table alone: whether the drive is mapped or the file exists is left to
// LocateDosPath. Returns 0 or a DOSERR_ code, and on an error `out` may be partly filled.
int ParseDosPath(std::string_view text, DosPath& out, bool allowWildcards) {
  DriveState& state = Ready();
  if (text.empty()) {
    return DOSERR_PATH_NOT_FOUND;
  }
  out.drive = state.currentDrive;
  if (text.size() >= 2 && text[1] == ':') {
    const char letter = static_cast<char>(AsciiLower(text[0]));
    if (letter < 'a' || letter > 'z') {
      return DOSERR_INVALID_DRIVE;
    }
    out.drive = letter - 'a';
    text.remove_prefix(2);
  }
  const bool absolute = !text.empty() && (text[0] == '\\' || text[0] == '/');
  // A path without a leading separator starts from the named drive's own current directory. With
  // C: in \GAMES, "C:SAVE\A.DAT" gives GAMES, SAVE, A.DAT.
  out.parts = absolute ? std::vector<std::string>{} : state.currentDir[out.drive];
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find_first_of("\\/", start);
    if (end == std::string_view::npos) {
      end = text.size();
    }
    const std::string_view part = text.substr(start, end - start);
    start = end + 1;
    // Doubled and trailing separators give empty parts, which are dropped.
    if (part.empty() || part == ".") {
      continue;
    }
    if (part == "..") {
      // ".." at the root stays there, so parsing cannot climb above the drive: "\..\A" gives just
      // A.
      if (!out.parts.empty()) {
        out.parts.pop_back();
      }
      continue;
    }
    for (const char c : part) {
      if (!ValidNameCharacter(static_cast<unsigned char>(c), allowWildcards)) {
        return DOSERR_PATH_NOT_FOUND;
      }
    }
    out.parts.emplace_back(part);
  }
  return 0;
}

std::string FormatDosPath(const DosPath& path) {
  std::string text{static_cast<char>('A' + path.drive), ':'};
  // Only the root ends in a separator: "C:\" but "C:\DIR".
  if (path.parts.empty()) {
    return text + "\\";
  }
  for (const std::string& part : path.parts) {
    text += '\\';
    text += part;
  }
  return text;
}

// A missing file is no error here: the path is still built, and `out` tells how much of it exists.
// Once a component is missing, the rest are appended as written without further lookups. The drive
// is used as an index unchecked, so it must be in range.
int LocateDosPath(const DosPath& path, HostLocation& out) {
  const std::string& root = Ready().roots[path.drive];
  if (root.empty()) {
    return DOSERR_INVALID_DRIVE;
  }
  std::string current = root;
  bool existing = IsDirectory(root);
  // Counts the components found in an unbroken run from the root.
  size_t existingCount = 0;
  for (size_t i = 0; i < path.parts.size(); ++i) {
    const std::string& part = path.parts[i];
    std::string entry = existing ? FindEntry(current, part) : std::string();
    const bool last = i + 1 == path.parts.size();
    if (entry.empty() && existing && last && EndsWithExe(part)) {
      // A program file: the host executable "NAME" is the DOS "NAME.EXE".
      std::string bare = FindEntry(current, part.substr(0, part.size() - 4));
      // A directory called NAME must not stand in for the program NAME.EXE.
      if (!bare.empty() && IsRegularFile(JoinHost(current, bare))) {
        entry = bare;
      }
    }
    if (entry.empty()) {
      existing = false;
      entry = part;
    } else if (!last && !IsDirectory(JoinHost(current, entry))) {
      // The name was found but is not a directory, so nothing can exist below it; its host
      // spelling still goes into the path.
      existing = false;
    } else {
      ++existingCount;
    }
    current = JoinHost(current, entry);
  }
  const size_t count = path.parts.size();
  out.path = current;
  // For \A\B\C.TXT with only A and B present, the count is 2 of 3: the file does not exist but its
  // parent does. With only A present, both are false.
  out.exists = IsDirectory(root) && existingCount == count;
  out.parentExists = IsDirectory(root) && existingCount + 1 >= count;
  return 0;
}

int LocateDosText(std::string_view text, DosPath& dos, HostLocation& host, bool allowWildcards) {
  const int error = ParseDosPath(text, dos, allowWildcards);
  return error != 0 ? error : LocateDosPath(dos, host);
}

// Rebuilds the DOS path with the letter case the host uses, as found by LocateDosPath. If the
// number of parts differs, the caller's spelling is kept.
std::string SpelledDosPath(const DosPath& dos, const HostLocation& host) {
  const std::string& root = Ready().roots[dos.drive];
  // Skips the root and the slash after it: 7 characters for "/srv/c", but 1 for "/", which is its
  // own slash.
  const size_t skip = root == "/" ? 1 : root.size() + 1;
  DosPath spelled;
  spelled.drive = dos.drive;
  if (host.path.size() > skip) {
    for (const auto& part : fs::path(host.path.substr(skip))) {
      spelled.parts.push_back(part.string());
    }
  }
  return spelled.parts.size() == dos.parts.size() ? FormatDosPath(spelled) : FormatDosPath(dos);
}

int DosErrorFromErrno(int error, bool parentExists) {
  switch (error) {
    case 0: return 0;
    // DOS tells a missing file from a missing directory, which ENOENT alone does not, so the
    // caller passes what LocateDosPath found out about the parent.
    case ENOENT: return parentExists ? DOSERR_FILE_NOT_FOUND : DOSERR_PATH_NOT_FOUND;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP: return DOSERR_PATH_NOT_FOUND;
    case EMFILE:
    case ENFILE: return DOSERR_TOO_MANY_OPEN_FILES;
    case EBADF: return DOSERR_INVALID_HANDLE;
    case EEXIST: return DOSERR_FILE_EXISTS;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return DOSERR_DISK_FULL;
    case EXDEV: return DOSERR_NOT_SAME_DEVICE;
    case EBUSY:
    case ETXTBSY: return DOSERR_SHARING_VIOLATION;
    default: return DOSERR_ACCESS_DENIED;
  }
}

bool DriveMapped(int drive) {
  // The range test comes first, so any number may be asked about.
  return drive >= 0 && drive < kDriveCount && !Ready().roots[drive].empty();
}

bool DriveRemovable(int drive) {
  // DriveMapped has already run Ready, so State is enough here.
  return DriveMapped(drive) && State().removable[drive];
}

std::string DriveRoot(int drive) {
  return DriveMapped(drive) ? State().roots[drive] : std::string();
}

// Changes the directory of that one drive and leaves the current drive alone. It does not check
// that the directory exists.
void SetCurrentDir(const DosPath& path) {
  Ready().currentDir[path.drive] = path.parts;
}

const std::vector<std::string>& CurrentDirParts(int drive) {
  return Ready().currentDir[drive];
}

int CurrentDrive() {
  return Ready().currentDrive;
}

// The number must be in range, because ParseDosPath indexes the table with it.
void SetCurrentDrive(int drive) {
  Ready().currentDrive = drive;
}

std::string WindowsDirectory() {
  return "C:\\WINDOWS";
}

std::string SystemDirectory() {
  return "C:\\WINDOWS\\SYSTEM";
}

std::string TempDirectory() {
  return "C:\\WINDOWS\\TEMP";
}

}  // namespace zt::kernel

namespace zt {

using namespace zt::kernel;

void InitKernel() {
  DriveState& state = State();
  state = DriveState{};
  // Must come before the calls below: they reach Ready, which would otherwise start InitKernel
  // again without end.
  state.initialised = true;
  for (int drive = 0; drive < kDriveCount; ++drive) {
    const std::string variable = std::string("ZT_DRIVE_") + static_cast<char>('A' + drive);
    if (const char* value = std::getenv(variable.c_str()); value && *value) {
      state.roots[drive] = NormalisedHostPath(value);
      // Only A: and B: count as removable.
      state.removable[drive] = drive < 2;
    }
  }
  // The defaults for C: and the fallback drive come after the environment, so a variable that is
  // set wins.
  if (state.roots[2].empty()) {
    state.roots[2] = NormalisedHostPath(DefaultDriveC());
  }
  if (state.roots[kFallbackDrive].empty()) {
    state.roots[kFallbackDrive] = std::string(1, '/');
  }
  std::error_code error;
  fs::create_directories(state.roots[2], error);
  for (const std::string& dir : {WindowsDirectory(), SystemDirectory(), TempDirectory()}) {
    CreateDosDirectory(dir);
  }
  // Comes before the start directory is translated, so that a drive added for the program's
  // directory can already be chosen for it.
  GiveProgramADosPath(state);
  const std::string here = DosPathFromHost(fs::current_path(error).string());
  DosPath start;
  // If the start directory holds a name DOS cannot spell, parsing fails and the root of C: stays
  // current.
  if (!error && !here.empty() && ParseDosPath(here, start) == 0) {
    state.currentDrive = start.drive;
    state.currentDir[start.drive] = start.parts;
  }
}

std::optional<std::string> HostPathFromDos(const std::string& dosPath) {
  DosPath dos;
  HostLocation host;
  if (LocateDosText(dosPath, dos, host) != 0) {
    return std::nullopt;
  }
  return host.path;
}

std::string DosPathFromHost(const std::string& hostPath) {
  const DriveState& state = Ready();
  const std::string path = NormalisedHostPath(hostPath);
  int bestDrive = -1;
  size_t bestLength = 0;
  for (int drive = 0; drive < kDriveCount; ++drive) {
    const std::string& root = state.roots[drive];
    if (root.empty()) {
      continue;
    }
    // The character after the prefix must be a slash, so the root "/srv/c" does not claim
    // "/srv/cd/x". "/" is tested apart because its slash is already part of the prefix.
    const bool inside = path == root || root == "/" ||
                        (path.size() > root.size() && path.compare(0, root.size(), root) == 0 &&
                         path[root.size()] == '/');
    // The longest root wins: with C: on "/srv/c" and Z: on "/", "/srv/c/A.TXT" is C:\A.TXT, not
    // Z:\srv\c\A.TXT. Between equal roots the lowest letter wins.
    if (inside && (bestDrive < 0 || root.size() > bestLength)) {
      bestDrive = drive;
      bestLength = root.size();
    }
  }
  if (bestDrive < 0) {
    return std::string();
  }
  DosPath dos;
  dos.drive = bestDrive;
  const std::string rest = path.substr(bestLength);
  // relative_path drops the slash that is left at the front when the root is not "/".
  for (const auto& part : fs::path(rest).relative_path()) {
    dos.parts.push_back(part.string());
  }
  return FormatDosPath(dos);
}

std::string CurrentHostDirectory() {
  DosPath dos;
  dos.drive = CurrentDrive();
  dos.parts = CurrentDirParts(dos.drive);
  HostLocation host;
  LocateDosPath(dos, host);
  return host.path;
}

}  // namespace zt
