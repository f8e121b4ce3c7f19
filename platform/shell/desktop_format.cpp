/*
 * Builds the text of desktop entries, directory entries and menu files as strings, and leaves
 * writing them to its callers. Command words pass through two layers in a fixed order: QuotedWord
 * applies the Exec quoting, then EntryString escapes the joined line as a string value. A reader
 * undoes them the other way round, so swapping them would break the command. A refusal in either
 * layer travels up as nullopt, and the entry builders test every part before joining, so no
 * half-built text comes out.
 */
#include "shell/desktop_format.h"

#include <cstdint>
#include <cstdio>

namespace zt::shell {
namespace {

// Without the cast, bytes from 0x80 up would be negative where char is signed, and UTF-8 text
// would be refused as control characters.
bool IsControl(char c) {
  const auto u = static_cast<unsigned char>(c);
  return u < 0x20 || u == 0x7F;
}

// For example a$b% becomes "a\$b%%", quotes included.
std::optional<std::string> QuotedWord(const std::string& word) {
  std::string quoted = "\"";
  for (const char c : word) {
    if (IsControl(c)) return std::nullopt;
    if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
    if (c == '%') quoted += '%';
    quoted += c;
  }
  return quoted + "\"";
}

}  // namespace

std::optional<std::string> EntryString(const std::string& text) {
  std::string out;
  for (const char c : text) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (IsControl(c)) return std::nullopt;
        out += c;
    }
  }
  return out;
}

// A backslash is doubled by each layer: the word a\b is "a\\b" after QuotedWord and has four
// backslashes after EntryString.
std::optional<std::string> ExecValue(const std::vector<std::string>& words) {
  if (words.empty()) return std::nullopt;
  std::string line;
  for (const std::string& word : words) {
    const auto quoted = QuotedWord(word);
    if (!quoted) return std::nullopt;
    // An empty word still yields two quotes, so line is empty only before the first word.
    if (!line.empty()) line += ' ';
    line += *quoted;
  }
  return EntryString(line);
}

// 64-bit FNV-1a, with the multiplication wrapping. The digits end up in file names and categories,
// so a change here would cut off the files already published.
std::string NameHash(const std::string& text) {
  uint64_t hash = 14695981039346656037ULL;
  for (const char c : text) {
    const char lower = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    hash = (hash ^ static_cast<unsigned char>(lower)) * 1099511628211ULL;
  }
  // The zero padding fixes the length at 16 digits; the 17th place is for the NUL.
  char digits[17];
  std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(hash));
  return digits;
}

std::optional<std::string> DesktopEntryText(const ItemEntry& item) {
  const auto name = EntryString(item.title);
  const auto exec = ExecValue(item.exec);
  const auto path = EntryString(item.workingDir);
  if (!name || !exec || !path || item.title.empty()) return std::nullopt;
  std::string text = "[Desktop Entry]\nType=Application\nName=" + *name + "\nExec=" + *exec +
                     "\nPath=" + *path + "\n";
  // Icon and category are joined as they are, without EntryString, so the caller must pass plain
  // names.
  if (!item.icon.empty()) text += "Icon=" + item.icon + "\n";
  text += "Categories=" + item.category + ";\n";
  return text + kEntryMarker + "\n";
}

std::optional<std::string> DirectoryEntryText(const std::string& folder) {
  const auto name = EntryString(folder);
  if (!name || folder.empty()) return std::nullopt;
  return "[Desktop Entry]\nType=Directory\nName=" + *name + "\nIcon=folder\n" + kEntryMarker + "\n";
}

// The arguments go into the XML unescaped, so they must hold no markup characters; PublishFolder
// passes only fixed prefixes with hash digits.
std::string MenuText(const std::string& menuName, const std::string& directoryFile,
                     const std::string& category) {
  return std::string(
             "<!DOCTYPE Menu PUBLIC \"-//freedesktop//DTD Menu 1.0//EN\"\n"
             " \"http://www.freedesktop.org/standards/menu-spec/1.0/menu.dtd\">\n") +
         kMenuMarker + "\n<Menu>\n  <Name>Applications</Name>\n  <Menu>\n    <Name>" + menuName +
         "</Name>\n    <Directory>" + directoryFile + "</Directory>\n    <Include>\n" +
         "      <Category>" + category + "</Category>\n    </Include>\n  </Menu>\n</Menu>\n";
}

}  // namespace zt::shell
