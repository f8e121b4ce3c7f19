// The message queue: posted messages, input, WM_QUIT, WM_PAINT and
// WM_TIMER, in that order of urgency; sending; dispatching; the loop's
// sleep until the next timer or input.
#include <algorithm>

#include "kernel/idle.h"
#include "user/host.h"
#include "user/input_sink.h"
#include "user/user_state.h"

namespace zt::user {

// The timer that falls due first among those due at `now`, or null.
Timer* DueTimer(HWND hwnd, uint64_t now);
// Starts the timer's next period at `now`.
void RestartTimer(Timer* t, uint64_t now);

namespace {

bool InRange(UINT message, UINT first, UINT last) {
  if (first == 0 && last == 0) return true;
  return message >= first && message <= last;
}

bool Matches(const MSG& m, HWND hwnd, UINT first, UINT last) {
  if (!InRange(m.message, first, last)) return false;
  if (!hwnd) return true;
  return m.hwnd == hwnd || IsChild(hwnd, m.hwnd);
}

bool IsPointerOrKey(InputKind kind) {
  return kind == InputKind::MouseMove || kind == InputKind::ButtonDown ||
         kind == InputKind::ButtonUp || kind == InputKind::KeyDown || kind == InputKind::KeyUp;
}

HWND FindPaintTarget(HWND root, HWND filter) {
  Window* w = Find(root);
  if (!w || !IsVisibleDeep(w)) return nullptr;
  if (NeedsPaint(w) && (!filter || filter == root || IsChild(filter, root))) return root;
  for (HWND c : w->children)
    if (HWND found = FindPaintTarget(c, filter)) return found;
  return nullptr;
}

void Stamp(MSG* msg) {
  State& s = UserState();
  s.messageTime = msg->time;
  s.messagePos = msg->pt;
}

MSG Made(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, uint64_t now) {
  return MSG{hwnd, message, wParam, lParam, static_cast<DWORD>(now), UserState().cursorPos};
}

MSG Made(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return Made(hwnd, message, wParam, lParam, DisplayBackend().NowMs());
}

// One reading of the clock serves the search, the message's time and the
// timer's next period.
bool FetchTimer(MSG* msg, HWND hwnd, bool take) {
  uint64_t now = DisplayBackend().NowMs();
  Timer* t = DueTimer(hwnd, now);
  if (!t) return false;
  *msg = Made(t->hwnd, WM_TIMER, t->id, reinterpret_cast<LPARAM>(t->proc), now);
  if (take) {
    RestartTimer(t, now);
    Stamp(msg);
  }
  return true;
}

bool FetchInput(MSG* msg, HWND hwnd, UINT first, UINT last, bool take) {
  State& s = UserState();
  for (size_t i = 0; i < s.input.size();) {
    InputEvent e = s.input[i];
    if (!IsPointerOrKey(e.kind)) {
      s.input.erase(s.input.begin() + static_cast<long>(i));
      HandleSystemEvent(e);
      i = 0;
      continue;
    }
    MSG m{};
    if (!ResolveInput(e, &m)) {
      if (i < s.input.size()) s.input.erase(s.input.begin() + static_cast<long>(i));
      if (take && e.kind == InputKind::ButtonDown) HandleRefusedClick(e);
      continue;
    }
    if (!Matches(m, hwnd, first, last)) {
      ++i;
      continue;
    }
    if (!take) {
      *msg = m;
      return true;
    }
    s.input.erase(s.input.begin() + static_cast<long>(i));
    bool eat = false;
    ApplyInput(e, m, &eat);
    if (eat) continue;
    *msg = m;
    Stamp(msg);
    return true;
  }
  return false;
}

bool FetchPosted(MSG* msg, HWND hwnd, UINT first, UINT last, bool take) {
  State& s = UserState();
  for (auto it = s.posted.begin(); it != s.posted.end(); ++it) {
    if (!Matches(*it, hwnd, first, last)) continue;
    *msg = *it;
    if (take) {
      s.posted.erase(it);
      Stamp(msg);
    }
    return true;
  }
  return false;
}

}  // namespace

void PollBackend() {
  DisplayBackend().WaitInput(0, *UserState().sink);
}

bool FetchMessage(MSG* msg, HWND hwnd, UINT first, UINT last, UINT remove, bool poll) {
  State& s = UserState();
  if (s.callDepth == 0) s.graveyard.clear();
  bool take = (remove & PM_REMOVE) != 0;
  if (poll) PollBackend();
  HandleEndSignal();
  if (FetchPosted(msg, hwnd, first, last, take)) return true;
  if (FetchInput(msg, hwnd, first, last, take)) return true;
  // Display events handled while looking for input may have posted
  // messages (a close request posts SC_CLOSE): they come before anything
  // less urgent, and before the loop sleeps.
  if (FetchPosted(msg, hwnd, first, last, take)) return true;
  if (s.quit && InRange(WM_QUIT, first, last)) {
    *msg = Made(nullptr, WM_QUIT, static_cast<WPARAM>(s.quitCode), 0);
    if (take) s.quit = false;
    return true;
  }
  if (InRange(WM_PAINT, first, last)) {
    PaintFramesNow();
    // The search only reads the windows, so the z-order needs no copy.
    for (HWND top : s.zorder) {
      if (HWND target = FindPaintTarget(top, hwnd)) {
        *msg = Made(target, WM_PAINT, 0, 0);
        return true;
      }
    }
  }
  return InRange(WM_TIMER, first, last) && FetchTimer(msg, hwnd, take);
}

void WaitForWork(HWND hwnd, UINT first, UINT last) {
  PaintFramesNow();
  PresentAll();
  RunIdleTasks();
  // Timers the loop cannot take must not wake it, or it would spin.
  int64_t due = InRange(WM_TIMER, first, last) ? NextTimerDueFor(hwnd) : -1;
  int64_t timeout = -1;
  if (due >= 0)
    timeout = std::max<int64_t>(0, due - static_cast<int64_t>(DisplayBackend().NowMs()));
  DisplayBackend().WaitInput(timeout, *UserState().sink);
}

void DropMessagesOf(HWND hwnd) {
  auto& q = UserState().posted;
  q.erase(std::remove_if(q.begin(), q.end(), [&](const MSG& m) { return m.hwnd == hwnd; }),
          q.end());
}

int PumpPending() {
  int count = 0;
  MSG m;
  while (count < 100000 && FetchMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
    if (m.message == WM_QUIT) {
      PostQuitMessage(static_cast<int>(m.wParam));
      break;
    }
    TranslateMessage(&m);
    DispatchMessage(&m);
    ++count;
  }
  PaintFramesNow();
  PresentAll();
  return count;
}

bool QuitPending(int* exitCode) {
  State& s = UserState();
  if (s.quit && exitCode) *exitCode = s.quitCode;
  return s.quit;
}

}  // namespace zt::user

