// The installer's control file as anyone may have written it: the reader
// never fails, never reads more than 20 files, keeps every name within 12
// characters, and a file it calls valid names only plain DOS names.
#include <cstdlib>
#include <string>

#include "fuzz_drive.h"
#include "install/dos_names.h"
#include "install/inf_file.h"
#include "install/install_log.h"

namespace {

void Expect(bool condition) {
  if (!condition) std::abort();
}

void IgnoreLogFailure(int) {}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  installLogFailed = IgnoreLogFailure;
  zt::fuzz::WriteDriveFile("INSTALL.INF", data, size);
  InstallState state;
  state.sourceDir = "C:";
  OpenInstallLog();
  const bool valid = ReadControlFile(state);
  CloseInstallLog();
  Expect(state.programFiles >= 0 && state.systemFiles >= 0);
  Expect(state.programFiles + state.systemFiles <= kMaxInstallFiles);
  Expect(state.product.size() <= kMaxInfText && state.program.size() <= kMaxInfText);
  for (const InstallFile& f : state.files)
    Expect(f.source.size() <= kMaxFileName && f.target.size() <= kMaxFileName);
  if (valid) {
    Expect(!state.product.empty());
    for (int k = 0; k < state.programFiles + state.systemFiles; ++k)
      Expect(IsPlainDosName(state.files[k].source) && IsPlainDosName(state.files[k].target));
  }
  const std::string log = zt::fuzz::ReadDriveFile("Install.LOG");
  Expect(log.size() >= 2 && log.compare(log.size() - 2, 2, "\r\n") == 0);
  return 0;
}
