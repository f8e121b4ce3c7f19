// Screenshots of the display DISPLAY names, taken with the project's
// screenshot tool (a test depends on the zt_screenshot target).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zt::test {

struct Screenshot {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;  // 0x00RRGGBB, rows from the top; empty on failure
  // The pixel at (x, y); 0xFFFFFFFF outside the picture.
  uint32_t At(int x, int y) const;
};

// The whole screen, or with `options` what the tool is given before the
// file name ("--window", "0x1a00003" or "--title", "Clock"); `status`
// receives the tool's wait status.
Screenshot TakeScreenshot(const std::vector<std::string>& options = {}, int* status = nullptr);

}  // namespace zt::test
