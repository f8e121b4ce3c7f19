/*
 * Moves a held reminder along the ruler by rewriting its minute of day in the table while a popup
 * shows the new time. PickUpReminder selects the slot and captures the mouse, DragReminder changes
 * the record in memory at each new time step, and DropReminder saves it and gives the capture
 * back. The popup handle tells whether a drag is under way: without it DropReminder returns at
 * once.
 */
#include "ruler/drag.h"

#include <algorithm>
#include <cstdlib>

#include "data/datetext.h"
#include "data/daynumber.h"
#include "data/reminder_file.h"
#include "data/reminders.h"
#include "ruler/geometry.h"
#include "ruler/scheduler.h"
#include "ruler/state.h"

BOOL dragged = FALSE;
int lastDragX = 0;
int lastDragTime = -1;

void ResetDragState() {
  dragged = FALSE;
  lastDragX = 0;
  lastDragTime = -1;
}

namespace {

constexpr int kDragThreshold = 5;
constexpr BYTE kRunTimeBits = Flashing | EarlyWarningGiven | AlarmGiven;

int ClampToRuler(int x) {
  // The inner max keeps the upper bound from falling below the lower one when the margins leave no
  // width; std::clamp requires that order.
  return std::clamp(x, leftMargin, std::max(leftMargin, clientWidth - rightMargin));
}

void InvalidateSymbolAt(int x) {
  if (x == -1) return;
  InvalidateRgn(rulerWindow, SymbolShape(x).triangle, TRUE);
}

}  // namespace

void PickUpReminder(HWND hwnd, int slot) {
  lastDragTime = -1;
  dragged = FALSE;
  selectedReminder = slot;
  lastDragX = pressX;
  dragPopup = SeamCreateDragPopup(hwnd, MAKELPARAM(pressX, slot));
  // Without a popup there is no drag, and so no capture to give back.
  if (dragPopup) SetCapture(hwnd);
}

void DragReminder(HWND hwnd, int x) {
  if (selectedReminder < 0 || selectedReminder >= reminderCount) return;
  // Taken before the time changes, because the symbol's old place needs a repaint as well as its
  // new one.
  const int oldX = ReminderSymbolX(selectedReminder);
  // The threshold guards only the first step: after a press at x 100, 105 is ignored and 106
  // starts the drag. From then on smaller moves count too.
  if (!dragged && std::abs(x - lastDragX) <= kDragThreshold) return;
  dragged = TRUE;
  const int clamped = ClampToRuler(x);
  const int t = TimeFromRulerX(clamped);
  if (t != lastDragTime) {
    reminderTable[selectedReminder].time = static_cast<WORD>(t);
    InvalidateSymbolAt(oldX);
    InvalidateSymbol(selectedReminder);
    lastDragTime = t;
    UpdateDragPopup(hwnd, clamped);
  }
  lastDragX = clamped;
}

void DropReminder(HWND hwnd) {
  if (!dragPopup) return;
  if (dragged && selectedReminder >= 0 && selectedReminder < reminderCount) {
    ReminderRecord& r = reminderTable[selectedReminder];
    if (todayShown && r.time >= NowMinuteOfDay()) {
      r.flags &= static_cast<BYTE>(~kRunTimeBits);
      InvalidateSymbol(selectedReminder);
    }
    SaveReminders(FALSE);
  }
  DestroyWindow(dragPopup);
  dragPopup = nullptr;
  ReleaseCapture();
  SetFocus(hwnd);
}

void UpdateDragPopup(HWND hwnd, int x) {
  if (!dragPopup) return;
  char caption[128];
  FormatReminderWhen(selectedReminder, caption);
  SetWindowText(dragPopup, caption);
  RECT ruler, popup;
  GetWindowRect(hwnd, &ruler);
  GetWindowRect(dragPopup, &popup);
  const int sx = ruler.left + x;
  // The popup stays put while the pointer is over its width. Otherwise it is centred on the
  // pointer and held inside the ruler: with a ruler from 0 to 600, a popup 100 wide and sx 580,
  // left is min(530, 500) = 500.
  if (sx >= popup.left && sx <= popup.right) return;
  const int width = popup.right - popup.left;
  const int left = std::max(static_cast<int>(ruler.left),
                            std::min(sx - width / 2, static_cast<int>(ruler.right) - width));
  SetWindowPos(dragPopup, nullptr, left, popup.top, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  InvalidateRect(dragPopup, nullptr, TRUE);
}
