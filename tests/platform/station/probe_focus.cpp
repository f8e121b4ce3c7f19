// The probe's focus client: the keyboard goes to another program's window,
// GetFocus reports that window, an alert-like topmost popup hands the
// keyboard straight back to it, and the focus comes home again.
#include "probe.h"

namespace probe {
namespace {

HWND killedFor = nullptr;  // wParam of the last WM_KILLFOCUS here

LRESULT CALLBACK OwnerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_KILLFOCUS) killedFor = reinterpret_cast<HWND>(wParam);
  return DefWindowProc(hwnd, message, wParam, lParam);
}

// Shows a topmost popup as an alert does, then gives the keyboard back to
// the window that had it.
HWND Alert(HWND owner, HWND noted) {
  HWND popup = CreateWindowEx(WS_EX_TOPMOST, "ProbeFocus", "ProbeAlert", WS_POPUP | WS_CAPTION, 100,
                              100, 200, 80, owner, nullptr, nullptr, nullptr);
  ShowWindow(popup, SW_SHOWNORMAL);
  SetWindowPos(popup, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  SetFocus(noted);
  return popup;
}

}  // namespace

int RunFocus(const std::vector<std::string>& args) {
  if (args.empty()) return 2;
  HWND target = FindWindow(nullptr, args[0].c_str());
  HWND self = MakeWindow("ProbeFocus", "ProbeFocus", OwnerProc, 300, 200);
  Say("own " + std::to_string(PumpUntil([&] { return GetFocus() == self; })));
  HWND old = SetFocus(target);
  Say("handed old-own=" + std::to_string(old == self) +
      " killed-for-target=" + std::to_string(killedFor == target));
  Say("foreign " + std::to_string(PumpUntil([&] { return GetFocus() == target; })));
  HWND popup = Alert(self, GetFocus());
  PumpUntil([] { return false; }, 700);  // whatever the display still reports
  Say("alert-on-top " + std::to_string(IsWindowVisible(popup) != 0) +
      " focus-stays-foreign=" + std::to_string(GetFocus() == target));
  SetFocus(self);
  Say("back " + std::to_string(PumpUntil([&] { return GetFocus() == self; })));
  DestroyWindow(popup);
  return 0;
}

}  // namespace probe