using namespace zt::user;

BOOL GetMessage(LPMSG msg, HWND hwnd, UINT first, UINT last) {
  // Waiting for a window that does not exist would never end.
  if (hwnd && !Find(hwnd)) return -1;
  // Right after the wait the backend has just been asked: once per wake-up.
  for (bool waited = false;; waited = true) {
    if (FetchMessage(msg, hwnd, first, last, PM_REMOVE, !waited)) return msg->message != WM_QUIT;
    WaitForWork(hwnd, first, last);
  }
}

BOOL PeekMessage(LPMSG msg, HWND hwnd, UINT first, UINT last, UINT remove) {
  if (FetchMessage(msg, hwnd, first, last, remove)) return TRUE;
  PaintFramesNow();
  PresentAll();
  return FALSE;
}

void WaitMessage(void) {
  MSG m;
  if (!FetchMessage(&m, nullptr, 0, 0, PM_NOREMOVE)) WaitForWork();
}

LRESULT DispatchMessage(const MSG* msg) {
  if (!msg) return 0;
  if (msg->message == WM_TIMER && msg->lParam) {
    // Only a timer procedure that was really set is called: a posted
    // WM_TIMER cannot make the program jump to an arbitrary address.
    if (!TimerMatches(*msg)) return 0;
    auto proc = reinterpret_cast<TIMERPROC>(msg->lParam);
    State& s = UserState();
    ++s.callDepth;
    proc(msg->hwnd, WM_TIMER, static_cast<UINT>(msg->wParam),
         static_cast<DWORD>(DisplayBackend().NowMs()));
    --UserState().callDepth;
    return 0;
  }
  Window* w = Find(msg->hwnd);
  if (!w) return 0;
  return SendLocal(w, msg->message, msg->wParam, msg->lParam);
}

BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (hwnd == HWND_BROADCAST) {
    BroadcastMessage(message, wParam, lParam, true);
    return TRUE;
  }
  if (hwnd && !Find(hwnd)) return RemotePost(hwnd, message, wParam, lParam) ? TRUE : FALSE;
  MSG m{hwnd,
        message,
        wParam,
        lParam,
        static_cast<DWORD>(DisplayBackend().NowMs()),
        UserState().cursorPos};
  UserState().posted.push_back(m);
  return TRUE;
}

BOOL PostAppMessage(HTASK task, UINT message, WPARAM wParam, LPARAM lParam) {
  if (task != GetCurrentTask()) return FALSE;
  return PostMessage(nullptr, message, wParam, lParam);
}

LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (hwnd == HWND_BROADCAST) {
    BroadcastMessage(message, wParam, lParam, false);
    return 0;
  }
  if (Window* w = Find(hwnd)) return SendLocal(w, message, wParam, lParam);
  return RemoteSend(hwnd, message, wParam, lParam);
}

void PostQuitMessage(int exitCode) {
  State& s = UserState();
  s.quit = true;
  s.quitCode = exitCode;
}

BOOL InSendMessage(void) {
  return UserState().stationDepth > 0;
}
DWORD GetMessageTime(void) {
  return UserState().messageTime;
}
DWORD GetMessagePos(void) {
  POINT p = UserState().messagePos;
  return static_cast<DWORD>(MAKELONG(p.x, p.y));
}
