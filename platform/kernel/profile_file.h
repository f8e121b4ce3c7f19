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

  std::vector<std::string> lines_;
  std::string lineEnd_ = "\r\n";
};

// Writes `text` to a new file beside `hostPath` and renames it over the
// old one, so the file is always either the old or the new one whole.
bool ReplaceFileAtomically(const std::string& hostPath, const std::string& text);

}  // namespace zt::kernel
