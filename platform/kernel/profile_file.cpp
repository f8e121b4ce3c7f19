// Parsing and rewriting of profile files, and the crash-safe replacement of
// a file.
#include "kernel/profile_file.h"

#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include "kernel/dos_path.h"
#include "kernel/host_open.h"

namespace zt::kernel {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

std::string_view Trim(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) {
    return {};
  }
  const size_t last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

// The name of a "[section]" line.
std::optional<std::string_view> SectionOf(std::string_view line) {
  const std::string_view trimmed = Trim(line);
  if (trimmed.empty() || trimmed[0] != '[') {
    return std::nullopt;
  }
  const size_t close = trimmed.find(']');
  if (close == std::string_view::npos) {
    return std::nullopt;
  }
  return Trim(trimmed.substr(1, close - 1));
}

struct Entry {
  std::string_view key;
  std::string_view value;
};

// The key and value of a "key=value" line; comments (";") are none.
std::optional<Entry> EntryOf(std::string_view line) {
  const std::string_view trimmed = Trim(line);
  if (trimmed.empty() || trimmed[0] == ';' || trimmed[0] == '[') {
    return std::nullopt;
  }
  const size_t equals = trimmed.find('=');
  if (equals == std::string_view::npos) {
    return std::nullopt;
  }
  return Entry{Trim(trimmed.substr(0, equals)), Trim(trimmed.substr(equals + 1))};
}

// The whole file as bytes; false when it cannot be opened or is no regular
// file. Plain reads, not streams: the stream library would bring its locale
// machinery into every program that reads a profile.
bool ReadWholeFile(const std::string& hostPath, std::string& text) {
  const int fd = OpenRegularFile(hostPath, O_RDONLY);
  if (fd < 0) return false;
  char chunk[4096];
  for (;;) {
    const ssize_t n = read(fd, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    text.append(chunk, static_cast<size_t>(n));
  }
  close(fd);
  return true;
}

}  // namespace

ProfileFile ProfileFile::Load(const std::string& hostPath) {
  ProfileFile file;
  std::string text;
  if (!ReadWholeFile(hostPath, text)) {
    return file;
  }
  // A UTF-8 byte-order mark is no part of the first line; it is written
  // back in front of the text.
  size_t start = 0;
  if (text.starts_with(kByteOrderMark)) {
    file.byteOrderMark_ = kByteOrderMark;
    start = kByteOrderMark.size();
  }
  bool sawCrLf = false, sawLf = false;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    const bool terminated = end != std::string::npos;
    if (!terminated) {
      end = text.size();
    }
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') {
      line.pop_back();
      sawCrLf = sawCrLf || terminated;
    } else if (terminated) {
      sawLf = true;
    }
    file.lines_.push_back(std::move(line));
    start = end + 1;
  }
  if (sawLf && !sawCrLf) {
    file.lineEnd_.assign(1, '\n');
  }
  return file;
}

std::optional<ProfileFile::Range> ProfileFile::FindSection(std::string_view section,
                                                           size_t from) const {
  for (size_t i = from; i < lines_.size(); ++i) {
    const auto name = SectionOf(lines_[i]);
    if (!name || !SameNameIgnoringCase(*name, Trim(section))) {
      continue;
    }
    size_t end = i + 1;
    while (end < lines_.size() && !SectionOf(lines_[end])) {
      ++end;
    }
    return Range{i, end};
  }
  return std::nullopt;
}

std::optional<std::string> ProfileFile::Value(std::string_view section,
                                              std::string_view key) const {
  const auto range = FindSection(section);
  if (!range) {
    return std::nullopt;
  }
  for (size_t i = range->header + 1; i < range->end; ++i) {
    const auto entry = EntryOf(lines_[i]);
    if (entry && SameNameIgnoringCase(entry->key, Trim(key))) {
      return std::string(entry->value);
    }
  }
  return std::nullopt;
}

std::vector<std::string> ProfileFile::Keys(std::string_view section) const {
  std::vector<std::string> keys;
  if (const auto range = FindSection(section)) {
    for (size_t i = range->header + 1; i < range->end; ++i) {
      if (const auto entry = EntryOf(lines_[i]); entry && !entry->key.empty()) {
        keys.emplace_back(entry->key);
      }
    }
  }
  return keys;
}

std::vector<std::string> ProfileFile::Sections() const {
  std::vector<std::string> sections;
  for (const std::string& line : lines_) {
    if (const auto name = SectionOf(line)) {
      sections.emplace_back(*name);
    }
  }
  return sections;
}

