// A program that does with the file beside it what the clock does with its
// reminder file: it finds it by its own module file name, reads it and
// replaces it. It prints what it saw, for the kernel tests to start from
// directories of every kind.
#include <cstdio>
#include <cstring>
#include <string>

#include "kernel/dos_path.h"
#include "winapi/kernel.h"

int main() {
  char module[256] = "";
  if (GetModuleFileName(nullptr, module, sizeof module) == 0) {
    std::printf("%s\n", zt::kernel::ProgramPathProblem().c_str());
    return 2;
  }
  std::string beside = module;
  beside.replace(beside.rfind('.'), std::string::npos, ".DAT");
  OFSTRUCT ofs{};
  char loaded[64] = "";
  const HFILE file = OpenFile(beside.c_str(), &ofs, OF_READ);
  if (file != HFILE_ERROR) {
    _lread(file, loaded, sizeof loaded - 1);
    _lclose(file);
  }
  const char saved[] = "saved";
  const int result = DosReplaceFileContents(beside.c_str(), saved, std::strlen(saved));
  std::printf("%s\nread %s\nsave %d\n", module, loaded, result);
  return 0;
}
