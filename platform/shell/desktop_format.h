// The texts of the freedesktop files that mirror Program Manager: desktop
// entries, directory entries and menu files.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace zt::shell {

// A value of type string in a desktop entry: backslash, and the line ends
// and tab a value cannot hold otherwise, escaped. nullopt for other control
// characters.
std::optional<std::string> EntryString(const std::string& text);

// The Exec value that runs exactly `words` (the program first): every word
// in double quotes with ", `, $ and \ escaped by a backslash and % doubled,
// then the string escape above. So no word can become two or name a field
// code. nullopt when a word holds a control character (a line end cannot
// be carried) or `words` is empty.
std::optional<std::string> ExecValue(const std::vector<std::string>& words);

// A short stable name for `text` compared without regard to ASCII case:
// 16 hexadecimal digits.
std::string NameHash(const std::string& text);

// The marker line of every file these calls write; a file without it is
// never replaced or removed.
inline constexpr const char* kEntryMarker = "X-Zentraver-ProgMan=true";
inline constexpr const char* kMenuMarker = "<!-- X-Zentraver-ProgMan -->";

struct ItemEntry {
  std::string title;
  std::vector<std::string> exec;  // the words to run
  std::string workingDir;         // host path
  std::string icon;               // icon name in the theme, or empty
  std::string category;           // the folder's category
};
// The whole desktop entry, or nullopt when a field cannot be written.
std::optional<std::string> DesktopEntryText(const ItemEntry& item);
std::optional<std::string> DirectoryEntryText(const std::string& folder);
// The menu file that makes a folder of the entries of `category`.
std::string MenuText(const std::string& menuName, const std::string& directoryFile,
                     const std::string& category);

}  // namespace zt::shell
