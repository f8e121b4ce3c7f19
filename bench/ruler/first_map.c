/* Starts a program and reports when its first top-level window is mapped
 * and when that window's first finished image is on the screen:
 *   zt_first_map [--pixel X Y RRGGBB] PROGRAM [ARGS...]
 * prints "pid PID start SECONDS map SECONDS finished SECONDS" (monotonic
 * clock) on standard output, then leaves the program running.
 *
 * The map is the server's MapNotify on the root window, so the time is the
 * server's, not a poll interval's. After the map the window's drawing is
 * watched through the DAMAGE extension:
 * - with --pixel, the image is finished at the first drawing after which
 *   the window's pixel (X, Y) has the colour RRGGBB (read back from the
 *   server), e.g. a pixel that only the finished picture paints;
 * - without it, the image is finished at the last drawing before the
 *   window stays unchanged for 300 ms (a program that draws once). */
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>
#include <poll.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

enum { kQuietMs = 300, kGiveUpMs = 10000 };

static double Now(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return (double)t.tv_sec + (double)t.tv_nsec / 1e9;
}

static int IgnoreErrors(Display* d, XErrorEvent* e) {
  (void)d;
  (void)e;
  return 0;
}

struct Probe {
  int wanted; /* a pixel was named */
  int x, y;
  unsigned long rgb;
};

static int PixelMatches(Display* d, Window w, const struct Probe* probe) {
  XImage* image = XGetImage(d, w, probe->x, probe->y, 1, 1, AllPlanes, ZPixmap);
  if (!image) return 0;
  unsigned long value = XGetPixel(image, 0, 0) & 0xFFFFFFul;
  XDestroyImage(image);
  return value == probe->rgb;
}

/* Waits for the next event up to `ms` milliseconds; 0 when none came. */
static int NextEvent(Display* d, XEvent* e, int ms) {
  if (!XPending(d)) {
    struct pollfd p = {ConnectionNumber(d), POLLIN, 0};
    if (poll(&p, 1, ms) <= 0) return 0;
  }
  XNextEvent(d, e);
  return 1;
}

static double Finished(Display* d, Window w, int damageEvent, const struct Probe* probe,
                       double map) {
  Damage damage = XDamageCreate(d, w, XDamageReportNonEmpty);
  XSync(d, False);
  if (probe->wanted && PixelMatches(d, w, probe)) return Now();
  double last = map;
  double giveUp = map + kGiveUpMs / 1000.0;
  for (;;) {
    double now = Now();
    if (now > giveUp) return -1;
    int wait = probe->wanted ? (int)((giveUp - now) * 1000) + 1 : kQuietMs;
    XEvent e;
    if (!NextEvent(d, &e, wait)) return probe->wanted ? -1 : last;
    if (e.type != damageEvent + XDamageNotify) continue;
    last = Now();
    XDamageSubtract(d, damage, None, None);
    if (probe->wanted && PixelMatches(d, w, probe)) return last;
  }
}

int main(int argc, char** argv) {
  struct Probe probe = {0, 0, 0, 0};
  int first = 1;
  if (argc > 4 && strcmp(argv[1], "--pixel") == 0) {
    probe.wanted = 1;
    probe.x = atoi(argv[2]);
    probe.y = atoi(argv[3]);
    probe.rgb = strtoul(argv[4], NULL, 16);
    first = 5;
  }
  if (argc <= first) {
    fprintf(stderr, "usage: zt_first_map [--pixel X Y RRGGBB] PROGRAM [ARGS...]\n");
    return 2;
  }
  Display* d = XOpenDisplay(NULL);
  if (!d) return 1;
  int damageEvent = 0, damageError = 0;
  if (!XDamageQueryExtension(d, &damageEvent, &damageError)) {
    fprintf(stderr, "zt_first_map: the display has no DAMAGE extension\n");
    return 1;
  }
  XSetErrorHandler(IgnoreErrors);
  XSelectInput(d, DefaultRootWindow(d), SubstructureNotifyMask);
  XSync(d, False);
  double start = Now();
  pid_t pid = fork();
  if (pid == 0) {
    close(ConnectionNumber(d));
    execvp(argv[first], argv + first);
    _exit(127);
  }
  for (;;) {
    XEvent e;
    XNextEvent(d, &e);
    if (e.type != MapNotify || e.xmap.override_redirect) continue;
    double map = Now();
    double done = Finished(d, e.xmap.window, damageEvent, &probe, map);
    if (done < 0) printf("pid %d start %.6f map %.6f finished -\n", (int)pid, start, map);
    else printf("pid %d start %.6f map %.6f finished %.6f\n", (int)pid, start, map, done);
    fflush(stdout);
    return 0;
  }
}
