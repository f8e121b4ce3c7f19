/*
 * Supports a modal dialog from the check of the caller's parts to the help message.
 * CheckCallerParts and RunDialog give a template in memory the same precedence over a named one.
 * The state pointer given to RunDialog arrives as WM_INITDIALOG's lParam, and KeepState has to
 * store it before later messages can find it. The last error is a single value shared by all
 * callers, and reading it does not clear it.
 */
#include "commdlg/common.h"

#include <algorithm>
#include <string>

namespace zt::cdlg {

namespace {
DWORD lastError = 0;
}

void SetError(DWORD code) {
  lastError = code;
}
DWORD LastError() {
  return lastError;
}

DWORD CheckCallerParts(const CallerParts& parts) {
  if (parts.hookEnabled && !parts.hook) return CDERR_NOHOOK;
  if (parts.templateInMemory && !parts.memory) return CDERR_NOTEMPLATE;
  if (parts.templateByName && !parts.name) return CDERR_NOTEMPLATE;
  // The resource is looked up only when RunDialog would load it, as a template in memory wins.
  if (parts.templateByName && !parts.templateInMemory &&
      !FindResource(parts.instance, parts.name, RT_DIALOG))
    return CDERR_FINDRESFAILURE;
  return 0;
}

int RunDialog(HWND owner, const CallerParts& parts, const void* ours, DLGPROC proc, LPARAM state) {
  if (parts.templateInMemory)
    return DialogBoxIndirectParam(parts.instance, parts.memory, owner, proc, state);
  if (parts.templateByName) return DialogBoxParam(parts.instance, parts.name, owner, proc, state);
  return DialogBoxIndirectParam(nullptr, ours, owner, proc, state);
}

bool HookHandled(const CallerParts& parts, HWND dialog, UINT message, WPARAM wParam,
                 LPARAM lParam) {
  if (!parts.hookEnabled || !parts.hook) return false;
  return parts.hook(dialog, message, wParam, lParam) != 0;
}

INT_PTR InitAnswer(const CallerParts& parts, HWND dialog, WPARAM focus, const void* structure) {
  if (!parts.hookEnabled || !parts.hook) return TRUE;
  return parts.hook(dialog, WM_INITDIALOG, focus, reinterpret_cast<LPARAM>(structure)) != 0;
}

void KeepState(HWND dialog, void* state) {
  SetWindowLong(dialog, DWL_USER, reinterpret_cast<LONG_PTR>(state));
}

void SendHelp(HWND owner, HWND dialog, const void* structure) {
  // Registered once, on first use; if that fails the value is 0 and nothing is sent.
  static const UINT help = RegisterWindowMessage("commdlg_help");
  if (owner && help)
    SendMessage(owner, help, reinterpret_cast<WPARAM>(dialog), reinterpret_cast<LPARAM>(structure));
}

void CentreOver(HWND dialog, HWND owner) {
  RECT area{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  RECT screen = area;
  if (owner && IsWindow(owner)) GetWindowRect(owner, &area);
  RECT box;
  GetWindowRect(dialog, &box);
  int w = box.right - box.left, h = box.bottom - box.top;
  // An owner spanning 100 to 500 and a dialog 200 wide give x = 200.
  int x = (area.left + area.right - w) / 2, y = (area.top + area.bottom - h) / 2;
  // The lower bound is applied last, so a dialog larger than the screen starts at 0 and keeps its
  // top left corner visible.
  x = std::max(0, std::min(x, static_cast<int>(screen.right) - w));
  y = std::max(0, std::min(y, static_cast<int>(screen.bottom) - h));
  SetWindowPos(dialog, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

const NamedColour kBasicSixteen[16] = {
    {RGB(0, 0, 0), "Black"},      {RGB(128, 0, 0), "Maroon"},    {RGB(0, 128, 0), "Green"},
    {RGB(128, 128, 0), "Olive"},  {RGB(0, 0, 128), "Navy"},      {RGB(128, 0, 128), "Purple"},
    {RGB(0, 128, 128), "Teal"},   {RGB(128, 128, 128), "Gray"},  {RGB(192, 192, 192), "Silver"},
    {RGB(255, 0, 0), "Red"},      {RGB(0, 255, 0), "Lime"},      {RGB(255, 255, 0), "Yellow"},
    {RGB(0, 0, 255), "Blue"},     {RGB(255, 0, 255), "Fuchsia"}, {RGB(0, 255, 255), "Aqua"},
    {RGB(255, 255, 255), "White"}};

// Text beyond 511 characters is cut off; the zeroed buffer yields an empty string when nothing is
// read.
std::string ItemText(HWND dialog, int id) {
  char buffer[512] = {0};
  GetDlgItemText(dialog, id, buffer, sizeof buffer);
  return buffer;
}

}  // namespace zt::cdlg
