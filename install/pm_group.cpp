// The Program Manager group step and the title window's side of its DDE
// conversation.
#include "install/pm_group.h"

#include <cstring>

#include "install/group_dialog.h"
#include "install/install_log.h"
#include "install/install_state.h"
#include "install/progman_start.h"
#include "install/sequence.h"
#include "winapi/dde.h"

PMGroupState pmGroupState;
// The null dialog entry makes RunDialog fall back to RunGroupDialog.
PMGroupSeams pmGroupSeams{MessageBox, nullptr, kProgManWaitMs, StartProgManShell};

namespace {

constexpr const char* kProgMan = "PROGMAN";
// Bit 15 of the status word in a WM_DDE_ACK: set for acceptance, clear for refusal.
constexpr WORD kAckPositive = 0x8000;
// Flags in the first word of a DDE data block: the sender wants an acknowledgement, and the
// receiver has to free the block.
constexpr WORD kDataAckReq = 0x8000;
constexpr WORD kDataRelease = 0x2000;

PMGroupState& S() {
  return pmGroupState;
}

// DDE messages carry the sending window in wParam, so this is how the other side knows whom to
// answer.
WPARAM Sender(HWND title) {
  return reinterpret_cast<WPARAM>(title);
}

WORD Word(HGLOBAL block) {
  return static_cast<WORD>(HandleValue(block));
}

int Box(HWND owner, const std::string& text, const char* caption, UINT type) {
  MessageBeep(type & MB_ICONMASK);
  return pmGroupSeams.messageBox(owner, text.c_str(), caption, type);
}

// Both answer flags must be cleared before a message is posted, or WaitForProgMan would return at
// once on the previous transaction's answer.
void StartTransaction(PMTransaction kind) {
  S().commandAccepted = false;
  S().commandRejected = false;
  S().pending = kind;
}

// Broadcasts the initiate; the server's acknowledgement arrives inside
// the send.
void Initiate(HWND title) {
  S().linkEstablished = false;
  S().serverWindow = nullptr;
  S().terminateSent = false;
  const ATOM application = GlobalAddAtom(kProgMan);
  const ATOM topic = GlobalAddAtom(kProgMan);
  // OnAck runs inside this SendMessage. The flag tells it that an acknowledgement answers the
  // initiate and carries two atoms, not the status of a transaction.
  S().initiating = true;
  SendMessage(HWND_BROADCAST, WM_DDE_INITIATE, Sender(title), MAKELONG(application, topic));
  S().initiating = false;
  // The broadcast has returned, so the servers have finished with these atoms. The atoms in their
  // answers are separate references, which OnAck deletes.
  if (application) GlobalDeleteAtom(application);
  if (topic) GlobalDeleteAtom(topic);
}

// Set by the timer callback, which has no parameter through which it could reach the waiting loop.
bool retryDue = false;
void RetryDue(HWND, UINT, UINT, DWORD) {
  retryDue = true;
}

// A server just started takes a moment to come up: the initiate is tried
// again every 100 ms until it answers or the wait limit passes.
void InitiateUntilAnswered(HWND title) {
  constexpr UINT kRetryMs = 100;
  const UINT timer = SetTimer(nullptr, 0, kRetryMs, RetryDue);
  if (!timer) return;
  MSG msg;
  // Time is counted in timer ticks: with a limit of 10000 ms and 100 ms a tick, the initiate is
  // repeated at most 100 times.
  for (UINT waited = 0; !S().linkEstablished && waited < pmGroupSeams.waitLimitMs;) {
    retryDue = false;
    while (!retryDue) {
      if (!PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        WaitMessage();
        continue;
      }
      if (msg.message == WM_QUIT) {
        // The quit message is posted again so that the outer message loop still sees it; the link
        // stays unestablished.
        PostQuitMessage(static_cast<int>(msg.wParam));
        KillTimer(nullptr, timer);
        return;
      }
      TranslateMessage(&msg);
      // Dispatching the timer message is what calls RetryDue and ends the inner loop.
      DispatchMessage(&msg);
    }
    waited += kRetryMs;
    Initiate(title);
  }
  KillTimer(nullptr, timer);
}

void CloseLink(HWND title) {
  if (!S().serverWindow) return;
  // Set before the post so that OnTerminate does not answer the server's closing WM_DDE_TERMINATE
  // with another one. linkEstablished stays true until that message is handled.
  S().terminateSent = true;
  PostMessage(S().serverWindow, WM_DDE_TERMINATE, Sender(title), 0);
}

// Running out of time counts as a rejection, but only while a transaction is still open.
void WaitExpired(HWND, UINT, UINT, DWORD) {
  if (S().pending != PMTransaction::None) S().commandRejected = true;
}

bool Answered() {
  return S().commandAccepted || S().commandRejected;
}

void LogGroupList() {
  if (!S().groupList) return;
  LogText("  PM groups: "), LogNumber(S().groupCount), LogLine("");
  for (int i = 0; i < S().groupCount; ++i) {
    LogText("  group "), LogNumber(i), LogText(": ");
    LogLine(S().groupList->entries[i]);
  }
}

// CreateGroup activates a group that already exists, and ReplaceItem removes an old item of the
// same name so that AddItem can take its place. Each DoPMCmd clears the answer flags, so what
// SetUpPMGroup finds afterwards is the answer to AddItem. With target C:\APP\, program APP.EXE and
// product App, the last command is [AddItem("C:\APP\APP.EXE","App")].
void SendGroupCommands() {
  const std::string& group = S().groupName;
  const std::string& product = installState.product;
  DoPMCmd("[CreateGroup(\"" + group + "\")]");
  DoPMCmd("[ShowGroup(\"" + group + "\",1)]");
  DoPMCmd("[ReplaceItem(\"" + product + "\")]");
  DoPMCmd("[AddItem(\"" + installState.targetDir + installState.program + "\",\"" + product +
          "\")]");
}

int RunDialog(winobj::Window& title) {
  return pmGroupSeams.runGroupDialog ? pmGroupSeams.runGroupDialog(title) : RunGroupDialog(title);
}

// The conversation once the link stands; the dialog's choice.
bool Converse(winobj::Window& title) {
  LogLine("  DDE link established");
  GetPMGroups();
  const bool chosen = RunDialog(title) == 1;
  if (chosen) {
    LogText("  selected group: "), LogLine(S().groupName);
    SendGroupCommands();
  }
  // The list serves only the log and the dialog, so it is released once the commands are sent.
  S().groupList.reset();
  S().groupCount = 0;
  CloseLink(title.Handle());
  LogLine("  DDE link closed");
  return chosen;
}

// The high word depends on the open transaction: for an execute it is the command block coming
// back to be freed, for a request it is the item atom. `pending` may therefore be cleared only
// after it has been used.
void AcknowledgeTransaction(LPARAM lParam) {
  const WORD status = LOWORD(lParam);
  const WORD high = HIWORD(lParam);
  (status & kAckPositive ? S().commandAccepted : S().commandRejected) = true;
  if (high != 0) {
    if (S().pending == PMTransaction::Execute) GlobalFree(HandleFromValue<HGLOBAL>(high));
    else GlobalDeleteAtom(high);
  }
  S().pending = PMTransaction::None;
}

void OnAck(HWND title, HWND from, LPARAM lParam) {
  // The first server to answer the broadcast becomes the partner; the atoms it sent now belong to
  // the installer and are deleted here.
  if (S().initiating && !S().linkEstablished) {
    S().linkEstablished = true;
    S().serverWindow = from;
    if (LOWORD(lParam)) GlobalDeleteAtom(LOWORD(lParam));
    if (HIWORD(lParam)) GlobalDeleteAtom(HIWORD(lParam));
    return;
  }
  if (from == S().serverWindow && S().pending != PMTransaction::None) {
    AcknowledgeTransaction(lParam);
    return;
  }
  // A second server answering the initiate, or a stray answer: its
  // conversation is not wanted.
  if (from != S().serverWindow && !S().terminateSent) {
    if (LOWORD(lParam)) GlobalDeleteAtom(LOWORD(lParam));
    if (HIWORD(lParam)) GlobalDeleteAtom(HIWORD(lParam));
    PostMessage(from, WM_DDE_TERMINATE, Sender(title), 0);
  }
}

// The low word holds the data block and the high word the item atom. Data is taken only from the
// linked server while a request is open; other data gets a negative acknowledgement, which leaves
// the block with its sender.
void OnData(HWND title, HWND from, LPARAM lParam) {
  const HGLOBAL data = HandleFromValue<HGLOBAL>(LOWORD(lParam));
  const ATOM item = HIWORD(lParam);
  const bool expected = from == S().serverWindow && S().pending == PMTransaction::Request;
  const auto* block = expected ? static_cast<const BYTE*>(GlobalLock(data)) : nullptr;
  const size_t size = block ? GlobalSize(data) : 0;
  WORD flags = 0, format = 0;
  // The block starts with a 2-byte flags word and a 2-byte format, so anything shorter than 4
  // bytes has no readable header.
  if (block && size >= 4) {
    std::memcpy(&flags, block, 2);
    std::memcpy(&format, block + 2, 2);
  }
  if (!block || size < 4 || format != CF_TEXT) {
    if (block) GlobalUnlock(data);
    PostMessage(from, WM_DDE_ACK, Sender(title), MAKELONG(0, item));
    if (expected) S().commandRejected = true, S().pending = PMTransaction::None;
    return;
  }
  S().groupList = std::make_unique<GroupList>();
  // The text follows the header, and its length comes from the block size: 260 bytes leave 256 to
  // parse.
  S().groupCount =
      ParseGroupList(reinterpret_cast<const char*>(block + 4), size - 4, *S().groupList);
  // An acknowledgement hands the item atom back to the server; without one, the atom has to be
  // deleted here.
  if (flags & kDataAckReq)
    PostMessage(from, WM_DDE_ACK, Sender(title), MAKELONG(kAckPositive, item));
  else if (item) GlobalDeleteAtom(item);
  GlobalUnlock(data);
  // The sender's release flag decides who frees the block. Parsing is finished and the block
  // unlocked by now.
  if (flags & kDataRelease) GlobalFree(data);
  S().commandAccepted = true;
  S().pending = PMTransaction::None;
}

void OnTerminate(HWND title, HWND from) {
  // Ignores the closing messages of other servers, such as those OnAck turned away.
  if (from != S().serverWindow) return;
  // A terminate has to be answered with a terminate, unless this one is already the answer to
  // CloseLink.
  if (S().linkEstablished && !S().terminateSent)
    PostMessage(from, WM_DDE_TERMINATE, Sender(title), 0);
  S().linkEstablished = false;
  // Program Manager ended the link with a transaction open: no answer can
  // come any more.
  if (S().pending != PMTransaction::None) S().commandRejected = true;
  S().pending = PMTransaction::None;
}

}  // namespace

