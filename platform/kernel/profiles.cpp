// The private profile calls and WIN.INI. A file read is kept with the
// identity and times of the file it came from, and read again as soon as
// they differ, so a program sees another program's write at once (a write
// by rename gives the file a new identity) without reading an unchanged
// file for every key. Every change rewrites the file whole through a new
// file renamed over the old one, under the directory's lock; changes made
// inside DosDeferProfileWrites are applied together, at its end, to the
// file as it is then: one rewrite for many keys.
#include <sys/stat.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <map>
#include <mutex>

#include "kernel/dos_path.h"
#include "kernel/host.h"
#include "kernel/intl_locale.h"
#include "kernel/profile_file.h"
#include "winapi/kernel.h"

using namespace zt::kernel;

namespace {

constexpr const char* kWinIni = "WIN.INI";

// The host path of a profile; a bare name lives in the Windows directory.
std::optional<std::string> ProfileHostPath(LPCSTR fileName) {
  if (fileName == nullptr || *fileName == '\0') {
    return std::nullopt;
  }
  std::string dos = fileName;
  if (std::strpbrk(fileName, ":\\/") == nullptr) {
    dos = WindowsDirectory() + "\\" + dos;
  }
  return zt::HostPathFromDos(dos);
}

int CopyString(const std::string& text, LPSTR buffer, int size) {
  const size_t length = std::min(text.size(), static_cast<size_t>(size - 1));
  std::memcpy(buffer, text.data(), length);
  buffer[length] = '\0';
  return static_cast<int>(length);
}

// Names each ended by a NUL, and a NUL after the last. When they do not
// fit, the last one is cut and still followed by two NULs, and the result
// is size - 2. A name that finds no byte left at all is dropped: the name
// before it then ends in the two NULs.
int CopyList(const std::vector<std::string>& names, LPSTR buffer, int size) {
  if (size < 2) {
    buffer[0] = '\0';
    return 0;
  }
  size_t used = 0;
  const size_t room = static_cast<size_t>(size) - 1;  // one byte kept for the final NUL
  for (const std::string& name : names) {
    if (used + name.size() + 1 > room) {
      const size_t part = used < room ? room - 1 - used : 0;
      std::memcpy(buffer + used, name.data(), part);
      buffer[room - 1] = '\0';
      buffer[room] = '\0';
      return size - 2;
    }
    std::memcpy(buffer + used, name.c_str(), name.size() + 1);
    used += name.size() + 1;
  }
  buffer[used] = '\0';
  return static_cast<int>(used);
}

// Leading blanks, an optional minus sign and the digits that follow;
// anything else ends the number. The value wraps to 32 bits, so a negative
// number comes back as the UINT whose int is that number.
UINT ParseProfileInt(const std::string& text) {
  size_t i = text.find_first_not_of(" \t");
  if (i == std::string::npos) {
    return 0;
  }
  const bool negative = text[i] == '-';
  if (negative || text[i] == '+') {
    ++i;
  }
  uint32_t value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = value * 10u + static_cast<uint32_t>(text[i] - '0');
  }
  return negative ? 0u - value : value;
}

// A value in matching single or double quotes is returned without them.
std::string Unquoted(const std::string& value) {
  if (value.size() >= 2 && (value[0] == '"' || value[0] == '\'') && value.back() == value[0]) {
    return value.substr(1, value.size() - 2);
  }
  return value;
}

// The default without its trailing blanks.
std::string TrimmedDefault(LPCSTR text) {
  std::string value = text ? text : "";
  value.erase(value.find_last_not_of(" \t") + 1);
  return value;
}

bool Contains(LPCSTR text, const char* characters) {
  return text != nullptr && std::strpbrk(text, characters) != nullptr;
}

// A key is written trimmed, so one that is blank, or whose first character
// after the blanks opens a comment or a section header, could never be
// read back as a key.
bool KeyChangesTheFile(LPCSTR key) {
  if (key == nullptr) {
    return false;
  }
  const char first = key[std::strspn(key, " \t")];
  return first == '\0' || first == ';' || first == '[' || Contains(key, "=\r\n");
}

// What identifies a file's contents: the file itself and its times.
struct Signature {
  bool exists = false;
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  long long modified = 0, changed = 0;  // ns
  bool operator==(const Signature&) const = default;
};

std::optional<Signature> SignatureOf(const std::string& path) {
  struct stat s {};
  if (::stat(path.c_str(), &s) != 0) {
    if (errno == ENOENT) return Signature{};
    return std::nullopt;  // not known: read the file every time
  }
  auto ns = [](const struct timespec& t) {
    return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
  };
  return Signature{true, s.st_dev, s.st_ino, s.st_size, ns(s.st_mtim), ns(s.st_ctim)};
}

// One change asked for: a key set (value), a key deleted (no value) or a
// section deleted (no key).
struct Change {
  std::string section;
  std::optional<std::string> key, value;
};

bool Apply(ProfileFile& file, const Change& change) {
  if (!change.key) return file.DeleteSection(change.section);
  if (!change.value) return file.DeleteKey(change.section, *change.key);
  return file.Set(change.section, *change.key, *change.value);
}

struct Kept {
  Signature signature;
  ProfileFile file;
};

struct Deferred {
  ProfileFile view;  // the file as read, with the changes applied: what reads see
  std::vector<Change> changes;
};

