/*
 * Remembers, in memory and in a file, which font face answered each request, so that later runs
 * can reuse the answers. The first use loads the file into one shared Loaded record; its first
 * line carries a digest of the font environment, and if that differs from the present one the
 * entries are ignored. CachedFaceFor checks the font file's size and time before it returns a
 * match, and KeepFace adds a match and rewrites the whole file. ForgetFaceCache empties the
 * record, so the next use loads again.
 */
#include "gdi/face_cache.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace zt::gdi {
namespace {

// Forms the start of the first line, before the digest. Changing the line format means changing
// this text too, so that files in the former format are ignored.
constexpr std::string_view kMagic = "faces 1 ";
// Has to equal the number of fields FormatFaceCache writes per line, or ParseLine refuses them.
constexpr size_t kFields = 10;
constexpr size_t kMaxFaces = 256;
constexpr size_t kMaxFileBytes = 1 << 20;

std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

std::string Home() {
  return Env("HOME");
}

// The XDG variable wins, then the fallback under HOME. With neither set the result is empty, which
// callers treat as no directory.
std::string UnderHome(const char* xdgVariable, const char* fallback) {
  std::string dir = Env(xdgVariable);
  if (!dir.empty()) return dir;
  return Home().empty() ? "" : Home() + "/" + fallback;
}

long long Nanoseconds(const struct timespec& t) {
  return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

// One path's identity and times, or a mark that it is missing.
void AddStat(std::string& state, const std::string& path) {
  struct stat s {};
  state += path;
  // A missing path leaves a mark as well, so creating it later changes the digest.
  if (path.empty() || ::stat(path.c_str(), &s) != 0) {
    state += "=-\n";
    return;
  }
  // The change time also shows edits that put the modification time back, and the inode shows a
  // file replaced by another.
  state += '=' + std::to_string(s.st_ino) + ':' + std::to_string(s.st_size) + ':' +
           std::to_string(Nanoseconds(s.st_mtim)) + ':' + std::to_string(Nanoseconds(s.st_ctim)) +
           '\n';
}

// A font directory and the directories in it, `depth` levels down: adding
// a font changes the time of the directory that holds it.
void AddTree(std::string& state, const std::string& dir, int depth) {
  AddStat(state, dir);
  // The depth limit also ends the walk where directory links form a loop, since stat follows
  // links.
  if (depth == 0 || dir.empty()) return;
  DIR* d = ::opendir(dir.c_str());
  if (!d) return;
  std::vector<std::string> children;
  while (const dirent* e = ::readdir(d)) {
    const std::string name = e->d_name;
    if (name == "." || name == "..") continue;
    const std::string path = dir + "/" + name;
    struct stat s {};
    if (::stat(path.c_str(), &s) == 0 && S_ISDIR(s.st_mode)) children.push_back(path);
  }
  ::closedir(d);
  // readdir promises no order, and the digest must come out the same for the same tree.
  std::sort(children.begin(), children.end());
  for (const std::string& child : children) AddTree(state, child, depth - 1);
}

std::string Digest(const std::string& text) {
  uint64_t h = 1469598103934665603ULL;  // FNV-1a
  for (unsigned char c : text) {
    h ^= c;
    h *= 1099511628211ULL;
  }
  // Sixteen hex digits and the terminator.
  char out[17];
  std::snprintf(out, sizeof out, "%016llx", static_cast<unsigned long long>(h));
  return out;
}

// Tab and newline separate fields and lines in the file, so a text holding one can't be stored.
bool Plain(const std::string& field) {
  return field.find_first_of("\t\n\r") == std::string::npos;
}

// Empty parts are kept, so "a\t\tb" gives three and field positions stay fixed. The parts are
// views into the line and last only as long as its text.
std::vector<std::string_view> Split(std::string_view line, char separator) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  for (;;) {
    const size_t end = line.find(separator, start);
    parts.push_back(line.substr(start, end == std::string_view::npos ? end : end - start));
    if (end == std::string_view::npos) return parts;
    start = end + 1;
  }
}

bool Number(std::string_view text, long long& value) {
  if (text.empty() || text.size() > 20) return false;
  // strtoll needs a terminated string, which a view into the middle of the text is not.
  const std::string copy(text);
  char* end = nullptr;
  value = std::strtoll(copy.c_str(), &end, 10);
  return end && *end == '\0';
}

bool Flag(std::string_view text, bool& value) {
  if (text != "0" && text != "1") return false;
  value = text == "1";
  return true;
}

bool ParseLine(std::string_view line, FaceTable& faces) {
  const auto f = Split(line, '\t');
  // The request and the file path are required, while family and style may be empty.
  if (f.size() != kFields || f[0].empty() || f[1].empty()) return false;
  // Only what a write would give back: no carriage return in a text.
  for (size_t i : {0, 1, 3, 4})
    if (f[i].find('\r') != std::string_view::npos) return false;
  CachedFace face;
  long long index = 0, weight = 0;
  if (!Number(f[2], index) || !Number(f[5], weight) || !Flag(f[6], face.match.italic) ||
      !Flag(f[7], face.match.fixedPitch) || !Number(f[8], face.fileSize) ||
      !Number(f[9], face.fileTime) || index < 0 || index > 0xFFFF || weight < 0 || weight > 1000)
    return false;
  face.match.file = f[1];
  face.match.index = static_cast<int>(index);
  face.match.family = f[3];
  face.match.style = f[4];
  face.match.weight = static_cast<int>(weight);
  if (faces.size() >= kMaxFaces) return false;
  // If a request occurs twice, the later line wins.
  faces[std::string(f[0])] = std::move(face);
  return true;
}

std::string CachePath() {
  // The variable counts even when it is set but empty: the path is then empty, which turns the
  // cache off.
  if (const char* set = std::getenv("ZT_FACE_CACHE")) return set;
  const std::string dir = UnderHome("XDG_CACHE_HOME", ".cache");
  return dir.empty() ? "" : dir + "/zentraver/faces";
}

std::string ReadAll(const std::string& path) {
  std::string text;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return text;
  char buffer[8192];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    // Ends at the end of the file, on an error, or before a chunk that would take the text past 1
    // MiB; what was read so far is returned.
    if (n <= 0 || text.size() + static_cast<size_t>(n) > kMaxFileBytes) break;
    text.append(buffer, static_cast<size_t>(n));
  }
  ::close(fd);
  return text;
}

