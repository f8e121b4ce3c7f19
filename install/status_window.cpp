/*
 * Shows copying progress in a dialog and notes the user's wish to cancel. SetupWindow works out
 * the bar's place once, and DrawProgress paints from it with the figures of ProgressFor.
 * PumpStatusMessages lets the dialog react during the copying: Respond sets the shared cancel
 * flag, and the pump returns it.
 */
#include "install/status_window.h"

#include <algorithm>

#include "install/dialogs.h"
#include "install/install_state.h"

StatusWindow* statusWindow = nullptr;

void StatusWindow::SetupWindow() {
  PlaceBelowTitles(Handle());
  // The system font's measures: the font a device context of the window
  // has by default, not the dialog's own.
  TEXTMETRIC tm{};
  HDC dc = GetDC(Handle());
  GetTextMetrics(dc, &tm);
  ReleaseDC(Handle(), dc);
  const int h = tm.tmHeight, w = tm.tmAveCharWidth;
  RECT client{};
  GetClientRect(Handle(), &client);
  // With a 16-pixel font height and a 7-pixel average width, the bar runs from 52 to 72 vertically
  // and is 175 wide; in a client area 301 wide it spans 63 to 238.
  barTop = static_cast<int16_t>(3 * h + 4);
  barBottom = static_cast<int16_t>(barTop + (5 * h) / 4);
  barWidth = static_cast<int16_t>(25 * w);
  barLeft = static_cast<int16_t>((client.left + client.right - barWidth) / 2);
  barRight = static_cast<int16_t>(barLeft + barWidth);
}

BOOL StatusWindow::InitDialog() {
  SetFocus(Handle());
  return FALSE;  // the focus is set
}

bool StatusWindow::Respond(winobj::Message& m) {
  if (m.number != WM_COMMAND) return false;
  installState.cancelRequested = true;  // the dialog stays; CopyFiles asks between files
  return true;
}

// Small totals multiply first to keep precision, large ones divide first so that the product
// cannot overflow 32 bits. For a 175-pixel bar the border is 1750: 500 of 1000 gives 500*175/1000
// = 87 pixels, and 500000 of 1000000 gives 500000/5714 = 87, both 50 percent.
ProgressFigures ProgressFor(int32_t done, int32_t total, int32_t barWidth) {
  ProgressFigures f{};
  if (total <= 10 * barWidth) {
    f.fill = done * barWidth / std::max<int32_t>(1, total);
    f.percent = done * 100 / std::max<int32_t>(1, total);
  } else {
    // A quotient of 0 (a bar under 10 pixels) would divide by zero.
    f.fill = done / std::max<int32_t>(1, total / std::max<int32_t>(1, barWidth));
    f.percent = done / std::max<int32_t>(1, total / 100);
  }
  // At least 1, so that the unfilled part starts to the right of the frame's left line.
  f.fill = std::max<int32_t>(1, f.fill);
  return f;
}

void DrawProgress(int32_t done, int32_t total) {
  // Without a status window there is nothing to draw, so callers need not check.
  if (!statusWindow || !statusWindow->Handle()) return;
  const StatusWindow& s = *statusWindow;
  const ProgressFigures f = ProgressFor(done, total, s.barWidth);
  HDC dc = GetDC(s.Handle());
  SelectObject(dc, GetStockObject(NULL_BRUSH));
  Rectangle(dc, s.barLeft, s.barTop, s.barRight, s.barBottom);

  // Without a pen, Rectangle stops one pixel short at the right and bottom, which leaves the frame
  // drawn above intact.
  SelectObject(dc, GetStockObject(NULL_PEN));
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  HBRUSH faceBrush = CreateSolidBrush(face);
  HBRUSH restBrush =
      CreateSolidBrush(RGB(255 - GetRValue(face), 255 - GetGValue(face), 255 - GetBValue(face)));
  SelectObject(dc, faceBrush);
  Rectangle(dc, s.barLeft + 1, s.barTop + 1, s.barLeft + f.fill, s.barBottom);
  SelectObject(dc, restBrush);
  Rectangle(dc, s.barLeft + f.fill, s.barTop + 1, s.barRight, s.barBottom);
  // A brush must not be deleted while it is selected, so a stock brush replaces it first.
  SelectObject(dc, GetStockObject(WHITE_BRUSH));
  DeleteObject(faceBrush);
  DeleteObject(restBrush);

  char text[16];
  const int length = wsprintf(text, "%ld%%", static_cast<long>(f.percent));
  SetBkMode(dc, TRANSPARENT);
  SetTextAlign(dc, TA_CENTER | TA_TOP);
  SetTextColor(dc, RGB(255, 255, 255));
  TextOut(dc, (s.barRight + s.barLeft) / 2, s.barTop + 2, text, length);
  ReleaseDC(s.Handle(), dc);
}

// Handles what is waiting and returns without blocking. Once cancelling is requested, it takes no
// further messages.
bool PumpStatusMessages() {
  MSG msg;
  while (!installState.cancelRequested && PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
    // Gives the dialog its keyboard handling; a message it has used must not be dispatched again.
    if (statusWindow && statusWindow->Handle() && IsDialogMessage(statusWindow->Handle(), &msg))
      continue;
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  return installState.cancelRequested;
}
