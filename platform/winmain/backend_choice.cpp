/*
 * Picks the backend from the environment and from what the build includes. ZT_BACKEND=headless is
 * tested first, so that choice needs no DISPLAY; any other value, or none, leads to X11. A backend
 * left out of the build gives null with the reason in error.
 */
#include "winmain/backend_choice.h"

#include <cstdlib>
#include <cstring>

#ifdef ZT_HAVE_HEADLESS
#include "headless/headless.h"
#endif
#ifdef ZT_HAVE_X11
#include "x11/x11_backend.h"
#endif

namespace zt {
namespace {

#ifdef ZT_HAVE_HEADLESS
// ZT_HEADLESS_SCREEN=WxH sets the headless screen; 1024x768 otherwise.
void HeadlessScreenSize(int& width, int& height) {
  width = 1024;
  height = 768;
  const char* size = std::getenv("ZT_HEADLESS_SCREEN");
  int w = 0, h = 0;
  // Both numbers must parse and be positive, or the default stays whole: 800x600 is taken, while
  // 800 or 800x0 leaves 1024x768.
  if (size && std::sscanf(size, "%dx%d", &w, &h) == 2 && w > 0 && h > 0) {
    width = w;
    height = h;
  }
}
#endif

}  // namespace

std::unique_ptr<Backend> ChooseBackend(std::string& error) {
  const char* kind = std::getenv("ZT_BACKEND");
  bool headless = kind && std::strcmp(kind, "headless") == 0;
  if (headless) {
#ifdef ZT_HAVE_HEADLESS
    int width, height;
    HeadlessScreenSize(width, height);
    return CreateHeadlessBackend(width, height);
#else
    error = "this build has no headless backend";
    return nullptr;
#endif
  }
#ifdef ZT_HAVE_X11
  if (!std::getenv("DISPLAY")) {
    error = "no X display: set DISPLAY (or ZT_BACKEND=headless)";
    return nullptr;
  }
  auto backend = CreateX11Backend();
  if (!backend) error = "cannot open the X display";
  return backend;
#else
  error = "this build has no X11 backend";
  return nullptr;
#endif
}

}  // namespace zt
