// Both sides of the command conversation between two copies of the program.
#include "ruler/command_link.h"

#include <cstring>
#include <string>

#include "data/commands.h"
#include "data/daynumber.h"
#include "data/reminder_file.h"
#include "winapi/dde.h"

const char commandService[] = "Zentraver";
const char commandTopic[] = "Commands";

namespace {

constexpr UINT kAnswerTimer = 1;
constexpr UINT kAnswerWaitMs = 5000;
constexpr const char kClientClass[] = "ZentraverCommandClient";

// The comparison ignores case. Atom 0, which in DDE asks for any service or topic, does not match.
bool AtomNames(ATOM atom, const char* name) {
  char text[64] = "";
  return atom != 0 && GlobalGetAtomName(atom, text, sizeof text) > 0 && lstrcmpi(text, name) == 0;
}

// The answer is sent, not posted, so it reaches ClientWndProc while the client is still inside its
// broadcast. The two atoms added here are deleted by the client.
void AnswerInitiate(HWND ruler, HWND client, LPARAM lParam) {
  if (!AtomNames(LOWORD(lParam), commandService) || !AtomNames(HIWORD(lParam), commandTopic))
    return;
  SendMessage(client, WM_DDE_ACK, reinterpret_cast<WPARAM>(ruler),
              MAKELONG(GlobalAddAtom(commandService), GlobalAddAtom(commandTopic)));
}

void RunExecute(HWND ruler, HWND client, LPARAM lParam) {
  const HGLOBAL commands = HandleFromValue<HGLOBAL>(HIWORD(lParam));
  std::string line;
  if (const char* text = static_cast<const char*>(GlobalLock(commands))) {
    // The block's size bounds the search for the terminator, so text without one is not read past
    // its end.
    line.assign(text, strnlen(text, GlobalSize(commands)));
    GlobalUnlock(commands);
  }
  const auto words = SplitCommandLine(line.c_str());
  // The answer when the line is not a command that changes reminders; nothing is run then.
  int status = 2;
  if (ChangesReminders(words)) {
    // A failed save is answered at once and told to the user after, so the
    // other copy does not wait on the message box and take the clock for
    // gone (the table keeps the change and the ticks retry the save).
    const BOOL shown = saveFailureShown;
    saveFailureShown = TRUE;
    status = RunReminderCommand(words, TodayDayNumber(), NowMinuteOfDay()).status;
    saveFailureShown = shown;
    if (status != 0 && remindersUnsaved) status = commandKeptUnsaved;
    InvalidateRect(ruler, nullptr, TRUE);
  }
  // The top bit alone means success; a failure has it clear and its status in the low byte, so 2
  // goes out as 0x0002. The command block's handle goes back in the high word for the client to
  // free.
  const WORD answer = status == 0 ? 0x8000 : static_cast<WORD>(status & 0xFF);
  PostMessage(client, WM_DDE_ACK, reinterpret_cast<WPARAM>(ruler),
              MAKELONG(answer, static_cast<WORD>(HandleValue(commands))));
  if (remindersUnsaved) SaveReminders(FALSE);
}

// The client window's state while it waits.
HWND server = nullptr;
// Stays -1 until the running copy answers the command.
int answeredStatus = -1;
bool waiting = false;

// Two different answers come as WM_DDE_ACK. While `server` is null it is the reply to the
// initiate, with two atoms in lParam; once the command is posted and `waiting` is set, it is the
// reply to the execute, with a status and the block's handle.
LRESULT CALLBACK ClientWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_DDE_ACK && server == nullptr) {
    server = reinterpret_cast<HWND>(wParam);
    GlobalDeleteAtom(LOWORD(lParam));
    GlobalDeleteAtom(HIWORD(lParam));
    return 0;
  }
  if (message == WM_DDE_ACK && waiting) {
    const WORD status = LOWORD(lParam);
    // 0x8000 gives 0 and 0x0002 gives 2; a refusal without a status, 0x0000, gives 1 so that it
    // does not read as success.
    answeredStatus = (status & 0x8000) ? 0 : (status & 0xFF) ? (status & 0xFF) : 1;
    GlobalFree(HandleFromValue<HGLOBAL>(HIWORD(lParam)));
    waiting = false;
    return 0;
  }
  // Time is up: ending the wait without touching `answeredStatus` leaves it at -1.
  if (message == WM_TIMER && wParam == kAnswerTimer) {
    waiting = false;
    return 0;
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}

HWND CreateClientWindow(HINSTANCE instance) {
  WNDCLASS wc{};
  wc.lpfnWndProc = ClientWndProc;
  wc.hInstance = instance;
  wc.lpszClassName = kClientClass;
  RegisterClass(&wc);
  return CreateWindow(kClientClass, kClientClass, WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, instance,
                      nullptr);
}

HGLOBAL CommandBlock(LPCSTR commandLine) {
  // The terminator is counted and copied too.
  const size_t size = std::strlen(commandLine) + 1;
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, size);
  if (char* text = static_cast<char*>(GlobalLock(block))) {
    std::memcpy(text, commandLine, size);
    GlobalUnlock(block);
  }
  return block;
}

}  // namespace

BOOL HandleCommandLink(HWND ruler, UINT message, WPARAM wParam, LPARAM lParam) {
  const HWND client = reinterpret_cast<HWND>(wParam);
  switch (message) {
    case WM_DDE_INITIATE: AnswerInitiate(ruler, client, lParam); return TRUE;
    case WM_DDE_EXECUTE: RunExecute(ruler, client, lParam); return TRUE;
    case WM_DDE_TERMINATE:
      PostMessage(client, WM_DDE_TERMINATE, reinterpret_cast<WPARAM>(ruler), 0);
      return TRUE;
    default: return FALSE;
  }
}

// Returns 0 for success, 1 to 255 for a failure the running copy reported, and -1 when no copy
// took the command or none answered in time. The conversation's state is in the variables above,
// so one call must end before another starts.
int HandCommandToRunningCopy(HINSTANCE instance, LPCSTR commandLine) {
  HWND client = CreateClientWindow(instance);
  if (client == nullptr) return -1;
  server = nullptr;
  answeredStatus = -1;
  const ATOM service = GlobalAddAtom(commandService), topic = GlobalAddAtom(commandTopic);
  SendMessage(HWND_BROADCAST, WM_DDE_INITIATE, reinterpret_cast<WPARAM>(client),
              MAKELONG(service, topic));
  // The broadcast returns only after the windows have handled it, so the atoms are no longer
  // needed and `server` is already set if a copy answered.
  GlobalDeleteAtom(service);
  GlobalDeleteAtom(topic);
  if (server != nullptr) {
    HGLOBAL block = CommandBlock(commandLine);
    waiting = true;
    // A failed post leaves the block with this side, so it is freed here, and clearing `waiting`
    // skips the loop below. After a successful post the block is freed when the answer brings it
    // back.
    if (!PostMessage(server, WM_DDE_EXECUTE, reinterpret_cast<WPARAM>(client),
                     MAKELONG(0, static_cast<WORD>(HandleValue(block))))) {
      GlobalFree(block);
      waiting = false;
    }
    // Without the timer a copy that does not answer would keep the loop in GetMessage for ever.
    SetTimer(client, kAnswerTimer, kAnswerWaitMs, nullptr);
    MSG msg;
    while (waiting && GetMessage(&msg, nullptr, 0, 0)) DispatchMessage(&msg);
    KillTimer(client, kAnswerTimer);
    PostMessage(server, WM_DDE_TERMINATE, reinterpret_cast<WPARAM>(client), 0);
  }
  DestroyWindow(client);
  return answeredStatus;
}
