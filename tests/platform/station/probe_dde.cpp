// The probe's DDE client, the way the installer talks to its group
// server: a broadcast initiate answered inside the send, requests answered
// with data blocks under each freeing rule, an execute whose block comes
// back in the acknowledgement, and the terminate.
#include <cstring>

#include "probe.h"

namespace probe {
namespace {

HWND server = nullptr;
bool linked = false;
bool terminated = false;
HGLOBAL data = nullptr;  // the last DATA block received
ATOM dataItem = 0;
bool acked = false;
LPARAM ackParam = 0;

LRESULT CALLBACK ClientProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_DDE_ACK:
      if (!linked) {
        linked = true;
        server = reinterpret_cast<HWND>(wParam);
        GlobalDeleteAtom(LOWORD(lParam));
        GlobalDeleteAtom(HIWORD(lParam));
      } else {
        acked = true;
        ackParam = lParam;
      }
      return 0;
    case WM_DDE_DATA:
      data = HandleFromValue<HGLOBAL>(LOWORD(lParam));
      dataItem = HIWORD(lParam);
      return 0;
    case WM_DDE_TERMINATE: terminated = true; return 0;
    default: return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

bool Valid(HGLOBAL h) {
  return GlobalSize(h) != 0;
}

// Requests `item` and waits for its data; "" when none came.
std::string Request(HWND self, const char* item) {
  data = nullptr;
  ATOM atom = GlobalAddAtom(item);
  PostMessage(server, WM_DDE_REQUEST, reinterpret_cast<WPARAM>(self), MAKELPARAM(CF_TEXT, atom));
  if (!PumpUntil([] { return data != nullptr; })) return "";
  auto* d = static_cast<DDEDATA*>(GlobalLock(data));
  WORD flags;
  std::memcpy(&flags, d, 2);
  bool textOk =
      d->cfFormat == CF_TEXT && std::strcmp(reinterpret_cast<char*>(d->Value), kGroups) == 0;
  GlobalUnlock(data);
  return "text-ok=" + std::to_string(textOk) + " flags=" + Hex(flags);
}

void Ack(HWND self, WORD status) {
  PostMessage(server, WM_DDE_ACK, reinterpret_cast<WPARAM>(self), MAKELPARAM(status, dataItem));
}

void Initiate(HWND self, const std::string& title) {
  ATOM application = GlobalAddAtom(kDdeApplication), topic = GlobalAddAtom(kDdeTopic);
  SendMessage(HWND_BROADCAST, WM_DDE_INITIATE, reinterpret_cast<WPARAM>(self),
              MAKELPARAM(application, topic));
  GlobalDeleteAtom(application);
  GlobalDeleteAtom(topic);
  Say("link " + std::to_string(linked) +
      " server=" + std::to_string(server && server == FindWindow(nullptr, title.c_str())));
}

void Execute(HWND self, const char* command) {
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, std::strlen(command) + 1);
  std::strcpy(static_cast<char*>(GlobalLock(h)), command);
  GlobalUnlock(h);
  acked = false;
  PostMessage(server, WM_DDE_EXECUTE, reinterpret_cast<WPARAM>(self),
              MAKELPARAM(0, HandleValue(h)));
  bool came = PumpUntil([] { return acked; });
  std::string line = "exec-ack " + std::to_string(came) + " status=" + Hex(LOWORD(ackParam)) +
                     " own-handle=" + std::to_string(HIWORD(ackParam) == HandleValue(h)) +
                     " valid=" + std::to_string(GlobalSize(h) == std::strlen(command) + 1);
  Say(line + " freed=" + std::to_string(GlobalFree(h) == nullptr));
}

}  // namespace

int RunDde(const std::vector<std::string>& args) {
  if (args.empty()) return 2;
  HWND self = MakeWindow("ProbeDde", "ProbeDde", ClientProc, 300, 200);
  Initiate(self, args[0]);
  if (!linked) return 1;
  // fRelease and fAckReq: a positive ACK hands the block to this program.
  Say("release " + Request(self, "RELEASE"));
  Ack(self, 0x8000);
  Say("release-freed " + std::to_string(GlobalFree(data) == nullptr));
  // The same refused: the block stays the server's, this copy goes.
  Say("refuse " + Request(self, "RELEASE"));
  Ack(self, 0);
  Say("refuse-copy-valid " + std::to_string(Valid(data)));
  // fAckReq alone: the server keeps its block and frees it after the ACK.
  Say("keep " + Request(self, "KEEP"));
  Ack(self, 0x8000);
  Say("keep-copy-valid " + std::to_string(Valid(data)));
  // fRelease alone: this program owns the block at once.
  Say("give " + Request(self, "GIVE"));
  Say("give-freed " + std::to_string(GlobalFree(data) == nullptr));
  Execute(self, "[CreateGroup(Probe)][ShowGroup(Probe,1)]");
  PostMessage(server, WM_DDE_TERMINATE, reinterpret_cast<WPARAM>(self), 0);
  Say("terminated " + std::to_string(PumpUntil([] { return terminated; })));
  return 0;
}

}  // namespace probe
