// DOS paths as the file dialog handles them: the filter pairs, joining and
// resolving what the user types against the directory shown, and the
// checks of a typed name. Pure text work; nothing here touches a disk.
#pragma once

#include <string>
#include <vector>

namespace zt::cdlg {

struct FilterPair {
  std::string description;
  std::string patterns;  // one or more, separated by ';'
};

// The pairs of a filter block (NUL-ended texts, an empty text at the end).
// A description without its pattern is dropped. At most `limit` bytes are
// read, so a block without its final NUL ends there.
std::vector<FilterPair> ParseFilters(const char* block, size_t limit = 32768);
std::vector<std::string> SplitPatterns(const std::string& patterns);

bool HasWildcards(const std::string& text);
// A name of a file or directory: no characters DOS refuses, not empty.
bool ValidName(const std::string& name);

// "C:\" + "A" = "C:\A"; "C:\A" + "B" = "C:\A\B".
std::string JoinDos(const std::string& dir, const std::string& name);
// The directory of a full path ("C:\A\B" -> "C:\A", "C:\B" -> "C:\"); the
// name after it goes to `name`.
std::string SplitDos(const std::string& full, std::string* name = nullptr);

// The full path of what the user typed, read against `dir` (a full path
// "C:\..." shown by the dialog). A drive without a root is read against
// `otherDriveDir` (the current directory of that drive, filled by the
// caller through `lookup`). "." and ".." are folded, never above the root.
// False when the text is no path (an empty name, a bad drive, a bad
// character).
using DriveDirLookup = std::string (*)(int drive);
bool ResolveTyped(const std::string& dir, const std::string& typed, DriveDirLookup lookup,
                  std::string& full);

}  // namespace zt::cdlg