// The answers come through the title window: DispatchMessage leads to HandleProgManDde, whose
// handlers set the flags that Answered tests. Call this only after StartTransaction and a
// successful post.
void WaitForProgMan() {
  const UINT limit = SetTimer(nullptr, 0, pmGroupSeams.waitLimitMs, WaitExpired);
  MSG msg;
  while (!Answered()) {
    if (!PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (!limit) continue;
      WaitMessage();
      continue;
    }
    if (msg.message == WM_QUIT) {
      PostQuitMessage(static_cast<int>(msg.wParam));
      // Quitting counts as a rejection, so that the caller does not go on as if the command had
      // worked.
      S().commandRejected = true;
      break;
    }
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  if (limit) KillTimer(nullptr, limit);
  // After a timeout this closes the transaction, so OnAck ignores an acknowledgement that arrives
  // while none is open.
  S().pending = PMTransaction::None;
}

void GetPMGroups() {
  LogText("  GetPMGroups: ");
  StartTransaction(PMTransaction::Request);
  // Once the request is posted, the atom comes back with the answer and is deleted or passed on
  // there; if the post fails, it is deleted here.
  const ATOM item = GlobalAddAtom(kProgMan);
  if (S().linkEstablished && PostMessage(S().serverWindow, WM_DDE_REQUEST, Sender(S().clientWindow),
                                         MAKELONG(CF_TEXT, item)))
    WaitForProgMan();
  else if (item) GlobalDeleteAtom(item);
  S().pending = PMTransaction::None;
  if (S().commandRejected) {
    LogLine("rejected by ProgMan");
    return;
  }
  LogLine("OK");
  LogGroupList();
}

bool DoPMCmd(const std::string& command) {
  LogText("  DoPMCmd: "), LogText(command), LogText(": ");
  StartTransaction(PMTransaction::Execute);
  // The terminating zero is part of the block, since the server reads the command as a C string.
  const size_t size = command.size() + 1;
  HGLOBAL block = GlobalAlloc(GMEM_DDESHARE | GMEM_MOVEABLE, size);
  char* text = block ? static_cast<char*>(GlobalLock(block)) : nullptr;
  bool posted = false;
  if (text) {
    std::memcpy(text, command.c_str(), size);
    GlobalUnlock(block);
    posted = S().linkEstablished && PostMessage(S().serverWindow, WM_DDE_EXECUTE,
                                                Sender(S().clientWindow), MAKELONG(0, Word(block)));
  }
  // A posted block must not be freed here, because the server may still be reading it;
  // AcknowledgeTransaction frees it when it comes back.
  if (posted) WaitForProgMan();
  else if (block) GlobalFree(block);
  S().pending = PMTransaction::None;
  LogLine(S().commandRejected ? "rejected by ProgMan" : "OK");
  return S().commandAccepted;
}

bool SetUpPMGroup(winobj::Window& title) {
  const HWND window = title.Handle();
  LogLine("SetUpPMGroup");
  S().commandRejected = false;
  S().groupCreated = false;
  // GetPMGroups and DoPMCmd name this window as the sender, so it must be set before Converse
  // runs.
  S().clientWindow = window;
  const std::string question =
      "The install program can set up a Program Manager group called " + installState.product +
      " containing the program icon. This will allow you to start the program up quickly and "
      "easily.\r\n\r\nPress Yes if you want to set up the Program Manager group "
      "(recommended).\r\n\r\nPress No if you do not want a Program Manager group.";
  // Declining the group is not a failure: the step succeeds with groupCreated still false.
  if (Box(window, question, "Install", MB_YESNO | MB_ICONQUESTION) != IDYES) return true;
  LogLine("  setting up PM group");
  Initiate(window);
  // Program Manager is started only if the first broadcast found no server.
  if (!S().linkEstablished && pmGroupSeams.startProgMan && pmGroupSeams.startProgMan())
    InitiateUntilAnswered(window);
  bool chosen = false;
  if (S().linkEstablished && IsWindow(S().serverWindow)) chosen = Converse(title);
  else LogLine("  DDE link not established");
  // CloseLink only posts its terminate, so after a normal conversation linkEstablished is still
  // true here. It is false when no link came about or the server ended it early.
  if (!S().linkEstablished || S().commandRejected) {
    Box(window,
        "The install program was unable to set up the Program Manager group, which means that "
        "product installation cannot be completed.\r\n\r\nYour product documentation or "
        "README.TXT file will tell you how to obtain support.",
        "Installation error", MB_OK | MB_ICONHAND);
    return false;
  }
  // A cancelled dialog also ends in success if nothing was rejected, but leaves no group to
  // mention.
  if (chosen) S().groupCreated = true;
  return true;
}

bool SetUpPMGroupStep(winobj::Window& title) {
  const bool result = SetUpPMGroup(title);
  installSeams.groupCreated = pmGroupState.groupCreated;
  // Points into pmGroupState.groupName, so that string must stay unchanged until the final message
  // has been built.
  installSeams.groupName = pmGroupState.groupName.c_str();
  return result;
}

BOOL HandleProgManDde(HWND title, UINT message, WPARAM wParam, LPARAM lParam) {
  const HWND from = reinterpret_cast<HWND>(wParam);
  switch (message) {
    case WM_DDE_ACK: OnAck(title, from, lParam); return TRUE;
    case WM_DDE_DATA: OnData(title, from, lParam); return TRUE;
    case WM_DDE_TERMINATE: OnTerminate(title, from); return TRUE;
    default: return FALSE;
  }
}
