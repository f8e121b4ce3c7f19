// A second program on the display that asks a running clock to end, as the
// installer does: it finds the window titled "Zentraver" and sends it the
// registered message "QEV_INSTALL_0" with both parameters 0. Prints
// "sent <result>" or "no window", and ends with 0 when it sent.
#include <cstdio>

#include "winapi.h"

int WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show);

int WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  HWND clock = FindWindow(nullptr, "Zentraver");
  if (!clock) {
    std::printf("no window\n");
    return 1;
  }
  UINT message = RegisterWindowMessage("QEV_INSTALL_0");
  LRESULT result = SendMessage(clock, message, 0, 0);
  std::printf("sent %ld\n", static_cast<long>(result));
  return 0;
}
