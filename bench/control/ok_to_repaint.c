/* Presses Enter (the focused applet's OK) through XTest and reports when
 * the pixels of a window's area first change:
 *   zt_ok_to_repaint WINDOW X Y WIDTH HEIGHT
 * prints "ms MILLISECONDS" (monotonic clock, from the key press to the
 * first changed image), or "unchanged" after 2 s. The area is read again
 * and again with XGetImage, so the figure is at most one read late. */
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

static double NowMs(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return (double)t.tv_sec * 1e3 + (double)t.tv_nsec / 1e6;
}

static int SameImage(XImage* a, XImage* b) {
  for (int y = 0; y < a->height; ++y)
    for (int x = 0; x < a->width; ++x)
      if (XGetPixel(a, x, y) != XGetPixel(b, x, y)) return 0;
  return 1;
}

int main(int argc, char** argv) {
  if (argc != 6) {
    fprintf(stderr, "usage: zt_ok_to_repaint WINDOW X Y WIDTH HEIGHT\n");
    return 2;
  }
  Display* d = XOpenDisplay(NULL);
  if (!d) return 1;
  Window w = (Window)strtoul(argv[1], NULL, 0);
  int x = atoi(argv[2]), y = atoi(argv[3]);
  unsigned width = (unsigned)atoi(argv[4]), height = (unsigned)atoi(argv[5]);
  XImage* before = XGetImage(d, w, x, y, width, height, AllPlanes, ZPixmap);
  if (!before) return 1;
  KeyCode enter = XKeysymToKeycode(d, XK_Return);
  double start = NowMs();
  XTestFakeKeyEvent(d, enter, True, 0);
  XTestFakeKeyEvent(d, enter, False, 0);
  XFlush(d);
  while (NowMs() - start < 2000) {
    XImage* now = XGetImage(d, w, x, y, width, height, AllPlanes, ZPixmap);
    if (!now) return 1;
    int same = SameImage(before, now);
    XDestroyImage(now);
    if (!same) {
      printf("ms %.2f\n", NowMs() - start);
      return 0;
    }
  }
  printf("unchanged\n");
  return 0;
}
