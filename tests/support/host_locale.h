// A locale of the host made for a test from the system's locale sources
// (localedef), so tests need not depend on the locales a machine has
// installed. While the object lives LOCPATH points at it and LC_ALL names
// it; then both come back as they were.
#pragma once

#include <optional>
#include <string>

#include "temp_dir.h"

namespace zt::test {

class GeneratedLocale {
 public:
  // `name` like "de_DE": made as "de_DE.UTF-8".
  explicit GeneratedLocale(const std::string& name);
  ~GeneratedLocale();
  GeneratedLocale(const GeneratedLocale&) = delete;
  GeneratedLocale& operator=(const GeneratedLocale&) = delete;
  // False when the sources or localedef are missing.
  bool made() const { return made_; }

 private:
  TempDir dir_;
  bool made_ = false;
  std::optional<std::string> oldLocPath_, oldLcAll_;
};

}  // namespace zt::test
