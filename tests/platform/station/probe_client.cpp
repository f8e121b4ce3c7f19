// The probe's clients of plain messages: finding, sending, posting and
// broadcasting; a send to a program that does not answer; the previous
// instance.
#include <chrono>

#include "probe.h"

namespace probe {
namespace {

UINT helloMessage = 0;
bool helloSeen = false;

LRESULT CALLBACK ClientProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == helloMessage && helloMessage) {
    helloSeen = true;
    return 0;
  }
  if (message == kAdd) return static_cast<LRESULT>(wParam) + lParam;
  return DefWindowProc(hwnd, message, wParam, lParam);
}

HWND Server(const std::vector<std::string>& args) {
  return args.empty() ? nullptr : FindWindow(nullptr, args[0].c_str());
}

}  // namespace

int RunTalk(const std::vector<std::string>& args) {
  HWND server = Server(args);
  Say("found " + std::to_string(server != nullptr));
  if (!server) return 1;
  helloMessage = RegisterWindowMessage(kHelloName);
  HWND self = MakeWindow("ProbeClient", "ProbeClient", ClientProc, 300, 40);
  Say("byclass " + std::to_string(FindWindow("probeserver", args[0].c_str()) == server) + " " +
      std::to_string(FindWindow("ProbeClient", args[0].c_str()) == nullptr));
  Say("add " + std::to_string(SendMessage(server, kAdd, 2, 3)));
  Say("callback " +
      std::to_string(SendMessage(server, kCallBack, reinterpret_cast<WPARAM>(self), 4)));
  Say("post " + std::to_string(PostMessage(server, kPosted, 7, 8)));
  Say("name " + std::to_string(RegisterWindowMessage(kSharedName)));
  PostMessage(HWND_BROADCAST, helloMessage, reinterpret_cast<WPARAM>(self), 0);
  Say("hello-here " + std::to_string(PumpUntil([] { return helloSeen; })));
  return 0;
}

// "send TITLE add" asks for a sum; "send TITLE die" asks the server to end
// unanswered. Prints the result and how long the wait took.
int RunSend(const std::vector<std::string>& args) {
  HWND server = Server(args);
  if (!server || args.size() < 2) return 1;
  Say("found 1");
  auto start = std::chrono::steady_clock::now();
  LRESULT result = SendMessage(server, args[1] == "die" ? kDie : kAdd, 20, 22);
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                  start);
  Say("result " + std::to_string(result) + " ms " + std::to_string(ms.count()));
  return 0;
}

// A second copy brings the first one's window (or its last active popup)
// to the top and ends; the first copy shows its window and waits.
int RunInstance(HINSTANCE previous, const std::vector<std::string>& args) {
  if (args.empty()) return 2;
  if (previous) {
    HWND first = FindWindow("ProbeInstance", args[0].c_str());
    if (first) BringWindowToTop(GetLastActivePopup(first));
    Say("second " + std::to_string(first != nullptr));
    return 0;
  }
  HWND hwnd = MakeWindow("ProbeInstance", args[0].c_str(), DefWindowProc, 60, 300);
  Say("first " + Hex(static_cast<LPARAM>(HandleValue(hwnd))));
  MSG msg;
  while (GetMessage(&msg, nullptr, 0, 0)) DispatchMessage(&msg);
  return 0;
}

}  // namespace probe
