// zt_screenshot: the whole screen, or one window, to a PNG file.
//   zt_screenshot [--window ID | --title TITLE] OUTPUT.png
// The window is taken as it appears on the screen (what covers it is in
// the picture too), cut to the screen. Uses the display named by DISPLAY.
#include "x11/backend_names.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "backend/station.h"
#include "png/png_writer.h"
#include "x11/x11_backend.h"

namespace {

// Exit code 2 marks a wrong command line; failures of the work itself return 1.
int Usage() {
  std::fprintf(stderr, "usage: zt_screenshot [--window ID | --title TITLE] OUTPUT.png\n");
  return 2;
}

// Scales one colour field of a pixel to 0..255. With mask 0xF800 the shift is 11 and max is 31, so
// a field of 31 gives 255 and one of 16 gives 131. An empty mask returns early, since it would
// leave max at 0 and divide by it.
uint32_t Channel(unsigned long pixel, unsigned long mask) {
  if (!mask) return 0;
  int shift = std::countr_zero(mask);
  unsigned long max = mask >> shift;
  return static_cast<uint32_t>(((pixel & mask) >> shift) * 255 / max);
}

// The window named by title through the station, which knows every
// program's top-level windows.
unsigned long WindowByTitle(const std::string& title) {
  // The backend lives only for this lookup; main uses the returned id on a connection of its own.
  auto backend = zt::CreateX11Backend();
  if (!backend || !zt::CurrentStation()) return 0;
  return zt::CurrentStation()->FindTopLevel(nullptr, &title);
}

bool Capture(Display* d, unsigned long window, std::string& error, int& width, int& height,
             std::vector<uint32_t>& out) {
  Window root = DefaultRootWindow(d);
  int x = 0, y = 0;
  width = DisplayWidth(d, DefaultScreen(d));
  height = DisplayHeight(d, DefaultScreen(d));
  if (window) {
    XWindowAttributes a;
    Window child;
    if (!XGetWindowAttributes(d, window, &a) ||
        !XTranslateCoordinates(d, window, root, 0, 0, &x, &y, &child)) {
      error = "no such window";
      return false;
    }
    // The far edges are taken before x and y are clamped. A window at x = -50, 200 wide, on a 1024
    // wide screen has right = 150, then x = 0 and width = 150. Clamping first would give 200 and
    // take in pixels beside the window.
    int right = std::min(x + a.width, width), bottom = std::min(y + a.height, height);
    x = std::max(x, 0);
    y = std::max(y, 0);
    width = right - x;
    height = bottom - y;
    if (width <= 0 || height <= 0) {
      error = "the window is off the screen";
      return false;
    }
  }
  // Reads from the root window, not the window itself, which is why x and y were translated to
  // root coordinates.
  XImage* image = XGetImage(d, root, x, y, static_cast<unsigned>(width),
                            static_cast<unsigned>(height), AllPlanes, ZPixmap);
  if (!image) {
    error = "the screen cannot be read";
    return false;
  }
  Visual* v = DefaultVisual(d, DefaultScreen(d));
  out.resize(static_cast<size_t>(width) * height);
  for (int row = 0; row < height; ++row)
    for (int col = 0; col < width; ++col) {
      unsigned long p = XGetPixel(image, col, row);
      // Packs red, green and blue as 0xRRGGBB, row by row from the top.
      out[static_cast<size_t>(row) * width + col] =
          Channel(p, v->red_mask) << 16 | Channel(p, v->green_mask) << 8 | Channel(p, v->blue_mask);
    }
  XDestroyImage(image);
  return true;
}

// Xlib's default handler ends the process on a protocol error. With this one a bad window id makes
// XGetWindowAttributes return 0, and Capture can report it.
int ErrorQuietly(Display*, XErrorEvent*) {
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  unsigned long window = 0;
  std::string output;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    // An option in last place has no value, fails this test and, starting with a dash, ends in
    // Usage.
    if ((arg == "--window" || arg == "--title") && i + 1 < argc) {
      std::string value = argv[++i];
      // Base 0 accepts decimal and 0x hexadecimal ids. Text that is no number gives 0, which is
      // reported like an unknown title.
      window = arg == "--window" ? std::strtoul(value.c_str(), nullptr, 0) : WindowByTitle(value);
      if (!window) {
        std::fprintf(stderr, "zt_screenshot: no window %s\n", value.c_str());
        return 1;
      }
    } else if (output.empty() && !arg.empty() && arg[0] != '-') {
      output = arg;
    } else {
      return Usage();
    }
  }
  if (output.empty()) return Usage();
  Display* d = XOpenDisplay(nullptr);
  if (!d) {
    std::fprintf(stderr, "zt_screenshot: cannot open the X display\n");
    return 1;
  }
  XSetErrorHandler(ErrorQuietly);
  std::string error;
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;
  // WritePng runs only after a successful capture, so a failed one leaves the output file
  // untouched.
  bool ok = Capture(d, window, error, width, height, pixels) &&
            zt::WritePng(output, width, height, pixels, error);
  XCloseDisplay(d);
  if (!ok) {
    std::fprintf(stderr, "zt_screenshot: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
