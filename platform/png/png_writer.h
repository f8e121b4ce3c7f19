// Writes 0x00RRGGBB pixels as an RGB PNG file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zt {

// Rows of `width` pixels, top first. False (with errno-style message in
// `error`) when the file cannot be written.
bool WritePng(const std::string& path, int width, int height, const std::vector<uint32_t>& pixels,
              std::string& error);

}  // namespace zt
