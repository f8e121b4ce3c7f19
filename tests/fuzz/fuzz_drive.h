// A drive C: for the fuzz targets that go through the kernel's files: a
// temporary directory made at the first call and removed when the
// fuzzer ends, with the Windows directory in it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace zt::fuzz {

// The host directory behind C:; sets up the drive at the first call.
const std::string& DriveRoot();
// Puts `size` bytes at `relative` under C: ("WINDOWS/WIN.INI"), replacing
// what was there.
void WriteDriveFile(const std::string& relative, const uint8_t* data, size_t size);
// The bytes of a file under C:, empty when it is missing.
std::string ReadDriveFile(const std::string& relative);
// An anonymous in-memory file holding the bytes, and a path that opens
// it; the descriptor is closed by the caller.
int MemoryFile(const uint8_t* data, size_t size, std::string& path);

}  // namespace zt::fuzz
