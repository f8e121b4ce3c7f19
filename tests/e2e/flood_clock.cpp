// A second program on the display that floods the running clock.
//
// With no arguments it sends the clock every message number with wParam 64 and, as lParam, the
// address of a buffer of its own holding "Zentraver", except the messages that end a program by
// their meaning (WM_CLOSE, WM_DESTROY, WM_QUIT, WM_ENDSESSION and the
// installer's message). Then it asks for the clock's title into a large
// and into a short buffer. Prints "flooded N", "title N TEXT" and
// "short N TEXT GUARD" (GUARD is 1 when nothing was written past the size).
//
// "dde COUNT SIZE" posts COUNT WM_DDE_EXECUTE of a SIZE-byte command block
// from a window of its own, never waiting for an acknowledgement, then
// asks for the clock's title until it answers (the clock works through
// the posts first). Prints "posted N" and "answered TEXT".
//
// "post RATE SECONDS" posts the clock WM_NULL at RATE messages a second for
// SECONDS, in slices of 10 ms, then asks for its title until it answers.
// Prints "posted N in MS ms" and "answered TEXT".
//
// "ddedie acked" opens a DDE conversation with the clock (service
// "Zentraver", topic "Commands"), prints "acked" once the clock answered
// and kills itself with SIGKILL; "ddedie executed" goes on to post an
// EXECUTE of a command line the clock does not know, prints "executed" and
// kills itself before the clock can answer.
#include <sys/mman.h>

#include <csignal>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <thread>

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

// Asks for the clock's title until it answers (each ask waits up to 5 s).
int AskTitle(HWND clock) {
  char title[64] = "";
  for (int tries = 0;
       tries < 60 && !SendMessage(clock, WM_GETTEXT, sizeof title, reinterpret_cast<LPARAM>(title));
       ++tries) {
  }
  std::printf("answered %s\n", title);
  std::fflush(stdout);
  return 0;
}

int FloodDde(HWND clock, int count, DWORD size) {
  WNDCLASS wc{};
  wc.lpfnWndProc = DefWindowProc;
  wc.lpszClassName = "FloodDde";
  RegisterClass(&wc);
  HWND self = CreateWindow("FloodDde", "FloodDde", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                           nullptr, nullptr);
  HGLOBAL commands = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE | GMEM_ZEROINIT, size);
  std::memset(GlobalLock(commands), '[', size - 1);
  GlobalUnlock(commands);
  int posted = 0;
  for (int i = 0; i < count; ++i)
    posted += PostMessage(clock, WM_DDE_EXECUTE, reinterpret_cast<WPARAM>(self),
                          MAKELPARAM(0, HandleValue(commands)));
  std::printf("posted %d\n", posted);
  std::fflush(stdout);
  return AskTitle(clock);
}

int FloodPosts(HWND clock, int rate, int seconds) {
  using Clock = std::chrono::steady_clock;
  constexpr int kSlicesPerSecond = 100;
  const auto start = Clock::now();
  const auto slice = std::chrono::milliseconds(1000 / kSlicesPerSecond);
  long posted = 0;
  for (int i = 0; i < seconds * kSlicesPerSecond; ++i) {
    for (int n = 0; n < rate / kSlicesPerSecond; ++n)
      posted += PostMessage(clock, WM_NULL, static_cast<WPARAM>(n), 0);
    std::this_thread::sleep_until(start + slice * (i + 1));
  }
  const auto ms =
      std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
  std::printf("posted %ld in %ld ms\n", posted, static_cast<long>(ms));
  std::fflush(stdout);
  return AskTitle(clock);
}

HWND ddeServer = nullptr;

LRESULT CALLBACK PartnerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_DDE_ACK && !ddeServer) {
    ddeServer = reinterpret_cast<HWND>(wParam);
    return 0;
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}

int DieInConversation(const std::string& stage) {
  WNDCLASS wc{};
  wc.lpfnWndProc = PartnerProc;
  wc.lpszClassName = "DyingPartner";
  RegisterClass(&wc);
  HWND self = CreateWindow("DyingPartner", "DyingPartner", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                           nullptr, nullptr);
  const ATOM service = GlobalAddAtom("Zentraver"), topic = GlobalAddAtom("Commands");
  SendMessage(HWND_BROADCAST, WM_DDE_INITIATE, reinterpret_cast<WPARAM>(self),
              MAKELONG(service, topic));
  if (!ddeServer) {
    std::printf("no answer\n");
    return 1;
  }
  if (stage == "executed") {
    static const char kLine[] = "/nothing-the-clock-knows";
    HGLOBAL commands = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, sizeof kLine);
    std::memcpy(GlobalLock(commands), kLine, sizeof kLine);
    GlobalUnlock(commands);
    if (!PostMessage(ddeServer, WM_DDE_EXECUTE, reinterpret_cast<WPARAM>(self),
                     MAKELPARAM(0, HandleValue(commands)))) {
      std::printf("not posted\n");
      return 1;
    }
  }
  std::printf("%s\n", stage.c_str());
  std::fflush(stdout);
  raise(SIGKILL);
  return 0;
}

}  // namespace

int WinMain(HINSTANCE, HINSTANCE, LPSTR commandLine, int) {
  HWND clock = FindWindow("Zentraver", "Zentraver");
  std::istringstream words(commandLine);
  std::string mode;
  int count = 0;
  DWORD size = 0;
  if (clock && words >> mode >> count >> size && mode == "dde" && size > 0)
    return FloodDde(clock, count, size);
  if (clock && mode == "ddedie") {
    std::istringstream again(commandLine);
    std::string stage;
    again >> mode >> stage;
    return DieInConversation(stage);
  }
  if (clock && mode == "post" && count > 0 && size > 0)
    return FloodPosts(clock, count, static_cast<int>(size));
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
