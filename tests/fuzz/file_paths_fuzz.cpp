// What a user types into the file dialog's name field, and the filter block
// a caller hands it: the typed text read against a directory must give a
// full path on a drive ("X:\...") with no "." or ".." left and no empty
// name; the filter block is read only within its limit.
#include <cstdlib>
#include <string>

#include "commdlg/file_paths.h"

namespace {

std::string Lookup(int drive) {
  return drive == 3 ? "D:\\WORK\\HERE" : "";
}

void CheckFull(const std::string& full) {
  if (full.size() < 3 || full[1] != ':' || full[2] != '\\' || full[0] < 'A' || full[0] > 'Z')
    std::abort();
  if (full.find("\\\\") != std::string::npos) std::abort();
  size_t at = 3;
  while (at < full.size()) {
    size_t cut = full.find('\\', at);
    std::string part = full.substr(at, cut == std::string::npos ? std::string::npos : cut - at);
    if (part.empty() || part == "." || part == "..") std::abort();
    if (cut == std::string::npos) break;
    at = cut + 1;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  std::string typed = text.substr(0, text.find('\0'));
  std::string full;
  if (zt::cdlg::ResolveTyped("C:\\SOUNDS\\OLD", typed, Lookup, full)) CheckFull(full);
  for (const zt::cdlg::FilterPair& pair :
       zt::cdlg::ParseFilters(reinterpret_cast<const char*>(data), size)) {
    if (pair.description.empty() || pair.patterns.empty()) std::abort();
    zt::cdlg::SplitPatterns(pair.patterns);
  }
  return 0;
}
