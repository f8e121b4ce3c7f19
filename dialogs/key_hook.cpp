/*
 * Installs, removes and runs message-filter hooks that give a dialog its own keys. A matching key
 * press is acted on and swallowed; everything else goes on to the next hook.
 */
#include "dialogs/key_hook.h"

namespace {

bool MeantFor(HWND dialog, HWND target) {
  return dialog && target && (target == dialog || IsChild(dialog, target));
}

const DialogHookKey* FindKey(const DialogKeyHook& hook, WPARAM key) {
  for (int i = 0; i < hook.keyCount; ++i)
    if (hook.keys[i].virtualKey == key) return &hook.keys[i];
  return nullptr;
}

}  // namespace

void InstallDialogKeyHook(DialogKeyHook& hook, HWND dialog, HOOKPROC proc) {
  // Drops a hook still in place first, since overwriting its handle would leave it installed with
  // no way to remove it.
  RemoveDialogKeyHook(hook);
  hook.dialog = dialog;
  hook.hook = SetWindowsHookEx(WH_MSGFILTER, proc, nullptr, GetCurrentTask());
}

void RemoveDialogKeyHook(DialogKeyHook& hook) {
  if (hook.hook) UnhookWindowsHookEx(hook.hook);
  hook.hook = nullptr;
  hook.dialog = nullptr;
}

LRESULT FilterDialogKey(const DialogKeyHook& hook, int code, WPARAM wParam, LPARAM lParam) {
  const MSG* msg = reinterpret_cast<const MSG*>(lParam);
  if (code == MSGF_DIALOGBOX && msg && msg->message == WM_KEYDOWN &&
      MeantFor(hook.dialog, msg->hwnd)) {
    if (const DialogHookKey* key = FindKey(hook, msg->wParam)) {
      // A command is posted, so it runs after the hook has returned; an action runs at once,
      // inside the hook.
      if (key->command) PostMessage(hook.dialog, WM_COMMAND, static_cast<WPARAM>(key->command), 0);
      else if (key->action) key->action(hook.dialog);
      return 1;
    }
  }
  return CallNextHookEx(hook.hook, code, wParam, lParam);
}
