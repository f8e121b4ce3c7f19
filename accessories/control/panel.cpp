// The Control Panel's own window, when it is started without an applet:
// the two applets' icons, each opening its applet.
#include "control_state.h"

namespace {

constexpr int kClientWidth = 220;
constexpr int kClientHeight = 96;
constexpr int kTileWidth = 96;
constexpr int kTileHeight = 72;
constexpr int kIconSize = 32;

struct Tile {
  const char* label;
  LPCSTR icon;
  int id;
  int x;
};

const Tile kTiles[] = {
    {"Date && Time", IDI_APPLICATION, kOpenDateTime, 10},
    {"International", IDI_ASTERISK, kOpenInternational, 114},
};

void OnCreate(HWND window) {
  for (const Tile& t : kTiles) {
    // The label under the icon is the button, so the keyboard reaches it.
    AddControl(window, "BUTTON", t.label, BS_PUSHBUTTON | WS_TABSTOP, t.x, 12 + kIconSize + 8,
               kTileWidth, 26, t.id);
  }
}

void OnPaint(HWND window) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(window, &ps);
  for (const Tile& t : kTiles) {
    DrawIcon(dc, t.x + (kTileWidth - kIconSize) / 2, 12, LoadIcon(nullptr, t.icon));
  }
  EndPaint(window, &ps);
}

// A click on an icon opens its applet too.
void OnClick(LPARAM lParam) {
  const POINT at = MAKEPOINT(lParam);
  for (const Tile& t : kTiles) {
    if (at.x >= t.x && at.x < t.x + kTileWidth && at.y >= 8 && at.y < 8 + kTileHeight) {
      if (t.id == kOpenDateTime) OpenDateTime();
      else OpenInternational();
    }
  }
}

LRESULT CALLBACK PanelProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE: OnCreate(window); return 0;
    case WM_PAINT: OnPaint(window); return 0;
    case WM_LBUTTONDBLCLK:
    case WM_LBUTTONDOWN: OnClick(lParam); return 0;
    case WM_COMMAND:
      if (wParam == kOpenDateTime) OpenDateTime();
      else if (wParam == kOpenInternational) OpenInternational();
      return 0;
    case WM_DESTROY: ForgetAppletWindow(&control.panel); return 0;
    default: return AppletDefaultProc(window, message, wParam, lParam);
  }
}

}  // namespace

void RegisterPanelClass(HINSTANCE instance) {
  RegisterAppletClass(instance, PanelProc, kPanelClass);
}

HWND OpenPanel() {
  return OpenAppletWindow(kPanelClass, kPanelTitle, kClientWidth, kClientHeight, &control.panel);
}
