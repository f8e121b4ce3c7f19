// Reads the resources of a program file on disk without running it: the
// zt_rsrc section found through the ELF section headers. The version
// library reads version information this way.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "rsrc/res_image.h"

namespace zt::rsrc {

class FileResources {
 public:
  const std::vector<ResourceEntry>& Entries() const { return entries_; }
  const ResourceEntry* Find(const ResourceId& type, const ResourceId& name) const {
    return FindEntry(entries_, type, name);
  }
  // The first resource of `type`, whatever its name (a file has one
  // VERSIONINFO, usually named 1).
  const ResourceEntry* FindFirst(const ResourceId& type) const;

 private:
  friend std::optional<FileResources> ReadResourcesFromFile(const std::string& hostPath);
  std::shared_ptr<const std::vector<uint8_t>> bytes_;  // what the entries point into
  std::vector<ResourceEntry> entries_;
};

// nullopt when the file cannot be read, is not an ELF file, or its
// resource section is damaged; a file without resources gives an empty
// list.
std::optional<FileResources> ReadResourcesFromFile(const std::string& hostPath);

}  // namespace zt::rsrc
