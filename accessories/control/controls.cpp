// What the applets' windows share: their class, opening and closing, the
// messages they leave to the default, making their controls, the program's
// end with its last window, and the dialog keys.
#include <cstdint>
#include <cstring>
#include <string>

#include "datetime_applet.h"
#include "intl_applet.h"

#include "control_state.h"

// Shared by the whole program. WinMain fills `instance` before any class is registered, and
// OpenAppletWindow fills a window's slot only once CreateWindow has returned, so the slot is still
// null while that window handles WM_CREATE.
ControlState control;

HWND AddControl(HWND parent, LPCSTR cls, LPCSTR text, DWORD style, int x, int y, int w, int h,
                int id) {
  // For a WS_CHILD window the menu argument carries the control's id, which GetDlgItem and
  // WM_COMMAND use later; plain labels pass -1.
  HWND child =
      CreateWindow(cls, text, WS_CHILD | WS_VISIBLE | style, x, y, w, h, parent,
                   reinterpret_cast<HMENU>(static_cast<uintptr_t>(id)), control.instance, nullptr);
  // As a dialog would: the font also fits a combo box to its field.
  if (child)
    SendMessage(child, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(ANSI_VAR_FONT)), 0);
  return child;
}

LRESULT ControlColour(WPARAM dc, LPARAM lParam) {
  const WORD type = HIWORD(lParam);
  // The control type sits in the high word of lParam. A 0 sends AppletDefaultProc on to
  // DefWindowProc, which picks the default colours.
  if (type != CTLCOLOR_STATIC && type != CTLCOLOR_BTN && type != CTLCOLOR_DLG) return 0;
  // Made on the first call and kept for the life of the process, because the brush is handed out
  // again for every later message.
  static HBRUSH face = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
  SetBkColor(reinterpret_cast<HDC>(dc), GetSysColor(COLOR_BTNFACE));
  return reinterpret_cast<LRESULT>(face);
}

HWND RaiseIfOpen(LPCSTR cls, LPCSTR title) {
  HWND open = FindWindow(cls, title);
  if (!open) return nullptr;
  if (IsIconic(open)) ShowWindow(open, SW_RESTORE);
  BringWindowToTop(open);
  return open;
}

void RegisterAppletClass(HINSTANCE instance, WNDPROC proc, LPCSTR cls) {
  WNDCLASS wc{};
  wc.lpfnWndProc = proc;
  wc.hInstance = instance;
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  // A class background may be a system colour index plus one; the one keeps index 0 apart from a
  // null brush.
  wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(COLOR_BTNFACE + 1));
  wc.lpszClassName = cls;
  RegisterClass(&wc);
}

HWND OpenAppletWindow(LPCSTR cls, LPCSTR title, int clientWidth, int clientHeight, HWND* slot) {
  // A window found here may belong to another copy of the program, so *slot is left as it was and
  // holds only windows made below.
  if (HWND open = RaiseIfOpen(cls, title)) return open;
  RECT frame{0, 0, clientWidth, clientHeight};
  const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
  // The rectangle grows outward from the client area, so left and top turn negative and the outer
  // size has to be taken as a difference.
  AdjustWindowRect(&frame, style, FALSE);
  *slot = CreateWindow(cls, title, style, CW_USEDEFAULT, CW_USEDEFAULT, frame.right - frame.left,
                       frame.bottom - frame.top, nullptr, nullptr, control.instance, nullptr);
  if (*slot) ShowWindow(*slot, SW_SHOWNORMAL);
  return *slot;
}

void ForgetAppletWindow(HWND* slot) {
  *slot = nullptr;
  // The slot must be cleared before this call, which ends the loop only if all three handles are
  // null.
  QuitWhenNoWindowLeft();
}

LRESULT AppletDefaultProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CLOSE: DestroyWindow(window); return 0;
    case WM_CTLCOLOR:
      if (LRESULT brush = ControlColour(wParam, lParam)) return brush;
      break;
    default: break;
  }
  return DefWindowProc(window, message, wParam, lParam);
}

void QuitWhenNoWindowLeft() {
  if (!control.panel && !control.dateTime && !control.international) PostQuitMessage(0);
}

BOOL ControlDialogMessage(MSG* msg) {
  for (HWND window : {control.international, control.dateTime, control.panel}) {
    // TRUE means the message has already been translated and dispatched, so the caller must not
    // dispatch it a second time.
    if (window && IsDialogMessage(window, msg)) return TRUE;
  }
  return FALSE;
}

void RegisterPanelClass(HINSTANCE instance);

void RegisterAppletClasses(HINSTANCE instance) {
  RegisterPanelClass(instance);
  RegisterDateTimeClass(instance);
  RegisterInternationalClass(instance);
}

Applet AppletOnCommandLine(LPCSTR commandLine) {
  std::string line = commandLine ? commandLine : "";
  for (char& c : line) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  size_t at = 0;
  std::string first;
  for (;;) {
    // Each pass takes one word. "MAIN.CPL Date/Time" is lowered first, "main.cpl" is skipped, and
    // "date/time" decides; a line that runs out of words gives the panel.
    const size_t start = line.find_first_not_of(" \t", at);
    if (start == std::string::npos) return Applet::Panel;
    const size_t end = line.find_first_of(" \t", start);
    std::string word = line.substr(start, end == std::string::npos ? end : end - start);
    at = end == std::string::npos ? line.size() : end;
    if (word == "main.cpl") continue;
    if (word == "date/time") return Applet::DateTime;
    if (word == "international") return Applet::International;
    return Applet::Panel;
  }
}
