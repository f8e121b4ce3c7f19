// A DDE client of Program Manager, for the tests and the benchmark across
// programs:
//   progman_client execute FILE        sends the text of the host file FILE;
//       prints "ack <status word>", or "no server"
//   progman_client request ITEM COUNT  asks COUNT times; prints the first
//       answer's lines ("line <text>"), then "per request <microseconds>"
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "winapi.h"

// Opens a DDE conversation by broadcasting WM_DDE_INITIATE, sends one command text or a run of
// requests, and prints the outcome. The replies arrive at a window that is never shown; its
// procedure leaves them in globals, and Wait pumps messages until the answered flag is set. The
// flag must be cleared before each post, and server must be known by then. The exit code is 2 for
// too few arguments, 1 without a server and 0 otherwise, even when the server refuses.
int WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show);

namespace {

constexpr UINT kGiveUpTimer = 1;
HWND server = nullptr;
bool answered = false;
WORD status = 0;
std::string data;

void Say(const std::string& line) {
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
}

LRESULT CALLBACK ClientProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_DDE_ACK:
      // While server is null, an ack is the reply to the broadcast: wParam is the server's window
      // and lParam holds two atoms to release. After that, the low word of lParam is the status.
      if (!server) {
        server = reinterpret_cast<HWND>(wParam);
        GlobalDeleteAtom(LOWORD(lParam));
        GlobalDeleteAtom(HIWORD(lParam));
        return 0;
      }
      status = LOWORD(lParam);
      answered = true;
      return 0;
    case WM_DDE_DATA: {
      const auto block = HandleFromValue<HGLOBAL>(LOWORD(lParam));
      if (const auto* bytes = static_cast<const char*>(GlobalLock(block))) {
        // The text starts after the four bytes of flags and format at the head of a DDE data
        // block.
        data.assign(bytes + 4, strnlen(bytes + 4, GlobalSize(block) - 4));
        GlobalUnlock(block);
      }
      GlobalFree(block);
      if (HIWORD(lParam)) GlobalDeleteAtom(HIWORD(lParam));
      status = 0x8000;
      answered = true;
      return 0;
    }
    case WM_TIMER: answered = true; return 0;
    default: return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

void Wait(HWND client) {
  SetTimer(client, kGiveUpTimer, 5000, nullptr);
  MSG msg;
  while (!answered && GetMessage(&msg, nullptr, 0, 0)) DispatchMessage(&msg);
  KillTimer(client, kGiveUpTimer);
}

void Execute(HWND client, const char* text) {
  const size_t size = std::strlen(text) + 1;
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, size);
  std::memcpy(GlobalLock(block), text, size);
  GlobalUnlock(block);
  // Cleared before posting, since a flag left over from an earlier answer would end the wait at
  // once.
  answered = false;
  PostMessage(server, WM_DDE_EXECUTE, reinterpret_cast<WPARAM>(client),
              MAKELONG(0, static_cast<WORD>(HandleValue(block))));
  Wait(client);
  // A positive ack has its top bit set and prints as 32768. If the timer ends the wait, status is
  // still 0, so the output is the same as for a refusal.
  Say("ack " + std::to_string(status));
}

void Request(HWND client, const char* item, int count) {
  const auto start = std::chrono::steady_clock::now();
  for (int k = 0; k < count; ++k) {
    answered = false;
    // Each request adds its own reference to the item atom, because the handler of the data reply
    // deletes one.
    PostMessage(server, WM_DDE_REQUEST, reinterpret_cast<WPARAM>(client),
                MAKELONG(CF_TEXT, GlobalAddAtom(item)));
    Wait(client);
  }
  const auto spent = std::chrono::steady_clock::now() - start;
  size_t at = 0;
  while (at < data.size()) {
    const size_t end = data.find("\r\n", at);
    // On a last line without a line break, end is npos and substr stops at the end of the data.
    Say("line " + data.substr(at, end - at));
    if (end == std::string::npos) break;
    at = end + 2;
  }
  const long long us = std::chrono::duration_cast<std::chrono::microseconds>(spent).count();
  Say("per request " + std::to_string(us / (count > 0 ? count : 1)));
}

}  // namespace

int WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int) {
  char verbText[16] = {}, argument[400] = {};
  int count = 0;
  // The widths leave room for the terminating zero. The argument ends at the first space, so a
  // file path must not contain one; a missing count stays 0.
  if (std::sscanf(commandLine, "%15s %399s %d", verbText, argument, &count) < 2) return 2;
  WNDCLASS wc{};
  wc.lpfnWndProc = ClientProc;
  wc.hInstance = instance;
  wc.lpszClassName = "ProgManClient";
  RegisterClass(&wc);
  HWND client =
      CreateWindow("ProgManClient", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, instance, nullptr);
  const ATOM name = GlobalAddAtom("PROGMAN");
  // SendMessage returns after the windows have handled the broadcast, so server is already set
  // here if one answered.
  SendMessage(HWND_BROADCAST, WM_DDE_INITIATE, reinterpret_cast<WPARAM>(client),
              MAKELONG(name, name));
  GlobalDeleteAtom(name);
  if (!server) {
    Say("no server");
    return 1;
  }
  const std::string verb = verbText;
  if (verb == "execute") {
    std::ifstream in(argument, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    Execute(client, text.str().c_str());
  } else if (verb == "request") {
    Request(client, argument, count);
  }
  PostMessage(server, WM_DDE_TERMINATE, reinterpret_cast<WPARAM>(client), 0);
  DestroyWindow(client);
  return 0;
}
