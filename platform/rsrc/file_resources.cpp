#include "rsrc/file_resources.h"

#include <fcntl.h>
#include <unistd.h>

#include "rsrc/block_format.h"
#include "rsrc/elf_section.h"

namespace zt::rsrc {
namespace {

class FileDescriptor {
 public:
  explicit FileDescriptor(const std::string& path) : fd_(open(path.c_str(), O_RDONLY | O_CLOEXEC)) {}
  ~FileDescriptor() {
    if (fd_ >= 0) close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

bool ReadAll(int fd, uint8_t* out, size_t size, uint64_t offset) {
  while (size > 0) {
    ssize_t n = pread(fd, out, size, static_cast<off_t>(offset));
    if (n <= 0) return false;
    out += n;
    size -= static_cast<size_t>(n);
    offset += static_cast<uint64_t>(n);
  }
  return true;
}

}  // namespace

const ResourceEntry* FileResources::FindFirst(const ResourceId& type) const {
  for (const ResourceEntry& e : entries_)
    if (e.type == type) return &e;
  return nullptr;
}

std::optional<FileResources> ReadResourcesFromFile(const std::string& hostPath) {
  FileDescriptor file(hostPath);
  if (file.get() < 0) return std::nullopt;
  unsigned char magic[4] = {};
  if (!ReadAll(file.get(), magic, sizeof magic, 0) || magic[0] != 0x7F || magic[1] != 'E' || magic[2] != 'L' ||
      magic[3] != 'F') {
    return std::nullopt;
  }
  FileResources result;
  auto section = FindElfSection(file.get(), kSectionName);
  if (!section) {
    result.bytes_ = std::make_shared<std::vector<uint8_t>>();
    return result;
  }
  auto bytes = std::make_shared<std::vector<uint8_t>>(section->size);
  if (!ReadAll(file.get(), bytes->data(), bytes->size(), section->offset)) return std::nullopt;
  auto entries = ParseResourceSection(*bytes);
  if (!entries) return std::nullopt;
  result.bytes_ = std::move(bytes);
  result.entries_ = std::move(*entries);
  return result;
}

}  // namespace zt::rsrc
