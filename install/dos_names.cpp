/*
 * Checks names by splitting at the first dot, and paths by checking each piece between backslashes
 * as a name.
 */
#include "install/dos_names.h"

#include <cstring>

namespace {

bool IsNameCharacter(unsigned char c) {
  if (c >= 0x80) return true;  // the code page's letters
  if (c <= ' ') return false;
  // strchr would also find the terminating NUL, but the test above has already refused 0.
  return std::strchr("\".*+,/:;<=>?[\\]|", c) == nullptr;
}

}  // namespace

bool IsPlainDosName(const std::string& name) {
  const size_t dot = name.find('.');
  const std::string base = name.substr(0, dot);
  const std::string extension = dot == std::string::npos ? "" : name.substr(dot + 1);
  if (base.empty() || base.size() > 8 || extension.size() > 3) return false;
  for (char c : base)
    if (!IsNameCharacter(static_cast<unsigned char>(c))) return false;
  // A second dot ends up here and is refused: "A.B.C" has the extension "B.C".
  for (char c : extension)
    if (!IsNameCharacter(static_cast<unsigned char>(c))) return false;
  return true;
}

bool IsRelativeDosPath(const std::string& path) {
  size_t start = 0;
  for (;;) {
    const size_t end = path.find('\\', start);
    // An empty piece fails, which rules out leading, doubled and trailing backslashes; ".." fails
    // for its empty base.
    if (!IsPlainDosName(path.substr(start, end - start))) return false;
    if (end == std::string::npos) return true;
    start = end + 1;
  }
}
