// DosFindFirst / DosFindNext: a directory listing matched against a DOS
// wildcard pattern, taken when the search starts and handed out one entry
// at a time.
#include <algorithm>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <map>
#include <system_error>

#include <sys/stat.h>

#include "kernel/charset.h"
#include "kernel/dos_path.h"
#include "winapi/kernel.h"

namespace fs = std::filesystem;
using namespace zt::kernel;

namespace {

// Keeps each search as a sorted list of names under a number that travels in the caller's find
// data. DosFindFirst filters the directory and stores the names. Both it and DosFindNext then draw
// entries from NextMatch, which reads size, time and attributes only when it hands an entry out. A
// search is dropped when its names run out; one abandoned earlier stays in the table until
// DosFindClose gets the same structure.
struct Search {
  std::string dir;
  std::vector<std::string> names;
  // Index of the name to hand out next.
  size_t next = 0;
};

std::map<DWORD, Search>& Searches() {
  static std::map<DWORD, Search> searches;
  return searches;
}

bool Glob(std::string_view pattern, std::string_view name) {
  if (pattern.empty()) {
    return name.empty();
  }
  if (pattern[0] == '*') {
    // Tries every length for the star, from nothing up to the whole rest of the name, hence the
    // <=.
    for (size_t skip = 0; skip <= name.size(); ++skip) {
      if (Glob(pattern.substr(1), name.substr(skip))) {
        return true;
      }
    }
    return false;
  }
  if (name.empty()) {
    return false;
  }
  return (pattern[0] == '?' || WinLower(pattern[0]) == WinLower(name[0])) &&
         Glob(pattern.substr(1), name.substr(1));
}

// DOS rules on top of the plain wildcards: "*.*" is everything, and a
// pattern "NAME.*" or "NAME." also matches a NAME that has no extension.
bool MatchesDosPattern(const std::string& pattern, const std::string& name) {
  // "*.*" is tested apart because Glob would insist on a dot and miss "README".
  if (pattern == "*.*" || Glob(pattern, name)) {
    return true;
  }
  const bool hasExtension = name.find('.') != std::string::npos;
  if (!hasExtension && pattern.size() >= 2 && pattern.compare(pattern.size() - 2, 2, ".*") == 0) {
    return Glob(pattern.substr(0, pattern.size() - 2), name);
  }
  if (!hasExtension && pattern.back() == '.') {
    return Glob(pattern.substr(0, pattern.size() - 1), name);
  }
  return false;
}

WORD PackDosTime(const std::tm& t) {
  // Five bits of hour, six of minute and five of two-second steps: 13:45:30 packs to 0x6DAF.
  return static_cast<WORD>(t.tm_hour << 11 | t.tm_min << 5 | t.tm_sec / 2);
}

WORD PackDosDate(const std::tm& t) {
  // The year field has seven bits counted from 1980, so years outside 1980 to 2107 are moved to
  // the nearer end. 15 March 2000 packs to 0x286F.
  const int year = std::clamp(t.tm_year + 1900 - 1980, 0, 127);
  return static_cast<WORD>(year << 9 | (t.tm_mon + 1) << 5 | t.tm_mday);
}

bool Fill(const Search& search, const std::string& name, LPDOSFINDDATA found) {
  struct stat info {};
  // Fails when the entry has gone since the listing or is a link without a target; NextMatch then
  // moves on.
  if (::stat((search.dir + "/" + name).c_str(), &info) != 0) {
    return false;
  }
  std::tm local{};
  localtime_r(&info.st_mtime, &local);
  found->attrib = static_cast<BYTE>(S_ISDIR(info.st_mode) ? _A_SUBDIR : _A_ARCH);
  if ((info.st_mode & S_IWUSR) == 0) {
    found->attrib |= _A_RDONLY;
  }
  if (name[0] == '.') {
    found->attrib |= _A_HIDDEN;
  }
  found->wr_time = PackDosTime(local);
  found->wr_date = PackDosDate(local);
  // A size that does not fit in 32 bits is given as 0xFFFFFFFF.
  found->size = static_cast<DWORD>(std::min<off_t>(info.st_size, 0xFFFFFFFF));
  lstrcpyn(found->name, name.c_str(), sizeof found->name);
  return true;
}

int NextMatch(DWORD id, LPDOSFINDDATA found) {
  auto it = Searches().find(id);
  if (it == Searches().end()) {
    return DOSERR_NO_MORE_FILES;
  }
  Search& search = it->second;
  while (search.next < search.names.size()) {
    // The index advances before the result is known, so an entry that cannot be read is passed
    // over, not tried again.
    if (Fill(search, search.names[search.next++], found)) {
      return 0;
    }
  }
  Searches().erase(it);
  // No search has the number 0, so further calls with this structure just report the end.
  found->reserved = 0;
  return DOSERR_NO_MORE_FILES;
}

}  // namespace

int DosFindFirst(LPCSTR pattern, UINT attributes, LPDOSFINDDATA found) {
  if (pattern == nullptr || found == nullptr) {
    return DOSERR_PATH_NOT_FOUND;
  }
  // Cleared before the first check that can fail, so that a later DosFindNext or DosFindClose does
  // not act on a leftover number.
  found->reserved = 0;
  DosPath dos;
  if (const int error = ParseDosPath(pattern, dos, true); error != 0) {
    return error;
  }
  if (dos.parts.empty()) {
    return DOSERR_FILE_NOT_FOUND;
  }
  const std::string mask = dos.parts.back();
  dos.parts.pop_back();
  // Parsing let wildcards through everywhere, but only the last component may hold them.
  for (const std::string& part : dos.parts) {
    if (part.find_first_of("*?") != std::string::npos) {
      return DOSERR_PATH_NOT_FOUND;
    }
  }
  HostLocation host;
  if (const int error = LocateDosPath(dos, host); error != 0) {
    return error;
  }
  if (!host.exists) {
    return DOSERR_PATH_NOT_FOUND;
  }
  Search search;
  search.dir = host.path;
  std::error_code error;
  for (fs::directory_iterator it(host.path, error), end; !error && it != end; it.increment(error)) {
    const std::string name = it->path().filename().string();
    const bool isDir = it->is_directory(error);
    // Plain files are listed whatever `attributes` says; directories and names starting with a dot
    // appear only on request.
    if ((!isDir || (attributes & _A_SUBDIR) != 0) &&
        (name[0] != '.' || (attributes & _A_HIDDEN) != 0) && MatchesDosPattern(mask, name)) {
      search.names.push_back(name);
    }
  }
  // Makes the order of results independent of the host's listing order.
  std::sort(search.names.begin(), search.names.end());
  static DWORD lastId = 0;
  DWORD id = ++lastId;
  if (id == 0) {
    id = ++lastId;  // 0 means no search
  }
  Searches()[id] = std::move(search);
  found->reserved = id;
  const int result = NextMatch(id, found);
  // An end of list on the very first call means nothing matched, which has its own error code.
  return result == DOSERR_NO_MORE_FILES ? DOSERR_FILE_NOT_FOUND : result;
}

int DosFindNext(LPDOSFINDDATA found) {
  return found == nullptr ? DOSERR_NO_MORE_FILES : NextMatch(found->reserved, found);
}

void DosFindClose(LPDOSFINDDATA found) {
  if (found != nullptr) {
    // Erasing a number that is not in the table does nothing, so closing twice or after the last
    // entry has no effect.
    Searches().erase(found->reserved);
    found->reserved = 0;
  }
}