// A new file beside the old one, renamed over it: a reader sees the old
// text or the new one. A cache needs no flush to the disk.
void WriteAll(const std::string& path, const std::string& text) {
  // Creates at most the last two directories of the path. Failures of mkdir are ignored, as the
  // directories usually exist; if one is really missing, the open below fails and nothing is
  // written.
  const size_t slash = path.rfind('/');
  if (slash != std::string::npos && slash > 0) {
    const std::string dir = path.substr(0, slash);
    const size_t parentSlash = dir.rfind('/');
    if (parentSlash != std::string::npos && parentSlash > 0)
      ::mkdir(dir.substr(0, parentSlash).c_str(), 0700);
    ::mkdir(dir.c_str(), 0700);
  }
  // The process id keeps two processes from writing to the same temporary file. It lies in the
  // same directory because rename can't cross file systems.
  const std::string temp = path + ".new~" + std::to_string(::getpid());
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return;
  // A short write counts as a failure: the temporary file is removed and the old cache stays in
  // place.
  const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  if (::close(fd) != 0 || !written || ::rename(temp.c_str(), path.c_str()) != 0)
    ::unlink(temp.c_str());
}

struct Loaded {
  bool read = false;
  std::string path;
  std::string state;
  FaceTable faces;
};

// Kept apart from Cache() so that ForgetFaceCache can reset the record without loading it first.
Loaded& Storage() {
  static Loaded cache;
  return cache;
}

Loaded& Cache() {
  Loaded& cache = Storage();
  if (!cache.read) {
    // Set before the outcome is known, so a missing file or an empty path isn't tried again on
    // each call.
    cache.read = true;
    cache.path = CachePath();
    if (!cache.path.empty()) {
      // Taken once and reused by KeepFace when it writes. If fonts change during the run, the file
      // still carries the earlier digest, and the next load discards it.
      cache.state = FontconfigState();
      cache.faces = ParseFaceCache(ReadAll(cache.path), cache.state);
    }
  }
  return cache;
}

bool FileAsItWas(const CachedFace& face) {
  struct stat s {};
  return ::stat(face.match.file.c_str(), &s) == 0 && S_ISREG(s.st_mode) &&
         s.st_size == face.fileSize && Nanoseconds(s.st_mtim) == face.fileTime;
}

}  // namespace

