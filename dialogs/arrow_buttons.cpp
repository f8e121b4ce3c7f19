/*
 * Derives press, hold and release from the owner-draw notifications of a button. A select action
 * with the button down performs one step and starts a timer; a select action with it up stops that
 * timer. The shared variables carry the pressed id and the repeat phase from the drawing call to
 * the timer's step action.
 */
#include "dialogs/arrow_buttons.h"

#include "ruler/drawing.h"

UINT arrowPressedId = 0;
UINT arrowRepeatTimer = 0;
ArrowRepeatPhase arrowRepeatPhase = ArrowIdle;
WNDPROC savedButtonProc = nullptr;

void ResetArrowButtons() {
  arrowPressedId = 0;
  arrowRepeatTimer = 0;
  arrowRepeatPhase = ArrowIdle;
  savedButtonProc = nullptr;
}

namespace {

constexpr int kCell = 16;
constexpr int kPressedOffset = 64;
constexpr int kFocusOffset = 128;
constexpr int kImageRow = 1;

void StopRepeat(HWND dialog) {
  if (arrowRepeatPhase == ArrowIdle) return;
  KillTimer(dialog, arrowRepeatTimer);
  arrowRepeatPhase = ArrowIdle;
}

// The press: one step now, the next after the first delay.
void StartRepeat(HWND dialog, UINT id, TIMERPROC stepAction) {
  arrowPressedId = id;
  arrowRepeatTimer = SetTimer(dialog, ArrowTimer, ArrowFirstDelayMs, stepAction);
  // This step must run while the phase is still ArrowIdle: the action starts with
  // ArrowRepeatSwitch, which would go to the 50 ms rate at once if it already saw ArrowFirstDelay.
  stepAction(dialog, WM_TIMER, arrowRepeatTimer, 0);
  arrowRepeatPhase = ArrowFirstDelay;
}

void CopyImage(const DRAWITEMSTRUCT* item, int image) {
  HDC memory = CreateCompatibleDC(item->hDC);
  HGDIOBJ old = SelectObject(memory, roundButtonsBitmap);
  if (old) {
    BitBlt(item->hDC, item->rcItem.left, item->rcItem.top, kCell, kCell, memory, image, kImageRow,
           SRCCOPY);
    SelectObject(memory, old);
  }
  DeleteDC(memory);
}

}  // namespace

void SubclassArrowButton(HWND dialog, int id) {
  HWND button = GetDlgItem(dialog, id);
  if (!button) return;
  // One saved procedure serves all arrow buttons, so they must share the same original one.
  // Subclassing a button twice would save ArrowButtonProc itself, which would then call itself.
  savedButtonProc = reinterpret_cast<WNDPROC>(GetWindowLong(button, GWL_WNDPROC));
  SetWindowLong(button, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&ArrowButtonProc));
}

LRESULT CALLBACK ArrowButtonProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_LBUTTONDBLCLK) message = WM_LBUTTONDOWN;
  return CallWindowProc(savedButtonProc, hwnd, message, wParam, lParam);
}

BOOL DrawArrowButton(const DRAWITEMSTRUCT* item, ArrowCellRule cell, TIMERPROC stepAction) {
  if (item->CtlType != ODT_BUTTON) return FALSE;
  HWND dialog = GetParent(item->hwndItem);
  // Cell 2 starts at x 32 in the bitmap, its focused image at 160 and its pressed one at 96;
  // pressed wins over focused.
  const int base = kCell * cell(item->CtlID);
  int image = base;
  if (item->itemAction & ODA_DRAWENTIRE) FillRect(item->hDC, &item->rcItem, buttonFaceBrush);
  if (item->itemState & ODS_FOCUS) image = base + kFocusOffset;
  if ((item->itemAction & ODA_SELECT) && !(item->itemState & ODS_SELECTED)) {
    StopRepeat(dialog);
  } else if (item->itemAction & ODA_SELECT) {
    image = base + kPressedOffset;
    StartRepeat(dialog, item->CtlID, stepAction);
  }
  CopyImage(item, image);
  return TRUE;
}

void ArrowRepeatSwitch(HWND dialog, TIMERPROC stepAction) {
  // Only the first tick changes the rate; later ticks, and the step made at the press, return
  // here.
  if (arrowRepeatPhase != ArrowFirstDelay) return;
  KillTimer(dialog, arrowRepeatTimer);
  arrowRepeatTimer = SetTimer(dialog, ArrowTimer, ArrowRepeatMs, stepAction);
  if (arrowRepeatTimer) arrowRepeatPhase = ArrowRepeating;
}
