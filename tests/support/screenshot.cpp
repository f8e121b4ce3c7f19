/*
 * Runs the screenshot tool into a temporary directory and loads the picture before that directory
 * goes.
 */
#include "screenshot.h"

#include "child_program.h"
#include "png_reader.h"
#include "temp_dir.h"

namespace zt::test {

uint32_t Screenshot::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height || pixels.empty()) return 0xFFFFFFFF;
  // Rows follow one another: with a width of 800, (2, 1) is element 802.
  return pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
}

Screenshot TakeScreenshot(const std::vector<std::string>& options, int* status) {
  TempDir dir;
  const std::string file = (dir.path() / "shot.png").string();
  std::vector<std::string> argv{BinaryDir() + "/zt_screenshot"};
  argv.insert(argv.end(), options.begin(), options.end());
  argv.push_back(file);
  RunOutput(argv, status);
  Screenshot shot;
  // Success is judged by the picture alone; the tool's status is only passed on.
  if (!ReadPng(file, shot.width, shot.height, shot.pixels)) shot = Screenshot{};
  return shot;
}

}  // namespace zt::test
