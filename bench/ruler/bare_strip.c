/* The floor for the clock's job: a bare Xlib strip 1270 x 22 at the bottom
 * of the screen that blocks in poll() and repaints 10 x 22 pixels every
 * 5 seconds. With ZT_FIRST_PAINT_STAMP set it prints the monotonic time of
 * its first Expose-driven paint to standard error, as the clock does. */
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

enum { kWidth = 1270, kHeight = 22, kStrip = 10, kTickMs = 5000 };

static long long NowMs(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return (long long)t.tv_sec * 1000 + t.tv_nsec / 1000000;
}

static void StampFirstPaint(void) {
  static int done;
  struct timespec t;
  if (done || !getenv("ZT_FIRST_PAINT_STAMP")) return;
  done = 1;
  clock_gettime(CLOCK_MONOTONIC, &t);
  fprintf(stderr, "first-paint %lld.%09ld\n", (long long)t.tv_sec, t.tv_nsec);
}

/* Fills the strip's pixels with a colour that changes every tick and puts
 * them on the window. */
static void PutStrip(Display* d, Window w, GC gc, XImage* image, int x, unsigned colour) {
  for (int row = 0; row < kHeight; ++row)
    for (int col = 0; col < kStrip; ++col) XPutPixel(image, col, row, colour);
  XPutImage(d, w, gc, image, 0, 0, x, 0, kStrip, kHeight);
  XFlush(d);
}

int main(void) {
  Display* d = XOpenDisplay(NULL);
  if (!d) return 1;
  int screen = DefaultScreen(d);
  Window w = XCreateSimpleWindow(d, RootWindow(d, screen), 5, DisplayHeight(d, screen) - kHeight,
                                 kWidth, kHeight, 0, 0, 0xC0C0C0);
  XStoreName(d, w, "bare strip");
  XSelectInput(d, w, ExposureMask);
  XMapWindow(d, w);
  GC gc = XCreateGC(d, w, 0, NULL);
  char* data = calloc(kStrip * kHeight, 4);
  XImage* image = XCreateImage(d, DefaultVisual(d, screen), (unsigned)DefaultDepth(d, screen),
                               ZPixmap, 0, data, kStrip, kHeight, 32, 0);
  struct pollfd fd = {ConnectionNumber(d), POLLIN, 0};
  long long due = NowMs() + kTickMs;
  int x = 100;
  for (;;) {
    while (XPending(d)) {
      XEvent e;
      XNextEvent(d, &e);
      if (e.type == Expose && e.xexpose.count == 0) {
        XSetForeground(d, gc, 0x008080);
        XFillRectangle(d, w, gc, 0, 0, (unsigned)x, kHeight);
        XFlush(d);
        StampFirstPaint();
      }
    }
    long long wait = due - NowMs();
    if (wait > 0 && poll(&fd, 1, (int)wait) > 0) continue;
    if (NowMs() < due) continue;
    due += kTickMs;
    PutStrip(d, w, gc, image, x, x & 1 ? 0x008080 : 0x00A0A0);
    x = x < kWidth - kStrip ? x + 1 : 100;
  }
}
