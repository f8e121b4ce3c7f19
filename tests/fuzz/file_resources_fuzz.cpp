// A program file on disk as anyone may have made it (hostile ELF section
// tables included): the resource reader, the version reader and the
// checksum check decline what is damaged and never read outside the file.
#include <unistd.h>

#include <span>
#include <string>

#include "fuzz_drive.h"
#include "rsrc/checksum.h"
#include "rsrc/dialog_template.h"
#include "rsrc/file_resources.h"
#include "rsrc/version_info.h"

using zt::rsrc::ResourceId;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string path;
  const int fd = zt::fuzz::MemoryFile(data, size, path);
  if (auto file = zt::rsrc::ReadResourcesFromFile(path)) {
    if (const auto* version = file->FindFirst(ResourceId::Number(16)))
      zt::rsrc::ParseVersionInfo(version->data);
    for (const auto& entry : file->Entries()) {
      if (entry.type == ResourceId::Number(5)) zt::rsrc::ParseDialogTemplate(entry.data);
    }
    zt::rsrc::FindString(file->Entries(), 1);
  }
  zt::rsrc::VerifyFileChecksum(path);
  close(fd);
  return 0;
}
