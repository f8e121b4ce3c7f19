#include "x11/backend_names.h"

#include "x11/x11_present.h"

#include <X11/Xutil.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>

#include "x11/x11_connection.h"

namespace zt::x11 {
namespace {

// Where the top bit of an 8-bit channel goes in a pixel with this mask.
int ChannelShift(unsigned long mask) {
  return mask ? std::bit_width(mask) - 8 : 0;
}

// Areas up to this many pixels (16 KiB) go by XPutImage without waiting.
constexpr int kSmallPixels = 4096;

unsigned long Scale(uint32_t channel, int shift, unsigned long mask) {
  unsigned long v = shift >= 0 ? static_cast<unsigned long>(channel) << shift
                               : static_cast<unsigned long>(channel) >> -shift;
  return v & mask;
}

}  // namespace

Presenter::Presenter(Display* display, int screen) : display_(display) {
  Visual* visual = DefaultVisual(display, screen);
  if (visual->c_class != TrueColor) return;
  visual_ = visual;
  depth_ = DefaultDepth(display, screen);
  maskRed_ = visual->red_mask;
  maskGreen_ = visual->green_mask;
  maskBlue_ = visual->blue_mask;
  shiftRed_ = ChannelShift(maskRed_);
  shiftGreen_ = ChannelShift(maskGreen_);
  shiftBlue_ = ChannelShift(maskBlue_);
  gc_ = XCreateGC(display, RootWindow(display, screen), 0, nullptr);
  format_ = XCreateImage(display, visual, static_cast<unsigned>(depth_), ZPixmap, 0, nullptr, 1, 1,
                         32, 0);
  direct_ = format_ && Direct(format_);
  // ZT_X11_NO_SHM=1 takes the XPutImage path, for tests and remote use.
  const char* noShm = std::getenv("ZT_X11_NO_SHM");
  shmAvailable_ = XShmQueryExtension(display) == True && !(noShm && *noShm && *noShm != '0');
}

Presenter::~Presenter() {
  ReleaseImage();
  if (format_) XDestroyImage(format_);
  if (gc_) XFreeGC(display_, gc_);
}

void Presenter::ReleaseImage() {
  if (!image_) return;
  XShmDetach(display_, &shm_);
  XSync(display_, False);
  image_->data = nullptr;
  XDestroyImage(image_);
  shmdt(shm_.shmaddr);
  image_ = nullptr;
}

bool Presenter::EnsureImage(int width, int height) {
  if (image_ && image_->width >= width && image_->height >= height) return true;
  int w = std::max(width, image_ ? image_->width : 0);
  int h = std::max(height, image_ ? image_->height : 0);
  ReleaseImage();
  XImage* image =
      XShmCreateImage(display_, visual_, static_cast<unsigned>(depth_), ZPixmap, nullptr, &shm_,
                      static_cast<unsigned>(w), static_cast<unsigned>(h));
  if (!image) return shmAvailable_ = false;
  shm_.shmid =
      shmget(IPC_PRIVATE, static_cast<size_t>(image->bytes_per_line) * h, IPC_CREAT | 0600);
  void* addr = shm_.shmid >= 0 ? shmat(shm_.shmid, nullptr, 0) : reinterpret_cast<void*>(-1);
  if (addr == reinterpret_cast<void*>(-1)) {
    if (shm_.shmid >= 0) shmctl(shm_.shmid, IPC_RMID, nullptr);
    XDestroyImage(image);
    return shmAvailable_ = false;
  }
  shm_.shmaddr = image->data = static_cast<char*>(addr);
  shm_.readOnly = False;
  int error;
  {
    ErrorTrap trap(display_);
    XShmAttach(display_, &shm_);
    error = trap.error();
  }
  // The segment goes away once both sides have detached.
  shmctl(shm_.shmid, IPC_RMID, nullptr);
  if (error != Success) {  // e.g. a server on another machine
    image->data = nullptr;
    XDestroyImage(image);
    shmdt(addr);
    return shmAvailable_ = false;
  }
  image_ = image;
  return true;
}

// 0x00RRGGBB pixels in memory are already the image's pixels.
bool Presenter::Direct(const XImage* image) const {
  return image->bits_per_pixel == 32 && maskRed_ == 0xFF0000 && maskGreen_ == 0xFF00 &&
         maskBlue_ == 0xFF &&
         image->byte_order == (std::endian::native == std::endian::little ? LSBFirst : MSBFirst);
}

// Fills the image with the buffer's rectangle, each pixel repeated
// scale x scale times.
void Presenter::Fill(XImage* image, const PixelBuffer& pixels, int left, int top, int width,
                     int height) {
  bool direct = Direct(image);
  const int s = scale_;
  for (int y = 0; y < height * s; ++y) {
    const uint32_t* src = pixels.pixels + static_cast<size_t>(top + y / s) * pixels.stride + left;
    char* row = image->data + static_cast<size_t>(y) * image->bytes_per_line;
    if (direct && s == 1) {
      std::memcpy(row, src, static_cast<size_t>(width) * 4);
      continue;
    }
    if (direct) {
      auto* out = reinterpret_cast<uint32_t*>(row);
      for (int x = 0; x < width * s; ++x) out[x] = src[x / s];
      continue;
    }
    for (int x = 0; x < width * s; ++x) {
      uint32_t p = src[x / s];
      unsigned long v = Scale((p >> 16) & 0xFF, shiftRed_, maskRed_) |
                        Scale((p >> 8) & 0xFF, shiftGreen_, maskGreen_) |
                        Scale(p & 0xFF, shiftBlue_, maskBlue_);
      XPutPixel(image, x, y, v);
    }
  }
}

void Presenter::Present(Window w, const PixelBuffer& pixels, const ScreenRect& damaged) {
  if (!visual_ || !pixels.pixels) return;
  int left = std::max(damaged.left, 0), top = std::max(damaged.top, 0);
  int right = std::min(damaged.right, pixels.width);
  int bottom = std::min(damaged.bottom, pixels.height);
  int width = right - left, height = bottom - top;
  if (width <= 0 || height <= 0) return;
  // A small area travels in the request itself and needs no round trip, so
  // a clock's strip repainted at idle costs no wake-up for a reply, nor a
  // flush of its own.
  const bool small = width * height <= kSmallPixels;
  const int s = scale_;
  if (!small && shmAvailable_ && EnsureImage(width * s, height * s)) {
    Fill(image_, pixels, left, top, width, height);
    XShmPutImage(display_, w, gc_, image_, 0, 0, left * s, top * s,
                 static_cast<unsigned>(width * s), static_cast<unsigned>(height * s), False);
    XSync(display_, False);  // the segment is written again by the next call
    return;
  }
  if (direct_ && s == 1) PutDirect(w, pixels, left, top, width, height);
  else PutConverted(w, pixels, left, top, width, height);
  // A small area stays in Xlib's buffer with whatever else the program
  // draws before it next waits; the wait sends it all at once.
  if (!small) XSync(display_, False);  // on the screen before anyone looks, as with MIT-SHM
}

// The buffer already has the screen's layout: Xlib takes the rectangle
// straight from it into the request, with no image made or filled.
void Presenter::PutDirect(Window w, const PixelBuffer& pixels, int left, int top, int width,
                          int height) {
  XImage image = *format_;
  image.width = pixels.width;
  image.height = pixels.height;
  image.bytes_per_line = pixels.stride * 4;
  image.data = reinterpret_cast<char*>(pixels.pixels);
  XPutImage(display_, w, gc_, &image, left, top, left, top, static_cast<unsigned>(width),
            static_cast<unsigned>(height));
}

void Presenter::PutConverted(Window w, const PixelBuffer& pixels, int left, int top, int width,
                             int height) {
  const int s = scale_;
  XImage* image =
      XCreateImage(display_, visual_, static_cast<unsigned>(depth_), ZPixmap, 0, nullptr,
                   static_cast<unsigned>(width * s), static_cast<unsigned>(height * s), 32, 0);
  if (!image) return;
  image->data =
      static_cast<char*>(std::malloc(static_cast<size_t>(image->bytes_per_line) * height * s));
  if (!image->data) {
    XDestroyImage(image);
    return;
  }
  Fill(image, pixels, left, top, width, height);
  XPutImage(display_, w, gc_, image, 0, 0, left * s, top * s, static_cast<unsigned>(width * s),
            static_cast<unsigned>(height * s));
  XDestroyImage(image);  // frees the pixels too
}

}  // namespace zt::x11
