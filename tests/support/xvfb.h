// A private X server for a test, and what the X tools tell of its screen.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

#include "temp_dir.h"

namespace zt::test {

// An Xvfb server of its own on a free display number; DISPLAY points at
// it while the object lives, and so do XDG_DATA_HOME and XDG_CONFIG_HOME at
// a fresh directory: a program started on the display (Program Manager)
// writes the desktop's menu there, never into the user's.
class XvfbServer {
 public:
  XvfbServer(int width = 800, int height = 600);
  ~XvfbServer();
  XvfbServer(const XvfbServer&) = delete;
  XvfbServer& operator=(const XvfbServer&) = delete;
  bool running() const { return pid_ > 0 && !display_.empty(); }
  const std::string& display() const { return display_; }
  void Kill();

 private:
  pid_t pid_ = -1;
  std::string display_;
  TempDir desktopHome_;
  std::optional<std::string> dataHome_, configHome_;  // as they were
};

// The titles of the display's top-level windows, top first (xwininfo).
std::vector<std::string> StackedTitles();

}  // namespace zt::test
