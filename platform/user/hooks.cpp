// Message-filter hooks of the program's task, and registered messages.
#include <algorithm>
#include <map>
#include <strings.h>

#include "user/user_state.h"

using namespace zt::user;

// Keeps the program's message-filter hooks as a list in the shared user state, oldest first, and
// turns message names into numbers. CallMsgFilter runs only the newest hook; a procedure passes
// the message on by calling CallNextHookEx with its own handle, which steps one place towards the
// oldest. RegisterWindowMessage uses no hook state.
HHOOK SetWindowsHookEx(int hookId, HOOKPROC proc, HINSTANCE, HTASK task) {
  if (hookId != WH_MSGFILTER || !proc) return nullptr;
  if (task && task != GetCurrentTask()) return nullptr;
  State& s = UserState();
  HHOOK handle = HandleFromValue<HHOOK>(s.nextHook++);
  s.hooks.push_back(Hook{handle, proc});
  return handle;
}

BOOL UnhookWindowsHookEx(HHOOK hook) {
  auto& hooks = UserState().hooks;
  auto it =
      std::find_if(hooks.begin(), hooks.end(), [&](const Hook& h) { return h.handle == hook; });
  if (it == hooks.end()) return FALSE;
  hooks.erase(it);
  return TRUE;
}

LRESULT CallNextHookEx(HHOOK hook, int code, WPARAM wParam, LPARAM lParam) {
  auto& hooks = UserState().hooks;
  auto it =
      std::find_if(hooks.begin(), hooks.end(), [&](const Hook& h) { return h.handle == hook; });
  // With A, B and C installed in that order, passing C runs B; passing A or an unknown handle ends
  // the chain with 0.
  if (it == hooks.end() || it == hooks.begin()) return 0;
  HOOKPROC next = (it - 1)->proc;
  return next(code, wParam, lParam);
}

BOOL CallMsgFilter(LPMSG msg, int code) {
  auto& hooks = UserState().hooks;
  if (hooks.empty() || !msg) return FALSE;
  HOOKPROC proc = hooks.back().proc;
  return proc(code, 0, reinterpret_cast<LPARAM>(msg)) ? TRUE : FALSE;
}

namespace {

struct NoCase {
  bool operator()(const std::string& a, const std::string& b) const {
    return strcasecmp(a.c_str(), b.c_str()) < 0;
  }
};

}  // namespace

UINT RegisterWindowMessage(LPCSTR name) {
  if (!name || !*name) return 0;
  std::string text = name;
  if (text.size() > 255) return 0;
  if (zt::Station* station = zt::CurrentStation()) return station->RegisterName(text);
  // Without a display the numbers are this program's own.
  static std::map<std::string, UINT, NoCase> table;
  auto it = table.find(text);
  if (it != table.end()) return it->second;
  // Entries are never removed, so the table's size is the next free offset: the third new name
  // gets the first number plus 2.
  UINT next = ZT_FIRST_REGISTERED_MESSAGE + static_cast<UINT>(table.size());
  if (next > ZT_LAST_REGISTERED_MESSAGE) return 0;
  table.emplace(text, next);
  return next;
}
