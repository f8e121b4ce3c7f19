// The probe's server: answers sends and posts, takes part in broadcasts
// and serves a DDE conversation. Every block it handles is checked for
// whether it is still this program's after the protocol says so.
#include <cstdlib>
#include <cstring>
#include <map>

#include "probe.h"

namespace probe {
namespace {

// Goes out as wParam of each DDE message, which tells the client whom to answer. It is set once
// MakeWindow has returned, before the message loop runs.
HWND self = nullptr;
UINT helloMessage = 0;
// Keyed by the item atom, because the ACK names the item and not the block.
std::map<ATOM, HGLOBAL> pendingData;  // DATA blocks waiting for their ACK

std::string AtomName(ATOM atom) {
  char name[64] = "";
  GlobalGetAtomName(atom, name, sizeof name);
  return name;
}

bool Valid(HGLOBAL h) {
  return GlobalSize(h) != 0;
}

// The flags word of the answer to a request for `item`.
WORD DataFlags(const std::string& item) {
  // Worked out: RELEASE gives 0xb000, KEEP 0x9000 and GIVE 0x3000, which the client prints back as
  // its flags.
  const WORD response = 0x1000, release = 0x2000, ackReq = 0x8000;
  if (item == "RELEASE") return response | release | ackReq;
  if (item == "KEEP") return response | ackReq;
  return response | release;  // GIVE: the client owns it at once
}

void Answer(HWND client, ATOM item) {
  std::string name = AtomName(item);
  // The 4 bytes are the flags word and the format word ahead of Value. sizeof kGroups counts the
  // terminating zero, which the client's strcmp relies on.
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, 4 + sizeof kGroups);
  auto* data = static_cast<DDEDATA*>(GlobalLock(h));
  WORD flags = DataFlags(name);
  std::memcpy(data, &flags, 2);
  data->cfFormat = CF_TEXT;
  std::memcpy(data->Value, kGroups, sizeof kGroups);
  GlobalUnlock(h);
  // A failed post leaves the block with this program, and no ACK will come for it, so it is freed
  // here.
  if (!PostMessage(client, WM_DDE_DATA, reinterpret_cast<WPARAM>(self),
                   MAKELPARAM(HandleValue(h), item))) {
    GlobalFree(h);
    return;
  }
  // With fAckReq the block's fate is open until the ACK, so the handle is kept. Without it the
  // post has already given the block away and the line should report valid=0.
  if (flags & 0x8000) pendingData[item] = h;
  else Say("gave valid=" + std::to_string(Valid(h)));
}

void DataAcked(WORD status, ATOM item) {
  auto it = pendingData.find(item);
  if (it == pendingData.end()) return;
  HGLOBAL h = it->second;
  pendingData.erase(it);
  std::string line =
      "data-ack " + AtomName(item) + " " + Hex(status) + " valid=" + std::to_string(Valid(h));
  // After an accepted RELEASE the handle is already dead here and the line ends at valid=0; a
  // refused RELEASE or a KEEP is still this program's to free.
  if (Valid(h)) line += " freed=" + std::to_string(GlobalFree(h) == nullptr);
  Say(line);
}

void Execute(HWND client, HGLOBAL commands) {
  // Copied before the ACK is posted, because that post takes the block away from this program. The
  // size less one leaves out the terminating zero.
  std::string text(static_cast<const char*>(GlobalLock(commands)), GlobalSize(commands) - 1);
  GlobalUnlock(commands);
  PostMessage(client, WM_DDE_ACK, reinterpret_cast<WPARAM>(self),
              MAKELPARAM(0x8000, HandleValue(commands)));
  Say("execute " + text + " copy-valid=" + std::to_string(Valid(commands)));
}

LRESULT Dde(HWND client, UINT message, LPARAM lParam) {
  switch (message) {
    case WM_DDE_INITIATE:
      // The application name is compared without case and another name gets no answer; the topic
      // is printed but not compared.
      if (lstrcmpi(AtomName(LOWORD(lParam)).c_str(), kDdeApplication) == 0) {
        Say("initiate " + AtomName(HIWORD(lParam)));
        // Sent, not posted: the client looks at its link as soon as its broadcast returns. The two
        // atoms added here are deleted by the client when it takes the ACK.
        SendMessage(client, WM_DDE_ACK, reinterpret_cast<WPARAM>(self),
                    MAKELPARAM(GlobalAddAtom(kDdeApplication), GlobalAddAtom(kDdeTopic)));
      }
      return 0;
    case WM_DDE_REQUEST: Answer(client, HIWORD(lParam)); return 0;
    case WM_DDE_ACK: DataAcked(LOWORD(lParam), HIWORD(lParam)); return 0;
    case WM_DDE_EXECUTE: Execute(client, HandleFromValue<HGLOBAL>(HIWORD(lParam))); return 0;
    case WM_DDE_TERMINATE:
      PostMessage(client, WM_DDE_TERMINATE, reinterpret_cast<WPARAM>(self), 0);
      Say("terminate");
      return 0;
    default: return 0;
  }
}

LRESULT CALLBACK ServerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message >= WM_DDE_FIRST && message <= WM_DDE_LAST)
    return Dde(reinterpret_cast<HWND>(wParam), message, lParam);
  // The second test keeps message 0 from matching while nothing is registered.
  if (message == helloMessage && helloMessage) {
    Say("hello " + Hex(static_cast<LPARAM>(wParam)));
    return 0;
  }
  switch (message) {
    case kAdd: return static_cast<LRESULT>(wParam) + lParam;
    // The caller is itself waiting in SendMessage and has to answer kAdd meanwhile. With lParam 4
    // the result is 10 * (4 + 1) = 50.
    case kCallBack: return 10 * SendMessage(reinterpret_cast<HWND>(wParam), kAdd, lParam, 1);
    case kPosted: Say("posted " + std::to_string(wParam) + " " + std::to_string(lParam)); return 0;
    // Leaves without returning from the procedure, so the sender gets no reply.
    case kDie: std::_Exit(0);
    case WM_SETFOCUS: Say("setfocus"); return 0;
    case WM_KILLFOCUS: Say("killfocus"); return 0;
    case WM_DESTROY: PostQuitMessage(0); return 0;
    default: return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

}  // namespace

int RunServer(const std::vector<std::string>& args) {
  if (args.empty()) return 2;
  // Registered before the window exists, so the procedure knows the broadcast from its first
  // message on.
  helloMessage = RegisterWindowMessage(kHelloName);
  self = MakeWindow("ProbeServer", args[0].c_str(), ServerProc, 40, 40);
  Say("name " + std::to_string(RegisterWindowMessage(kSharedName)));
  Say("ready " + Hex(static_cast<LPARAM>(HandleValue(self))));
  MSG msg;
  while (GetMessage(&msg, nullptr, 0, 0)) {
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  return 0;
}

}  // namespace probe
