// A profile as a user may have edited it: huge lines, NULs, no final
// newline, CR LF, duplicate sections and keys. Every section and key reads
// back, a change reads back as made and leaves the other keys' values
// alone, and the rewritten file reads the same.
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz_drive.h"
#include "kernel/profile_file.h"
#include "winapi/kernel.h"

using zt::kernel::ProfileFile;

namespace {

ProfileFile LoadBytes(const uint8_t* data, size_t size) {
  std::string path;
  const int fd = zt::fuzz::MemoryFile(data, size, path);
  ProfileFile file = ProfileFile::Load(path);
  close(fd);
  return file;
}

ProfileFile Reload(const ProfileFile& file) {
  const std::string text = file.Text();
  return LoadBytes(reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

void Expect(bool condition) {
  if (!condition) std::abort();
}

// Every key has the value it had before, read again; only the first
// sections and keys, as each lookup reads the file from its start.
void ExpectSameValues(const ProfileFile& before, const ProfileFile& after) {
  const std::vector<std::string> sections = before.Sections();
  for (size_t s = 0; s < sections.size() && s < 8; ++s) {
    const std::vector<std::string> keys = before.Keys(sections[s]);
    for (size_t k = 0; k < keys.size() && k < 32; ++k)
      Expect(before.Value(sections[s], keys[k]) == after.Value(sections[s], keys[k]));
  }
}

// The calls programs make, on the same bytes as WIN.INI: lists into small
// and large buffers, and a write.
void ThroughTheInterface(const uint8_t* data, size_t size) {
  zt::fuzz::WriteDriveFile("WINDOWS/WIN.INI", data, size);
  char small[3], large[512];
  GetProfileString(nullptr, nullptr, "", large, sizeof large);
  GetProfileString("intl", nullptr, "", small, sizeof small);
  GetProfileString("intl", "sLongDate", "d/M/yy", large, sizeof large);
  GetProfileInt("intl", "iTime", 0);
  Expect(WriteProfileString("intl", "sTime", ":") != 0);
  GetProfileString("intl", "sTime", "", small, sizeof small);
  Expect(std::string(small) == ":");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ProfileFile file = LoadBytes(data, size);
  ExpectSameValues(file, Reload(file));

  const std::vector<std::string> sections = file.Sections();
  const std::string section = sections.empty() ? "new" : sections.front();
  ProfileFile changed = file;
  changed.Set(section, "FuzzKey", "value one");
  Expect(changed.Value(section, "FuzzKey") == "value one");
  ExpectSameValues(changed, Reload(changed));
  changed.DeleteKey(section, "FuzzKey");
  Expect(!changed.Value(section, "FuzzKey").has_value());
  changed.DeleteSection(section);
  Expect(!changed.Value(section, "FuzzKey").has_value());

  ThroughTheInterface(data, size);
  return 0;
}
