#include "host_locale.h"

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>

#include "child_program.h"

namespace zt::test {
namespace {

std::optional<std::string> Variable(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::optional<std::string>(value) : std::nullopt;
}

void Restore(const char* name, const std::optional<std::string>& value) {
  if (value) setenv(name, value->c_str(), 1);
  else unsetenv(name);
}

}  // namespace

GeneratedLocale::GeneratedLocale(const std::string& name)
    : oldLocPath_(Variable("LOCPATH")), oldLcAll_(Variable("LC_ALL")) {
  const std::string full = name + ".UTF-8";
  const std::filesystem::path made = dir_.path() / full;
  int status = -1;
  RunOutput({"localedef", "-i", name, "-f", "UTF-8", made.string()}, &status);
  // Status 1: made, with warnings.
  made_ = status >= 0 && WIFEXITED(status) && WEXITSTATUS(status) <= 1 &&
          std::filesystem::exists(made / "LC_TIME");
  if (!made_) return;
  setenv("LOCPATH", dir_.path().c_str(), 1);
  setenv("LC_ALL", full.c_str(), 1);
}

GeneratedLocale::~GeneratedLocale() {
  Restore("LOCPATH", oldLocPath_);
  Restore("LC_ALL", oldLcAll_);
}

}  // namespace zt::test

// The C library keeps, and never frees, the folder list of LOCPATH that
// each newlocale call under it splits off; only tests set LOCPATH. Leak
// checks of the test programs that link this leave that one out.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:__argz_add_sep\n";
}
