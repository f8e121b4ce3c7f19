// Writes 0x00RRGGBB pixels as an RGB or RGBA PNG file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zt {

// Rows of `width` pixels, top first. False (with errno-style message in
// `error`) when the file cannot be written.
bool WritePng(const std::string& path, int width, int height, const std::vector<uint32_t>& pixels,
              std::string& error);
// The same with one alpha byte a pixel (0 transparent, 255 opaque): RGBA.
bool WritePngWithAlpha(const std::string& path, int width, int height,
                       const std::vector<uint32_t>& pixels, const std::vector<uint8_t>& alpha,
                       std::string& error);

}  // namespace zt
