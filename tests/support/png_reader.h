// Reading PNG files, such as screenshots, back as pixels.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zt::test {

// A PNG file's pixels as 0x00RRGGBB, rows from the top; false when it
// cannot be read.
bool ReadPng(const std::string& path, int& width, int& height, std::vector<uint32_t>& pixels);

}  // namespace zt::test
