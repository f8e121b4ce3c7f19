// The engine window's place and size, kept in its own profile WINHELP.INI
// in the Windows directory.
#include <algorithm>

#include "engine_state.h"

namespace {

constexpr char kProfile[] = "WINHELP.INI";
constexpr char kSection[] = "Window";
// Lines of about 60 characters; the window's pixels (kept twice, by the
// program and by the display) are a good part of the engine's memory.
constexpr int kDefaultWidth = 480;
constexpr int kDefaultHeight = 420;
constexpr int kSmallest = 160;

void WriteNumber(const char* key, int value) {
  WritePrivateProfileString(kSection, key, std::to_string(value).c_str(), kProfile);
}

}  // namespace

RECT RememberedPlace() {
  const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
  const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
  int width = static_cast<int>(GetPrivateProfileInt(kSection, "Width", kDefaultWidth, kProfile));
  int height = static_cast<int>(GetPrivateProfileInt(kSection, "Height", kDefaultHeight, kProfile));
  width = std::clamp(width, kSmallest, std::max(kSmallest, screenWidth));
  height = std::clamp(height, kSmallest, std::max(kSmallest, screenHeight));
  int x = static_cast<int>(GetPrivateProfileInt(kSection, "X", screenWidth - width - 20, kProfile));
  int y = static_cast<int>(GetPrivateProfileInt(kSection, "Y", 20, kProfile));
  // A place off the screen (a smaller screen than last time) comes back on it.
  x = std::clamp(x, 0, std::max(0, screenWidth - width));
  y = std::clamp(y, 0, std::max(0, screenHeight - height));
  return RECT{x, y, x + width, y + height};
}

void RememberPlace(HWND window) {
  if (IsIconic(window) || !IsWindowVisible(window)) return;
  RECT rect{};
  GetWindowRect(window, &rect);
  WriteNumber("X", rect.left);
  WriteNumber("Y", rect.top);
  WriteNumber("Width", rect.right - rect.left);
  WriteNumber("Height", rect.bottom - rect.top);
}
