/*
 * Maps drive letters to host directories through environment variables, putting earlier values
 * back afterwards.
 */
#include "temp_drive.h"

#include <cstdlib>

namespace zt::test {

DriveMapping::DriveMapping(char letter, const std::filesystem::path& root)
    : variable_(std::string("ZT_DRIVE_") + letter) {
  if (const char* value = std::getenv(variable_.c_str())) earlier_ = value;
  std::error_code ignored;
  std::filesystem::create_directories(root, ignored);
  setenv(variable_.c_str(), root.c_str(), 1);
}

DriveMapping::~DriveMapping() {
  if (earlier_) setenv(variable_.c_str(), earlier_->c_str(), 1);
  else unsetenv(variable_.c_str());
}

// `dir_` is declared before `mapping_`, so it exists when mapped and is removed only after the
// mapping has gone.
TempDrive::TempDrive(char letter) : mapping_(letter, dir_.path()) {}

}  // namespace zt::test
