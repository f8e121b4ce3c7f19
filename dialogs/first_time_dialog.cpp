/*
 * Shows the greeting dialog and reveals its ticks on a timer. Each timer message advances tickStep
 * and invalidates one tick's rectangle, and the background painting then draws all ticks reached
 * so far, so a later repaint restores them as well. The timer stops at the last tick or when the
 * dialog ends, whichever comes first. Closing by a button stores the check box in
 * DisplayFirstTimeMsg; destruction by other means leaves that setting alone.
 */
#include "dialogs/first_time_dialog.h"

#include "data/reminders.h"
#include "data/settings.h"
#include "dialogs/shared.h"
#include "resources/resource_ids.h"
#include "ruler/drawing.h"
#include "ruler/state.h"

namespace {

constexpr char kTemplate[] = "FirstTimeDialog";
constexpr int kTicks = 3;
constexpr int kTickWidth = 11, kTickHeight = 14;
// Counting from -2, the first period gives -1 and the second 0, so with 1500 ms periods the ticks
// appear at 3000, 4500 and 6000 ms.
constexpr int kFirstStep = -2;  // two periods pass before the first tick
constexpr int kLastStep = kTicks - 1;
constexpr COLORREF kHeadingColour = RGB(255, 0, 0);

// One first-time dialog is open at a time.
POINT tickAt[kTicks];
int tickStep = kFirstStep;  // the highest tick shown; none while below 0
HFONT headingFont = nullptr;

RECT TickRect(int index) {
  const POINT p = tickAt[index];
  return RECT{p.x, p.y, p.x + kTickWidth, p.y + kTickHeight};
}

BOOL InitFirstTime(HWND dialog) {
  PlaceDialog(dialog);
  // The modal dialog disabled its owner; the ruler stays usable meanwhile.
  EnableWindow(rulerWindow, TRUE);
  SetTimer(dialog, FirstTimeTickTimer, FirstTimeTickPeriod, nullptr);
  // The heading control uses the font without owning it, so it must live as long as the dialog and
  // is deleted on WM_DESTROY.
  headingFont = CreateFont(20, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, 0, OUT_DEFAULT_PRECIS,
                           CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, "Arial");
  SendDlgItemMessage(dialog, IDC_FIRST_HEADING, WM_SETFONT,
                     static_cast<WPARAM>(HandleValue(headingFont)), FALSE);
  const int markers[kTicks] = {IDC_FIRST_TICK1, IDC_FIRST_TICK2, IDC_FIRST_TICK3};
  for (int i = 0; i < kTicks; ++i) tickAt[i] = MarkerPoint(dialog, markers[i]);
  // The step is kept between dialogs, so a second opening would otherwise start with all ticks
  // shown.
  tickStep = kFirstStep;
  return TRUE;
}

INT_PTR Colours(HWND dialog, HDC dc, LPARAM lParam) {
  // The low word of lParam is the handle of the control about to be painted; the heading alone
  // gets red text.
  if (HandleFromValue<HWND>(LOWORD(lParam)) == GetDlgItem(dialog, IDC_FIRST_HEADING))
    SetTextColor(dc, kHeadingColour);
  SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
  return static_cast<INT_PTR>(HandleValue(buttonFaceBrush));
}

void PaintBackground(HWND dialog, HDC dc) {
  RECT client;
  GetClientRect(dialog, &client);
  FillRect(dc, &client, buttonFaceBrush);
  HDC memory = CreateCompatibleDC(dc);
  HGDIOBJ old = SelectObject(memory, tickBitmap);
  // If the bitmap cannot be selected the ticks are left out. Otherwise the old bitmap goes back
  // before the memory context is deleted.
  if (old) {
    for (int i = 0; i <= tickStep; ++i)
      BitBlt(dc, tickAt[i].x, tickAt[i].y, kTickWidth, kTickHeight, memory, 0, 0, SRCCOPY);
    SelectObject(memory, old);
  }
  DeleteDC(memory);
}

void NextTick(HWND dialog) {
  SetFocus(rulerWindow);
  if (tickStep < kLastStep) ++tickStep;
  // Nothing is to be drawn during the first waiting period. Invalidating with erase set is what
  // brings the new tick up, since ticks are painted with the background.
  if (tickStep >= 0) {
    const RECT r = TickRect(tickStep);
    InvalidateRect(dialog, &r, TRUE);
  }
  if (tickStep == kLastStep) KillTimer(dialog, FirstTimeTickTimer);
}

void EndFirstTime(HWND dialog, int id) {
  KillTimer(dialog, FirstTimeTickTimer);
  // The box must be read before the dialog ends, while its control still exists.
  DisplayFirstTimeMsg = IsDlgButtonChecked(dialog, IDC_FIRST_DONT_SHOW) ? 0 : 1;
  EndDialog(dialog, id);
}

void DestroyFirstTime(HWND dialog) {
  // Covers a dialog destroyed without a button while ticks were still due; after the last tick the
  // timer has already been stopped.
  if (tickStep < kLastStep) KillTimer(dialog, FirstTimeTickTimer);
  DeleteObject(headingFont);
  headingFont = nullptr;
}

}  // namespace

INT_PTR CALLBACK FirstTimeDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: return InitFirstTime(dialog);
    case WM_CTLCOLOR: return Colours(dialog, HandleFromValue<HDC>(wParam), lParam);
    case WM_ERASEBKGND: PaintBackground(dialog, HandleFromValue<HDC>(wParam)); return TRUE;
    case WM_TIMER:
      if (wParam != FirstTimeTickTimer) return FALSE;
      NextTick(dialog);
      return TRUE;
    case WM_COMMAND:
      // Besides the buttons with these ids, Enter and Escape can send 1 and 2 in a dialog.
      if (wParam != 1 && wParam != 2) return FALSE;
      EndFirstTime(dialog, static_cast<int>(wParam));
      return TRUE;
    case WM_DESTROY: DestroyFirstTime(dialog); return FALSE;
    default: return FALSE;
  }
}

void FirstTimeDialog(HWND owner) {
  DialogBox(programInstance, kTemplate, owner, FirstTimeDialogProc);
}
