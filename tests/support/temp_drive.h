// DOS drives on host directories for a test. The kernel reads the mapping
// (ZT_DRIVE_<letter>) when it starts, so a test starts the kernel after
// mapping its drives.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "temp_dir.h"

namespace zt::test {

// Drive `letter` is the host directory `root` (made if missing) while the
// object lives; then the letter's earlier mapping, if any, comes back.
class DriveMapping {
 public:
  DriveMapping(char letter, const std::filesystem::path& root);
  ~DriveMapping();
  DriveMapping(const DriveMapping&) = delete;
  DriveMapping& operator=(const DriveMapping&) = delete;

 private:
  std::string variable_;
  std::optional<std::string> earlier_;
};

// A fresh temporary directory that is drive `letter` while it lives.
class TempDrive {
 public:
  explicit TempDrive(char letter = 'C');
  // The drive's root on the host; empty when no directory could be made.
  const std::filesystem::path& root() const { return dir_.path(); }
  // A host path under the root ("WINDOWS/WIN.INI").
  std::filesystem::path HostPath(const std::string& relative) const { return root() / relative; }

 private:
  TempDir dir_;
  DriveMapping mapping_;
};

}  // namespace zt::test
