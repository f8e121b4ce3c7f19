// Mouse and keyboard of the ruler window: the edges that move and size it,
// press-and-hold, double-click, and the keys.
#include <algorithm>

#include "data/reminders.h"
#include "data/seams.h"
#include "data/settings.h"
#include "ruler/drag.h"
#include "ruler/geometry.h"
#include "ruler/input.h"
#include "ruler/seams.h"
#include "ruler/state.h"

namespace {

constexpr int kEdge = 4;
// The hold on a symbol is the shorter one, since it starts a drag rather than opening the main
// dialog.
constexpr UINT kHoldOnSymbolMs = 150;
constexpr UINT kHoldMs = 350;
constexpr int kMainDialogExit = 1124;
constexpr WORD kEditMode = 2;

struct EdgeCommand {
  bool left, right, top, bottom;
  UINT command;
  LPCSTR cursor;
};

// A row matches only when all four flags agree, so each corner needs a row of its own. The
// commands are SC_SIZE, or SC_MOVE for the top edge, with the low four bits set for a move or size
// that follows the mouse.
const EdgeCommand kEdges[] = {
    {false, false, false, true, 0xF006, IDC_SIZENS},
    {false, true, false, false, 0xF002, IDC_SIZEWE},
    {false, true, false, true, 0xF008, IDC_SIZENWSE},
    {false, false, true, false, 0xF012, IDC_SIZE},
    {false, true, true, false, 0xF005, IDC_SIZENESW},
    {true, false, false, false, 0xF001, IDC_SIZEWE},
    {true, false, false, true, 0xF007, IDC_SIZENESW},
    {true, false, true, false, 0xF004, IDC_SIZENWSE},
};

void StopHoldTimer(HWND hwnd) {
  if (holdTimerRunning) KillTimer(hwnd, HoldTimer);
  holdTimerRunning = FALSE;
}

int ClampToRuler(int x) {
  return std::clamp(x, leftMargin, std::max(leftMargin, clientWidth - rightMargin));
}

// Opens the editor on a slot in edit mode; the calendar learns of a date
// that changed.
void EditReminder(HWND hwnd, int slot, WORD oldDate) {
  SeamReminderEditor(hwnd, MAKELPARAM(slot, kEditMode));
  const WORD newDate = reminderTable[slot].date;
  // One day loses the reminder and the other gains it, so both are refreshed. The caller supplies
  // oldDate because the record may already hold the new one.
  if (newDate != oldDate) {
    SeamRefreshCalendarDay(oldDate);
    SeamRefreshCalendarDay(newDate);
  }
}

}  // namespace

void RulerMouseMove(HWND hwnd, int x, int y) {
  if (dragPopup) {
    DragReminder(hwnd, x);
    return;
  }
  // RulerButtonDown acts on the value left by the latest move, so it is cleared first; away from
  // the edges no row matches and it stays 0.
  pendingCommand = 0;
  RECT client;
  GetClientRect(hwnd, &client);
  const int width = client.right, height = client.bottom;
  // In a window 200 wide, x 0 to 3 is the left edge and 196 to 199 the right.
  const bool left = x < kEdge, right = x >= width - kEdge;
  const bool top = y < kEdge, bottom = y >= height - kEdge;
  LPCSTR cursor = IDC_ARROW;
  for (const EdgeCommand& e : kEdges) {
    if (e.left == left && e.right == right && e.top == top && e.bottom == bottom) {
      pendingCommand = e.command;
      cursor = e.cursor;
    }
  }
  SetCursor(LoadCursor(nullptr, cursor));
}

void RulerButtonDown(HWND hwnd, int x, int y) {
  (void)y;
  if (pendingCommand) {
    sizingEnabled = TRUE;
    POINT screen;
    GetCursorPos(&screen);
    SendMessage(hwnd, WM_SYSCOMMAND, pendingCommand, MAKELPARAM(screen.x, screen.y));
    return;
  }
  pressX = x;
  const bool onSymbol = HitReminder(x, DrawnDay()) != -1;
  // If no timer is to be had, the timer message is posted at once and the press counts as a hold
  // without delay.
  if (SetTimer(hwnd, HoldTimer, onSymbol ? kHoldOnSymbolMs : kHoldMs, nullptr) == 0)
    PostMessage(hwnd, WM_TIMER, HoldTimer, 0);
  else holdTimerRunning = TRUE;
}

void RulerHoldTimer(HWND hwnd) {
  // A timer repeats until it is killed, so it has to stop before a dialog opens and runs for a
  // while.
  StopHoldTimer(hwnd);
  // Holding a reminder's symbol picks it up; anywhere else opens the main
  // dialog.
  const int slot = ZentraverDisplay ? HitReminder(pressX, DrawnDay()) : -1;
  if (slot == -1) MainDialogPath(hwnd);
  else PickUpReminder(hwnd, slot);
}

// A release before the timer fires cancels the hold. DropReminder can be called on each release,
// as it does nothing without a popup.
void RulerButtonUp(HWND hwnd) {
  StopHoldTimer(hwnd);
  DropReminder(hwnd);
}

void RulerDoubleClick(HWND hwnd, int x) {
  StopHoldTimer(hwnd);
  const WORD day = DrawnDay();
  const int slot = ZentraverDisplay ? HitReminder(x, day) : -1;
  // HitReminder matches only slots of this day, so day is also the record's date before the edit.
  // A double-click in a margin creates the reminder at the nearer end of the ruler.
  if (slot != -1) EditReminder(hwnd, slot, day);
  else CreateReminder(hwnd, day, TimeFromRulerX(ClampToRuler(x)));
}

void MainDialogPath(HWND hwnd) {
  if (mainDialogWindow) {
    SetFocus(mainDialogWindow);
    return;
  }
  // Posted rather than sent, so this handler returns before the window closes.
  if (SeamMainDialog(hwnd) == kMainDialogExit) PostMessage(hwnd, WM_CLOSE, 0, 0);
}

void ChooseReminderPath(HWND hwnd) {
  if (SeamChooseReminderDialog(hwnd) != 1) return;
  // The selection is checked against the table before it serves as an index.
  if (selectedReminder < 0 || selectedReminder >= reminderCount) return;
  EditReminder(hwnd, selectedReminder, reminderTable[selectedReminder].date);
}

BOOL RulerKeyDown(HWND hwnd, WPARAM key) {
  // GetKeyState is negative while a key is down. The codes are the M and S keys: Ctrl+M moves the
  // window and Ctrl+S sizes it, and other keys are left to the caller.
  if (GetKeyState(VK_CONTROL) >= 0 || (key != 0x4D && key != 0x53)) return FALSE;
  sizingEnabled = TRUE;
  SendMessage(hwnd, WM_SYSCOMMAND, key == 0x4D ? SC_MOVE : SC_SIZE, 0);
  return TRUE;
}

void RulerChar(HWND hwnd, WPARAM character) {
  if (character != 13) return;
  if (GetKeyState(VK_SHIFT) < 0) ChooseReminderPath(hwnd);
  else MainDialogPath(hwnd);
}
