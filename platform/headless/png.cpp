// The composed screen as a PNG file, for looking at.
#include "headless/headless.h"
#include "png/png_writer.h"

namespace zt {

bool HeadlessBackend::WriteScreenPng(const std::string& path) const {
  std::string error;
  return WritePng(path, width_, height_, ComposeScreen(), error);
}

}  // namespace zt
