/*
 * Backs drive C: with a scratch host directory and moves bytes in and out of it. WriteDriveFile
 * and ReadDriveFile reach it through DriveRoot, whose first call builds the directory and starts
 * the kernel; later runs in the process share both. MemoryFile needs no drive. Setup and write
 * failures abort.
 */
#include "fuzz_drive.h"

#include <cstdlib>
#include <filesystem>

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include "kernel/host.h"
#include "winapi/kernel.h"

namespace zt::fuzz {
namespace {

void RemoveDrive() {
  std::error_code ignored;
  std::filesystem::remove_all(DriveRoot(), ignored);
}

// In memory where the system offers it: every save flushes its file, and
// a flush to a disk would slow each run down a hundredfold.
std::filesystem::path TempBase() {
  std::error_code error;
  if (std::filesystem::is_directory("/dev/shm", error) && access("/dev/shm", W_OK) == 0)
    return "/dev/shm";
  return std::filesystem::temp_directory_path();
}

std::string MakeDrive() {
  std::string pattern = (TempBase() / "zt-fuzz-XXXXXX").string();
  // mkdtemp fills in the X's in place, so pattern holds the real directory name from here on.
  if (mkdtemp(pattern.data()) == nullptr) std::abort();
  std::filesystem::create_directories(std::filesystem::path(pattern) / "WINDOWS");
  setenv("ZT_DRIVE_C", pattern.c_str(), 1);
  zt::InitKernel();
  return pattern;
}

void WriteAll(int fd, const uint8_t* data, size_t size) {
  while (size > 0) {
    const ssize_t put = write(fd, data, size);
    // A short write goes round again with the rest; zero also aborts, or the loop could spin.
    if (put <= 0) std::abort();
    data += put;
    size -= static_cast<size_t>(put);
  }
}

}  // namespace

const std::string& DriveRoot() {
  static const std::string root = MakeDrive();
  // Registered after root is built, so at exit RemoveDrive runs before the string it reads is
  // destroyed.
  static const bool cleanup = std::atexit(RemoveDrive) == 0;
  (void)cleanup;
  return root;
}

void WriteDriveFile(const std::string& relative, const uint8_t* data, size_t size) {
  const std::string path = DriveRoot() + "/" + relative;
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) std::abort();
  WriteAll(fd, data, size);
  close(fd);
}

std::string ReadDriveFile(const std::string& relative) {
  std::string bytes;
  const int fd = open((DriveRoot() + "/" + relative).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return bytes;
  char chunk[4096];
  ssize_t got;
  while ((got = read(fd, chunk, sizeof chunk)) > 0) bytes.append(chunk, static_cast<size_t>(got));
  close(fd);
  return bytes;
}

int MemoryFile(const uint8_t* data, size_t size, std::string& path) {
  const int fd = memfd_create("zt-fuzz-input", MFD_CLOEXEC);
  if (fd < 0) std::abort();
  WriteAll(fd, data, size);
  // Opening this path starts at offset 0, although fd itself stands at the end; it works only
  // while fd is open.
  path = "/proc/self/fd/" + std::to_string(fd);
  return fd;
}

}  // namespace zt::fuzz