std::string FormatFaceCache(const std::string& state, const FaceTable& faces) {
  std::string text = std::string(kMagic) + state + "\n";
  for (const auto& [request, face] : faces) {
    const FaceMatch& m = face.match;
    // Only the entry that can't be stored is left out; the others are still written.
    if (!Plain(request) || !Plain(m.file) || !Plain(m.family) || !Plain(m.style)) continue;
    text += request + '\t' + m.file + '\t' + std::to_string(m.index) + '\t' + m.family + '\t' +
            m.style + '\t' + std::to_string(m.weight) + '\t' + (m.italic ? "1" : "0") + '\t' +
            (m.fixedPitch ? "1" : "0") + '\t' + std::to_string(face.fileSize) + '\t' +
            std::to_string(face.fileTime) + '\n';
  }
  return text;
}

FaceTable ParseFaceCache(std::string_view text, const std::string& state) {
  FaceTable faces;
  const size_t end = text.find('\n');
  // The whole first line has to match, so text without a newline or with another digest gives an
  // empty table.
  if (end == std::string_view::npos || text.substr(0, end) != std::string(kMagic) + state)
    return faces;
  for (std::string_view line : Split(text.substr(end + 1), '\n')) {
    // The newline that ends the last entry leaves an empty part after it. A malformed line is
    // dropped and the rest still count.
    if (!line.empty()) ParseLine(line, faces);
  }
  return faces;
}

std::string FontconfigState() {
  std::string state;
  // These variables enter the digest by value. One that is unset looks the same as one that is
  // empty.
  for (const char* name :
       {"FONTCONFIG_FILE", "FONTCONFIG_PATH", "FONTCONFIG_SYSROOT", "HOME", "XDG_CONFIG_HOME",
        "XDG_CACHE_HOME", "XDG_DATA_HOME", "LANG", "LC_ALL", "LC_CTYPE"})
    state += std::string(name) + '=' + Env(name) + '\n';
  const std::string config = UnderHome("XDG_CONFIG_HOME", ".config");
  const std::string cache = UnderHome("XDG_CACHE_HOME", ".cache");
  const std::string data = UnderHome("XDG_DATA_HOME", ".local/share");
  for (const std::string& path :
       {std::string("/etc/fonts"), std::string("/etc/fonts/fonts.conf"),
        std::string("/etc/fonts/conf.d"), Env("FONTCONFIG_FILE"), Env("FONTCONFIG_PATH"),
        config.empty() ? config : config + "/fontconfig",
        config.empty() ? config : config + "/fontconfig/fonts.conf",
        config.empty() ? config : config + "/fontconfig/conf.d",
        Home().empty() ? Home() : Home() + "/.fonts.conf", std::string("/var/cache/fontconfig"),
        cache.empty() ? cache : cache + "/fontconfig"})
    AddStat(state, path);
  for (const std::string& dir :
       {std::string("/usr/share/fonts"), std::string("/usr/local/share/fonts"),
        data.empty() ? data : data + "/fonts", Home().empty() ? Home() : Home() + "/.fonts"})
    AddTree(state, dir, 2);
  return Digest(state);
}

std::optional<FaceMatch> CachedFaceFor(const std::string& request) {
  Loaded& cache = Cache();
  auto it = cache.faces.find(request);
  if (it == cache.faces.end()) return std::nullopt;
  if (!FileAsItWas(it->second)) {
    // The stale entry leaves the file too when KeepFace next writes it.
    cache.faces.erase(it);
    return std::nullopt;
  }
  return it->second.match;
}

void KeepFace(const std::string& request, const FaceMatch& match) {
  Loaded& cache = Cache();
  if (cache.path.empty()) return;
  struct stat s {};
  if (::stat(match.file.c_str(), &s) != 0) return;
  // A full table is emptied as a whole, with no record of which entries were used last.
  if (cache.faces.size() >= kMaxFaces) cache.faces.clear();
  CachedFace& face = cache.faces[request];
  face.match = match;
  face.fileSize = s.st_size;
  face.fileTime = Nanoseconds(s.st_mtim);
  // A failed write isn't reported; the entry still serves this process from memory.
  WriteAll(cache.path, FormatFaceCache(cache.state, cache.faces));
}

bool FaceCacheInUse() {
  return !Cache().path.empty();
}

void ForgetFaceCache() {
  Storage() = Loaded{};
}

}  // namespace zt::gdi
