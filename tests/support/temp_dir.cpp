#include "temp_dir.h"

#include <stdlib.h>

#include <string>

namespace fs = std::filesystem;

namespace zt::test {
namespace {

// Gives the owner every right on `dir` and the folders below it, so that a
// test that took some away cannot keep its directory from being removed.
void OpenUp(const fs::path& dir) {
  std::error_code ignored;
  fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add, ignored);
  for (fs::directory_iterator it(dir, ignored), end; it != end; it.increment(ignored))
    if (it->is_directory(ignored) && !it->is_symlink(ignored)) OpenUp(it->path());
}

}  // namespace

TempDir::TempDir() {
  std::string pattern = (fs::temp_directory_path() / "zt-test-XXXXXX").string();
  if (mkdtemp(pattern.data())) path_ = pattern;
}

TempDir::~TempDir() {
  if (path_.empty()) return;
  OpenUp(path_);
  std::error_code ignored;
  fs::remove_all(path_, ignored);
}

}  // namespace zt::test
