/* Starts a program and reports when its first top-level window is mapped:
 *   zt_first_map PROGRAM [ARGS...]
 * prints "pid PID start SECONDS map SECONDS" (monotonic clock) on standard
 * output as soon as the server reports the map, then leaves the program
 * running. Watching the root window's MapNotify needs no polling, so the
 * time is the server's, not a poll interval's. */
#include <X11/Xlib.h>
#include <stdio.h>
#include <time.h>
#include <unistd.h>

static double Now(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return (double)t.tv_sec + (double)t.tv_nsec / 1e9;
}

int main(int argc, char** argv) {
  if (argc < 2) {
    fprintf(stderr, "usage: zt_first_map PROGRAM [ARGS...]\n");
    return 2;
  }
  Display* d = XOpenDisplay(NULL);
  if (!d) return 1;
  XSelectInput(d, DefaultRootWindow(d), SubstructureNotifyMask);
  XSync(d, False);
  double start = Now();
  pid_t pid = fork();
  if (pid == 0) {
    close(ConnectionNumber(d));
    execvp(argv[1], argv + 1);
    _exit(127);
  }
  for (;;) {
    XEvent e;
    XNextEvent(d, &e);
    if (e.type != MapNotify || e.xmap.override_redirect) continue;
    printf("pid %d start %.6f map %.6f\n", (int)pid, start, Now());
    fflush(stdout);
    return 0;
  }
}
