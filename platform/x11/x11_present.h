// Pixels to windows: through a shared-memory image (MIT-SHM) when the
// server offers it, through XPutImage otherwise. Internal to platform/x11.
#pragma once

#include "x11/backend_names.h"

#include <X11/Xlib.h>
#include <X11/extensions/XShm.h>

#include "backend/backend.h"

namespace zt::x11 {

class Presenter {
 public:
  Presenter(Display* display, int screen);
  ~Presenter();
  Presenter(const Presenter&) = delete;
  Presenter& operator=(const Presenter&) = delete;

  // False when the screen's visual is not true colour.
  bool usable() const { return visual_ != nullptr; }
  bool sharedMemory() const { return shmAvailable_; }
  // Every pixel of a buffer covers scale x scale pixels of the window.
  void SetScale(int scale) { scale_ = scale; }
  // `damaged` is in the buffer's pixels.
  void Present(Window w, const PixelBuffer& pixels, const ScreenRect& damaged);

 private:
  bool EnsureImage(int width, int height);
  void ReleaseImage();
  bool Direct(const XImage* image) const;
  void Fill(XImage* image, const PixelBuffer& pixels, int left, int top, int width, int height);
  void PutDirect(Window w, const PixelBuffer& pixels, int left, int top, int width, int height);
  void PutConverted(Window w, const PixelBuffer& pixels, int left, int top, int width, int height);

  Display* display_;
  Visual* visual_ = nullptr;
  int depth_ = 0;
  int scale_ = 1;
  GC gc_ = nullptr;
  bool shmAvailable_ = false;
  XShmSegmentInfo shm_{};
  XImage* image_ = nullptr;   // the reused shared-memory image
  XImage* format_ = nullptr;  // a 1 x 1 image of the screen's pixel format, without pixels
  bool direct_ = false;       // that format is the buffers' 0x00RRGGBB
  int shiftRed_ = 0, shiftGreen_ = 0, shiftBlue_ = 0;
  unsigned long maskRed_ = 0, maskGreen_ = 0, maskBlue_ = 0;
};

}  // namespace zt::x11
