// Started by the WinExec tests: writes its arguments, one a line, then the
// show command and its working directory, to the file named by
// ZT_PROBE_OUT.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  const char* out = std::getenv("ZT_PROBE_OUT");
  if (!out) return 1;
  FILE* f = std::fopen(out, "w");
  if (!f) return 1;
  for (int i = 1; i < argc; ++i) std::fprintf(f, "%s\n", argv[i]);
  const char* show = std::getenv("ZT_CMD_SHOW");
  char cwd[4096] = {};
  std::fprintf(f, "show=%s\ncwd=%s\n", show ? show : "", getcwd(cwd, sizeof cwd) ? cwd : "");
  std::fclose(f);
  return 0;
}
