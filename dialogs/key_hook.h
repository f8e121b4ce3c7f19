// The dialog key hook: a message-filter hook by which a dialog gives some
// keys a meaning of their own. Each hook acts only on key presses meant
// for its own dialog (the dialog or one of its controls) and passes every
// other message on down the chain, so a dialog opened from it keeps its
// keys, and an older hook still sees the keys of its own dialog.
//
// A dialog keeps one DialogKeyHook, writes a HOOKPROC that calls
// FilterDialogKey with it, installs the hook on WM_INITDIALOG and removes
// it in the command handlers that end the dialog.
#pragma once

#include "winapi.h"

struct DialogHookKey {
  UINT virtualKey;
  int command;                  // posted as WM_COMMAND(command, 0) when not 0
  void (*action)(HWND dialog);  // else done directly
};

struct DialogKeyHook {
  const DialogHookKey* keys;
  int keyCount;
  HWND dialog = nullptr;
  HHOOK hook = nullptr;
};

void InstallDialogKeyHook(DialogKeyHook& hook, HWND dialog, HOOKPROC proc);
void RemoveDialogKeyHook(DialogKeyHook& hook);
// The body of a dialog's hook procedure: nonzero when the key was one of
// the dialog's and has been acted on (it is swallowed).
LRESULT FilterDialogKey(const DialogKeyHook& hook, int code, WPARAM wParam, LPARAM lParam);
