/*
 * Places dialogs by screen coordinates and paints the logo in client coordinates. LogoRect builds
 * on MarkerPoint, and its rectangle is what PaintLogoBackground takes, though only the left and
 * top are read there. rulerWindow, buttonFaceBrush and qzBitmap are shared globals these routines
 * only read.
 */
#include "dialogs/shared.h"

#include <algorithm>

#include "data/reminders.h"
#include "resources/resource_ids.h"
#include "ruler/drawing.h"

namespace {

constexpr int kGap = 2;
constexpr int kLogoWidth = 126;
constexpr int kLogoHeight = 28;

}  // namespace

void PlaceDialog(HWND dialog) {
  RECT own, ruler;
  GetWindowRect(dialog, &own);
  GetWindowRect(rulerWindow, &ruler);
  const int w = own.right - own.left, h = own.bottom - own.top;
  int x = (ruler.left + ruler.right) / 2 - w / 2;
  // The right-edge limit is applied last, so a dialog 700 wide on a 640 screen gets x = -60.
  x = std::min(std::max(x, 0), GetSystemMetrics(SM_CXSCREEN) - w);
  int y = ruler.top - h - kGap;
  if (y < 0) y = ruler.bottom + kGap;
  SetWindowPos(dialog, nullptr, x, y, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
}

POINT MarkerPoint(HWND dialog, int id) {
  HWND control = GetDlgItem(dialog, id);
  RECT own, at;
  GetWindowRect(dialog, &own);
  GetWindowRect(control, &at);
  POINT p;
  // Supposes a captioned dialog with a dialog frame and no menu bar.
  p.x = at.left - GetSystemMetrics(SM_CXDLGFRAME) - own.left;
  p.y = at.top - GetSystemMetrics(SM_CYCAPTION) - GetSystemMetrics(SM_CYDLGFRAME) - own.top;
  ShowWindow(control, SW_HIDE);
  return p;
}

RECT LogoRect(HWND dialog) {
  const POINT centre = MarkerPoint(dialog, IDC_LOGO_PLACEHOLDER);
  RECT r;
  r.left = centre.x - kLogoWidth / 2;
  r.top = centre.y;
  r.right = r.left + kLogoWidth;
  r.bottom = r.top + kLogoHeight;
  return r;
}

void PaintLogoBackground(HDC dc, HWND dialog, const RECT* logo) {
  RECT client;
  GetClientRect(dialog, &client);
  FillRect(dc, &client, buttonFaceBrush);
  HDC memory = CreateCompatibleDC(dc);
  HGDIOBJ old = SelectObject(memory, qzBitmap);
  // Without a usable bitmap only the background is painted.
  if (old) {
    BitBlt(dc, logo->left, logo->top, kLogoWidth, kLogoHeight, memory, 0, 0, SRCCOPY);
    SelectObject(memory, old);
  }
  DeleteDC(memory);
}