std::mutex profilesMutex;
std::map<std::string, Kept> kept;          // host path: the file as last read
std::map<std::string, Deferred> deferred;  // host path: changes not yet written
int deferDepth = 0;
constexpr size_t kKeptFiles = 16;

// The file's lines as they are now (with the caller's deferred changes).
ProfileFile Read(const std::string& host) {
  std::lock_guard lock(profilesMutex);
  if (auto d = deferred.find(host); d != deferred.end()) return d->second.view;
  const auto signature = SignatureOf(host);
  auto it = kept.find(host);
  if (signature && it != kept.end() && it->second.signature == *signature) return it->second.file;
  ProfileFile file = ProfileFile::Load(host);
  // Kept only if the file did not change while it was read.
  if (signature && SignatureOf(host) == signature) {
    if (kept.size() >= kKeptFiles && it == kept.end()) kept.clear();
    kept[host] = Kept{*signature, file};
  }
  return file;
}

// Applies the changes to the file as it is on the disk now, under the
// directory's lock, and writes it once if anything changed.
bool WriteChanges(const std::string& host, const std::vector<Change>& changes) {
  const bool written = WithDirectoryLock(host, [&](const std::string& path) {
    ProfileFile file = ProfileFile::Load(path);
    bool changed = false;
    for (const Change& change : changes) changed = Apply(file, change) || changed;
    return !changed || ReplaceFileAtomically(path, file.Text());
  });
  std::lock_guard lock(profilesMutex);
  kept.erase(host);
  return written;
}

}  // namespace

void DosDeferProfileWrites(BOOL defer) {
  std::map<std::string, Deferred> due;
  {
    std::lock_guard lock(profilesMutex);
    if (defer) {
      ++deferDepth;
      return;
    }
    if (deferDepth == 0 || --deferDepth > 0) return;
    due.swap(deferred);
  }
  for (const auto& [host, d] : due) WriteChanges(host, d.changes);
}

int GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, int size,
                            LPCSTR fileName) {
  if (buffer == nullptr || size <= 0) {
    return 0;
  }
  const auto host = ProfileHostPath(fileName);
  const ProfileFile file = host ? Read(*host) : ProfileFile();
  if (section == nullptr) {
    return CopyList(file.Sections(), buffer, size);
  }
  if (key == nullptr) {
    return CopyList(file.Keys(section), buffer, size);
  }
  const auto value = file.Value(section, key);
  return CopyString(value ? Unquoted(*value) : TrimmedDefault(defaultValue), buffer, size);
}

UINT GetPrivateProfileInt(LPCSTR section, LPCSTR key, int defaultValue, LPCSTR fileName) {
  const auto host = ProfileHostPath(fileName);
  if (!host || section == nullptr || key == nullptr) {
    return static_cast<UINT>(defaultValue);
  }
  const auto value = Read(*host).Value(section, key);
  return value ? ParseProfileInt(*value) : static_cast<UINT>(defaultValue);
}

BOOL WritePrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR fileName) {
  if (section == nullptr) {
    return key == nullptr && value == nullptr;  // a request to flush: nothing is cached
  }
  // A line break, or a bracket or equals sign in the wrong place, would
  // make the file say something else than was written.
  if (Contains(section, "]\r\n") || KeyChangesTheFile(key) || Contains(value, "\r\n")) {
    return FALSE;
  }
  const auto host = ProfileHostPath(fileName);
  if (!host) {
    return FALSE;
  }
  Change change{section, std::nullopt, std::nullopt};
  if (key != nullptr) change.key = key;
  if (key != nullptr && value != nullptr) change.value = value;
  {
    std::unique_lock lock(profilesMutex);
    if (deferDepth > 0) {
      auto it = deferred.find(*host);
      if (it == deferred.end()) {
        lock.unlock();
        ProfileFile now = Read(*host);
        lock.lock();
        it = deferred.emplace(*host, Deferred{std::move(now), {}}).first;
      }
      Apply(it->second.view, change);
      it->second.changes.push_back(std::move(change));
      return TRUE;
    }
  }
  return WriteChanges(*host, {change}) ? TRUE : FALSE;
}

namespace {

// The first use of WIN.INI's [intl] writes the section from the host's
// locale when the file has none.
void SeedIntlOnFirstUse(LPCSTR section) {
  if (section == nullptr || lstrcmpi(section, "intl") != 0) {
    return;
  }
  if (const auto host = ProfileHostPath(kWinIni)) {
    SeedIntlSection(*host);
  }
}

}  // namespace

UINT GetProfileInt(LPCSTR section, LPCSTR key, int defaultValue) {
  SeedIntlOnFirstUse(section);
  return GetPrivateProfileInt(section, key, defaultValue, kWinIni);
}

int GetProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, int size) {
  SeedIntlOnFirstUse(section);
  return GetPrivateProfileString(section, key, defaultValue, buffer, size, kWinIni);
}

BOOL WriteProfileString(LPCSTR section, LPCSTR key, LPCSTR value) {
  SeedIntlOnFirstUse(section);
  return WritePrivateProfileString(section, key, value, kWinIni);
}

int GetHostIntlFormat(LPCSTR key, LPSTR buffer, int size) {
  if (key == nullptr || buffer == nullptr || size <= 0) {
    return 0;
  }
  for (const auto& [name, value] : HostOrUsIntlKeys()) {
    if (lstrcmpi(name.c_str(), key) == 0) {
      return CopyString(value, buffer, size);
    }
  }
  buffer[0] = '\0';
  return 0;
}
