/*
 * Cuts filter blocks and pattern lists into pieces and turns typed text into full DOS paths,
 * working on strings alone apart from the lookup function a caller passes in. ResolveTyped does
 * the main work: it picks a base directory, breaks it up with PartsOf, folds in the typed parts,
 * tests the names with ValidName and joins the result. SplitDos takes such a path apart again, and
 * JoinDos adds a name to a directory.
 */
#include "commdlg/file_paths.h"

#include <cctype>
#include <cstring>

namespace zt::cdlg {

std::vector<FilterPair> ParseFilters(const char* block, size_t limit) {
  std::vector<FilterPair> pairs;
  if (!block) return pairs;
  size_t at = 0;
  auto next = [&](std::string& out) {
    out.clear();
    while (at < limit && block[at]) out.push_back(block[at++]);
    // Steps past the NUL only when there is one, so the position never goes beyond limit.
    if (at < limit) ++at;  // the NUL
    return !out.empty();
  };
  while (at < limit) {
    FilterPair pair;
    if (!next(pair.description)) break;
    if (!next(pair.patterns)) break;
    pairs.push_back(std::move(pair));
  }
  return pairs;
}

std::vector<std::string> SplitPatterns(const std::string& patterns) {
  std::vector<std::string> out;
  std::string part;
  // The added ';' closes the last part. " *.txt ;;*.doc" gives "*.txt" and "*.doc"; blank parts
  // are dropped.
  for (char c : patterns + ";") {
    if (c == ';') {
      size_t b = part.find_first_not_of(' '), e = part.find_last_not_of(' ');
      if (b != std::string::npos) out.push_back(part.substr(b, e - b + 1));
      part.clear();
    } else {
      part.push_back(c);
    }
  }
  return out;
}

bool HasWildcards(const std::string& text) {
  return text.find_first_of("*?") != std::string::npos;
}

bool ValidName(const std::string& name) {
  if (name.empty() || name == "." || name == "..") return false;
  for (unsigned char c : name)
    if (c < 32 || std::strchr("<>|\"/\\:", c)) return false;
  return true;
}

std::string JoinDos(const std::string& dir, const std::string& name) {
  if (!dir.empty() && dir.back() == '\\') return dir + name;
  return dir + "\\" + name;
}

std::string SplitDos(const std::string& full, std::string* name) {
  size_t cut = full.find_last_of('\\');
  if (cut == std::string::npos) {
    if (name) *name = full;
    return "";
  }
  if (name) *name = full.substr(cut + 1);
  // For "C:\B" the cut is 2; "C:" without its backslash would mean the drive's current directory.
  if (cut <= 2) return full.substr(0, 3);  // the root keeps its backslash
  return full.substr(0, cut);
}

namespace {

// The parts of a full path after its "X:\".
std::vector<std::string> PartsOf(const std::string& full) {
  std::vector<std::string> parts;
  std::string part;
  for (size_t i = 3; i <= full.size(); ++i) {
    if (i == full.size() || full[i] == '\\') {
      if (!part.empty()) parts.push_back(part);
      part.clear();
    } else {
      part.push_back(full[i]);
    }
  }
  return parts;
}

}  // namespace

bool ResolveTyped(const std::string& dir, const std::string& typed, DriveDirLookup lookup,
                  std::string& full) {
  std::string text = typed;
  for (char& c : text)
    if (c == '/') c = '\\';
  size_t b = text.find_first_not_of(' '), e = text.find_last_not_of(' ');
  if (b == std::string::npos) return false;
  text = text.substr(b, e - b + 1);
  std::string base = dir;
  if (text.size() >= 2 && text[1] == ':') {
    if (!std::isalpha(static_cast<unsigned char>(text[0]))) return false;
    char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    text = text.substr(2);
    // A letter equal to the shown drive is read against dir. With "C:\A" shown, "d:x" asks lookup
    // for drive 3, and an empty answer gives "D:\".
    if (base.empty() || std::toupper(static_cast<unsigned char>(base[0])) != letter) {
      base = lookup ? lookup(letter - 'A') : std::string();
      if (base.empty()) base = std::string(1, letter) + ":\\";
    }
  }
  if (base.size() < 3 || base[1] != ':' || base[2] != '\\') return false;
  std::vector<std::string> parts;
  // Text that starts with a backslash begins at the root. Against "C:\A\B", "..\x.txt" drops B,
  // adds x.txt and gives "C:\A\x.txt".
  if (text.empty() || text[0] != '\\') parts = PartsOf(base);
  std::string part;
  // Runs one step past the end so that the last part is handled too.
  for (size_t i = 0; i <= text.size(); ++i) {
    if (i < text.size() && text[i] != '\\') {
      part.push_back(text[i]);
      continue;
    }
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      if (!ValidName(part)) return false;  // wildcards pass: a pattern is a name
      parts.push_back(part);
    }
    part.clear();
  }
  full =
      std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(base[0])))) + ":\\";
  for (size_t i = 0; i < parts.size(); ++i) full += (i ? "\\" : "") + parts[i];
  return true;
}

}  // namespace zt::cdlg
