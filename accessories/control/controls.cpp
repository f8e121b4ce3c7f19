// What the applets' windows share: making their controls, the program's
// end with its last window, and the dialog keys.
#include <cstdint>
#include <cstring>
#include <string>

#include "datetime_applet.h"
#include "intl_applet.h"

#include "control_state.h"

ControlState control;

HWND AddControl(HWND parent, LPCSTR cls, LPCSTR text, DWORD style, int x, int y, int w, int h,
                int id) {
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
  if (type != CTLCOLOR_STATIC && type != CTLCOLOR_BTN && type != CTLCOLOR_DLG) return 0;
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

void QuitWhenNoWindowLeft() {
  if (!control.panel && !control.dateTime && !control.international) PostQuitMessage(0);
}

BOOL ControlDialogMessage(MSG* msg) {
  for (HWND window : {control.international, control.dateTime, control.panel}) {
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
