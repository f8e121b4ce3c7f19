// A profile (INI) file as lines of text: sections, keys, comments and any
// other line, kept in order so that a rewrite changes only what was asked.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zt::kernel {

class ProfileFile {
 public:
  // Reads the file; a missing or unreadable file reads as empty.
  static ProfileFile Load(const std::string& hostPath);

  // The value of the key, trimmed; nullopt when the section or key is absent.
  std::optional<std::string> Value(std::string_view section, std::string_view key) const;
  // Keys of the first section of that name, in file order.
  std::vector<std::string> Keys(std::string_view section) const;
  std::vector<std::string> Sections() const;

  // Each returns true when the lines changed.
  bool Set(std::string_view section, std::string_view key, std::string_view value);
  bool DeleteKey(std::string_view section, std::string_view key);
  bool DeleteSection(std::string_view section);

  std::string Text() const;

 private:
  struct Range {
    size_t header = 0;  // index of the "[section]" line
    size_t end = 0;     // one past its last line
  };
  std::optional<Range> FindSection(std::string_view section, size_t from = 0) const;

  std::string byteOrderMark_;  // the file's leading UTF-8 mark, if it has one
  std::vector<std::string> lines_;
  std::string lineEnd_ = "\r\n";
};

// Runs a read-modify-write of the file at `hostPath` while holding a lock
// on its directory, so that two programs writing profiles there do not
// lose each other's changes. `change` gets the file's real path (symbolic
// links followed) and returns false on failure.
template <typename Change>
bool WithDirectoryLock(const std::string& hostPath, Change change);

// Writes `bytes` to a new file beside `path` and renames it over the old
// one, so the file is always either the old or the new one whole. `path`
// is the real file (WithDirectoryLock passes it with symbolic links
// followed, so a link stays a link and its target is replaced). The new
// file gets the old one's permissions and, where the system allows, its
// group. With `flush` its data is on the disk before the rename. Call it
// under WithDirectoryLock: the new file has a fixed name, so a writer that
// was killed leaves at most one stray file, which the next write replaces.
// A file without write permission is not replaced. 0 or an errno value.
int ReplaceFileContents(const std::string& path, std::string_view bytes, bool flush);
// The same, flushed, for profiles; true on success.
bool ReplaceFileAtomically(const std::string& path, const std::string& text);

// The lock itself: a descriptor of the locked directory, or -1.
int LockDirectoryOf(const std::string& path);
void UnlockDirectory(int lock);
// The path with symbolic links followed when it exists.
std::string RealPath(const std::string& path);

template <typename Change>
bool WithDirectoryLock(const std::string& hostPath, Change change) {
  const std::string path = RealPath(hostPath);
  const int lock = LockDirectoryOf(path);
  if (lock < 0) {
    return false;
  }
  const bool ok = change(path);
  UnlockDirectory(lock);
  return ok;
}

}  // namespace zt::kernel
