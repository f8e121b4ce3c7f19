// A second program on the display that sends the running clock every
// message number with wParam 64 and, as lParam, the address of a buffer of
// its own holding "Zentraver", except the messages that end a program by
// their meaning (WM_CLOSE, WM_DESTROY, WM_QUIT, WM_ENDSESSION and the
// installer's message). Then it asks for the clock's title into a large
// and into a short buffer. Prints "flooded N", "title N TEXT" and
// "short N TEXT GUARD" (GUARD is 1 when nothing was written past the size).
#include <sys/mman.h>

#include <cstdio>
#include <cstring>

#include "winapi.h"

int WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show);

namespace {

// The buffer lies at an address whose high word, read as a point, is far
// below the clock's strip, so mouse messages hit nothing; the address means
// nothing in the clock's process.
char* PointerLikeBuffer() {
  void* wanted = reinterpret_cast<void*>(0x5A5A0000ul);
  void* got = mmap(wanted, 0x10000, PROT_READ | PROT_WRITE,
                   MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED_NOREPLACE, -1, 0);
  return got == MAP_FAILED ? nullptr : static_cast<char*>(got);
}

bool EndsTheProgram(UINT message, UINT installer) {
  return message == WM_CLOSE || message == WM_DESTROY || message == WM_QUIT ||
         message == WM_ENDSESSION || message == installer;
}

}  // namespace

int WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  HWND clock = FindWindow("Zentraver", "Zentraver");
  char* buffer = PointerLikeBuffer();
  if (!clock || !buffer) {
    std::printf("no window or no buffer\n");
    return 1;
  }
  UINT installer = RegisterWindowMessage("QEV_INSTALL_0");
  int flooded = 0;
  for (UINT message = 0; message <= 0xFFFF; ++message) {
    if (EndsTheProgram(message, installer)) continue;
    std::strcpy(buffer, "Zentraver");
    SendMessage(clock, message, 64, reinterpret_cast<LPARAM>(buffer));
    ++flooded;
  }
  std::printf("flooded %d\n", flooded);

  std::memset(buffer, '#', 64);
  LRESULT n = SendMessage(clock, WM_GETTEXT, 64, reinterpret_cast<LPARAM>(buffer));
  std::printf("title %ld %s\n", static_cast<long>(n), buffer);
  std::memset(buffer, '#', 64);
  n = SendMessage(clock, WM_GETTEXT, 4, reinterpret_cast<LPARAM>(buffer));
  const bool guard = buffer[4] == '#';
  std::printf("short %ld %s %d\n", static_cast<long>(n), buffer, guard ? 1 : 0);
  std::fflush(stdout);
  return 0;
}