bool ProfileFile::Set(std::string_view section, std::string_view key, std::string_view value) {
  const auto range = FindSection(section);
  if (!range) {
    if (!lines_.empty() && !Trim(lines_.back()).empty()) {
      lines_.emplace_back();
    }
    std::string header = "[";
    header += Trim(section);
    header += ']';
    lines_.push_back(std::move(header));
    lines_.push_back(std::string(Trim(key)) + "=" + std::string(value));
    return true;
  }
  size_t insertAt = range->header + 1;
  for (size_t i = range->header + 1; i < range->end; ++i) {
    const auto entry = EntryOf(lines_[i]);
    if (!entry) {
      continue;
    }
    if (SameNameIgnoringCase(entry->key, Trim(key))) {
      std::string line = std::string(entry->key) + "=" + std::string(value);
      if (line == lines_[i]) {
        return false;
      }
      lines_[i] = std::move(line);
      return true;
    }
    insertAt = i + 1;
  }
  lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(insertAt),
                std::string(Trim(key)) + "=" + std::string(value));
  return true;
}

bool ProfileFile::DeleteKey(std::string_view section, std::string_view key) {
  const auto range = FindSection(section);
  if (!range) {
    return false;
  }
  bool changed = false;
  size_t end = range->end;
  for (size_t i = range->header + 1; i < end;) {
    const auto entry = EntryOf(lines_[i]);
    if (entry && SameNameIgnoringCase(entry->key, Trim(key))) {
      lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(i));
      --end;
      changed = true;
    } else {
      ++i;
    }
  }
  return changed;
}

bool ProfileFile::DeleteSection(std::string_view section) {
  bool changed = false;
  while (const auto range = FindSection(section)) {
    lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(range->header),
                 lines_.begin() + static_cast<std::ptrdiff_t>(range->end));
    changed = true;
  }
  return changed;
}

std::string ProfileFile::Text() const {
  std::string text = byteOrderMark_;
  for (const std::string& line : lines_) {
    text += line;
    text += lineEnd_;
  }
  return text;
}

std::string RealPath(const std::string& path) {
  std::string real = path;
  if (char* resolved = ::realpath(path.c_str(), nullptr)) {
    real = resolved;
    ::free(resolved);
  }
  return real;
}

int LockDirectoryOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  const std::string dir =
      slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    return -1;
  }
  while (::flock(fd, LOCK_EX) != 0) {
    if (errno != EINTR) {
      ::close(fd);
      return -1;
    }
  }
  return fd;
}

void UnlockDirectory(int lock) {
  ::close(lock);  // closing the descriptor releases the lock
}

namespace {

// The mode a new file gets: everyone may read and write, less the umask.
mode_t NewFileMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

// 0 or the errno of the write that failed.
int WriteAll(int fd, std::string_view bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t put = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (put < 0 && errno == EINTR) {
      continue;
    }
    if (put <= 0) {
      return put < 0 ? errno : ENOSPC;
    }
    done += static_cast<size_t>(put);
  }
  return 0;
}

}  // namespace

int ReplaceFileContents(const std::string& path, std::string_view bytes, bool flush) {
  struct stat old {};
  const bool existed = ::stat(path.c_str(), &old) == 0;
  if (existed && (old.st_mode & S_IWUSR) == 0) {
    return EACCES;  // a read-only file stays as it is
  }
  const mode_t mode = existed ? (old.st_mode & 07777) : NewFileMode();
  const std::string temp = path + ".new~";
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, mode);
  if (fd < 0) {
    return errno;
  }
  // The old file's group where the system lets us give it (the owner's
  // groups only, unless privileged); the mode after it, as a change of
  // group may clear set-id bits.
  if (existed && ::fchown(fd, static_cast<uid_t>(-1), old.st_gid) != 0) {
    // the new file keeps the writer's group
  }
  int error = ::fchmod(fd, mode) == 0 ? 0 : errno;
  error = error != 0 ? error : WriteAll(fd, bytes);
  // The time of the write to the nanosecond, not the system's coarse file
  // time: readers that keep a file while its times stay the same see two
  // writes within one clock tick as two.
  struct timespec now {};
  if (error == 0 && ::clock_gettime(CLOCK_REALTIME, &now) == 0) {
    const struct timespec times[2] = {now, now};
    ::futimens(fd, times);
  }
  if (error == 0 && flush && ::fsync(fd) != 0) {
    error = errno;
  }
  if (::close(fd) != 0 && error == 0) {
    error = errno;
  }
  if (error == 0 && ::rename(temp.c_str(), path.c_str()) != 0) {
    error = errno;
  }
  if (error != 0) {
    ::unlink(temp.c_str());
  }
  return error;
}

bool ReplaceFileAtomically(const std::string& path, const std::string& text) {
  // The text reaches the disk before the new file takes the old one's
  // name, so not even a power cut can leave a renamed but empty file.
  return ReplaceFileContents(path, text, true) == 0;
}

}  // namespace zt::kernel
