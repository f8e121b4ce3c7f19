// The icons of a program file on disk, read without running it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zt::gdi {

// The icon image nearest 32 x 32 (a DIB of twice the height: colour image,
// then the AND mask) of the `index`-th icon group, in the order the file
// lists them, of the program at `hostPath`; empty when the file cannot be
// read or has no such group.
std::vector<uint8_t> IconImageFromFile(const std::string& hostPath, unsigned index);

}  // namespace zt::gdi
