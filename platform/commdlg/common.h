// What the three dialogs share: the error of the last call, the caller's
// hook and template, running a dialog and the start of its procedure,
// centring it over its owner, and the 16 basic colours.
#pragma once

#include <string>

#include "winapi.h"

namespace zt::cdlg {

// The error CommDlgExtendedError gives; 0 after a success or a Cancel.
void SetError(DWORD code);
DWORD LastError();

// A caller's hook procedure and template, as each structure gives them.
struct CallerParts {
  bool hookEnabled = false;
  UINT (*hook)(HWND, UINT, WPARAM, LPARAM) = nullptr;
  bool templateByName = false;    // *_ENABLETEMPLATE: `name` in `instance`
  bool templateInMemory = false;  // *_ENABLETEMPLATEHANDLE: `memory`
  HINSTANCE instance = nullptr;
  LPCSTR name = nullptr;
  const void* memory = nullptr;
};

// The parts as a caller's structure gives them: its flags with the
// structure's own hook, template and template-handle bits, its hook, its
// instance (also the memory of a template in memory) and template name.
template <typename Structure>
CallerParts CallerPartsOf(const Structure& st, DWORD hookFlag, DWORD templateFlag,
                          DWORD templateHandleFlag) {
  CallerParts p;
  p.hookEnabled = (st.Flags & hookFlag) != 0;
  p.hook = st.lpfnHook;
  p.templateByName = (st.Flags & templateFlag) != 0;
  p.templateInMemory = (st.Flags & templateHandleFlag) != 0;
  // The colour dialog's structure gives the instance as a window handle.
  p.instance = reinterpret_cast<HINSTANCE>(st.hInstance);
  p.memory = st.hInstance;
  p.name = st.lpTemplateName;
  return p;
}

// 0 when the parts are usable, else the error to report (a hook flag
// without a hook, a template flag without a template).
DWORD CheckCallerParts(const CallerParts& parts);

// Runs the dialog modally from the caller's template when it gives one,
// else from `ours`. Returns IDOK, IDCANCEL, or -1 when it could not be made.
int RunDialog(HWND owner, const CallerParts& parts, const void* ours, DLGPROC proc, LPARAM state);

// The hook sees each message first; true when it handled it.
bool HookHandled(const CallerParts& parts, HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// WM_INITDIALOG's answer once the dialog is filled: the hook, when there is
// one, sees it with the caller's structure and decides (TRUE: the first
// tab stop takes the focus); without one the focus goes there.
INT_PTR InitAnswer(const CallerParts& parts, HWND dialog, WPARAM focus, const void* structure);

// Keeps a dialog's state pointer on the dialog (WM_INITDIALOG) and gives it
// back for later messages (null before).
void KeepState(HWND dialog, void* state);
template <typename T>
T* StateOf(HWND dialog) {
  return reinterpret_cast<T*>(GetWindowLong(dialog, DWL_USER));
}

// The dialog procedure of each dialog. Its state comes with WM_INITDIALOG
// (`Init` fills the dialog and keeps the state on it) and from the dialog
// after; messages before it are left alone. WM_INITDIALOG is answered as
// InitAnswer says; the caller's hook sees every later message first, and
// `Handle` gets what the hook leaves. `Structure` is the state's member
// pointing to the caller's structure, which the hook is given.
template <typename State, auto Structure, void (*Init)(HWND, State&),
          INT_PTR (*Handle)(HWND, State*, UINT, WPARAM, LPARAM)>
INT_PTR CALLBACK DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* s = message == WM_INITDIALOG ? reinterpret_cast<State*>(lParam) : StateOf<State>(dialog);
  if (!s) return FALSE;
  if (message == WM_INITDIALOG) {
    Init(dialog, *s);
    return InitAnswer(s->parts, dialog, wParam, s->*Structure);
  }
  if (HookHandled(s->parts, dialog, message, wParam, lParam)) return TRUE;
  return Handle(dialog, s, message, wParam, lParam);
}

// The Help button: the owner hears the registered message "commdlg_help"
// with the dialog as wParam and the caller's structure as lParam.
void SendHelp(HWND owner, HWND dialog, const void* structure);

// Centres the dialog over its owner's window (the screen without owner),
// kept on the screen.
void CentreOver(HWND dialog, HWND owner);

// The 16 colours of the standard palette with their names, for the font
// dialog's colour list.
struct NamedColour {
  COLORREF colour;
  const char* name;
};
extern const NamedColour kBasicSixteen[16];

// Text of a dialog item as a string.
std::string ItemText(HWND dialog, int id);

}  // namespace zt::cdlg
