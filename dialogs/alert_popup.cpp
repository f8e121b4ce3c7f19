/*
 * Shows one reminder through a single template and procedure that serve both a modal alert and a
 * modeless drag popup, told apart by the signed low word of the creation parameter. Setup writes
 * the caption and boxes before placing the window, because the drag layout depends on how many
 * boxes stayed visible. The window is then raised to the top without being activated and the focus
 * is handed back. An alert may also start a timer that replays the alarm until an answer closes
 * the popup.
 */
#include "dialogs/alert_popup.h"

#include <algorithm>

#include "data/datetext.h"
#include "data/reminders.h"
#include "data/settings.h"
#include "dialogs/shared.h"
#include "resources/resource_ids.h"
#include "ruler/scheduler.h"
#include "ruler/state.h"

namespace {

constexpr char kTemplate[] = "PopupDialog";
constexpr char kMissed[] = " (missed)";
// A mode of -900 is already a drag; only lower values are alerts.
constexpr int kDragModeFrom = -900;
constexpr int kGap = 2;

bool IsAlert(int mode) {
  return mode < kDragModeFrom;
}

void SetCaption(HWND dialog, int slot, int mode) {
  char caption[128];
  FormatReminderWhen(slot, caption);
  // The suffix gets only the room left in the buffer, so a long caption cuts it short instead of
  // overrunning.
  if (mode == PopupMissedOnce || mode == PopupMissedRepeating)
    lstrcpyn(caption + lstrlen(caption), kMissed,
             static_cast<int>(sizeof caption) - lstrlen(caption));
  SetWindowText(dialog, caption);
}

// Fills the three boxes; the number of the location and duration boxes
// left visible.
int FillBoxes(HWND dialog, const ReminderRecord& r) {
  int visible = 0;
  SetDlgItemText(dialog, IDC_POPUP_TEXT, r.text);
  if (r.location[0] == '\0') {
    ShowWindow(GetDlgItem(dialog, IDC_POPUP_LOCATION), SW_HIDE);
  } else {
    SetDlgItemText(dialog, IDC_POPUP_LOCATION, r.location);
    ++visible;
  }
  if (r.duration == 0) {
    ShowWindow(GetDlgItem(dialog, IDC_POPUP_DURATION), SW_HIDE);
  } else {
    char text[64];
    FormatDuration(r.duration, text);
    SetDlgItemText(dialog, IDC_POPUP_DURATION, text);
    ++visible;
  }
  return visible;
}

void SetUpAlert(HWND dialog, int mode) {
  PlaceDialog(dialog);
  SetFocus(GetDlgItem(dialog, 1));
  if (mode != PopupMissedRepeating) ShowWindow(GetDlgItem(dialog, 2), SW_HIDE);
}

int ControlTop(HWND dialog, int id) {
  RECT r;
  GetWindowRect(GetDlgItem(dialog, id), &r);
  return r.top;
}

// The drag popup ends above its button row (and above the box row when
// both boxes are hidden) and stands over the pressed point of the ruler.
void SetUpDrag(HWND dialog, int pressedX, int visibleBoxes, int top, int width) {
  // The window is cut off at the top edge of the first control to be left out: with the window's
  // top at 100 and button 1 at 180, the height becomes 80.
  const int height = ControlTop(dialog, visibleBoxes ? 1 : IDC_POPUP_DURATION) - top;
  RECT ruler;
  GetWindowRect(rulerWindow, &ruler);
  // Centred on the press, then kept on the screen. With the ruler at 0, a width of 200 and a 640
  // pixel screen, a press at 10 gives -90, raised to 0, and one at 600 gives 500, lowered to 440.
  const int x = std::min(std::max(pressedX + static_cast<int>(ruler.left) - width / 2, 0),
                         GetSystemMetrics(SM_CXSCREEN) - width);
  int y = ruler.top - height - kGap;
  // Without room above the ruler the popup goes below it: ruler top 50 and height 80 give -32.
  if (y < 0) y = ruler.bottom + kGap;
  SetWindowPos(dialog, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
  SetFocus(nullptr);
}

BOOL InitPopup(HWND dialog, LPARAM param) {
  // LOWORD is unsigned, so -950 arrives as 64586; without the cast to short each alert would be
  // taken for a drag.
  const int mode = static_cast<short>(LOWORD(param));
  const int slot = HIWORD(param);
  RECT own;
  GetWindowRect(dialog, &own);
  SetCaption(dialog, slot, mode);
  // With no table or a slot past its end the boxes are left untouched and count as none visible.
  const int visible =
      reminderTable && slot < MaxReminders ? FillBoxes(dialog, reminderTable[slot]) : 0;
  if (IsAlert(mode)) SetUpAlert(dialog, mode);
  else SetUpDrag(dialog, mode, visible, own.top, own.right - own.left);
  // On top of everything, but the keyboard stays where the user was typing.
  ShowWindow(dialog, SW_SHOWNA);
  SetWindowPos(dialog, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  if (popupFocusWindow) SetFocus(popupFocusWindow);
  popupFocusWindow = nullptr;
  // A drag popup never repeats an alarm, whatever an earlier alert left armed.
  if (IsAlert(mode) && repeatAlarmArmed)
    SetTimer(dialog, AlarmRepeatTimer, static_cast<UINT>(repeatAlarmArmed) * 1000, nullptr);
  // FALSE keeps the dialog manager from setting its default focus over the one chosen here.
  return FALSE;
}

// Escape sends Skip's command even where Skip is hidden; there it means OK.
int AnswerOf(HWND dialog, WPARAM id) {
  if (id == 2 && !(GetWindowLong(GetDlgItem(dialog, 2), GWL_STYLE) & WS_VISIBLE)) return 1;
  return static_cast<int>(id);
}

void ClosePopup(HWND dialog, int id) {
  if (repeatAlarmArmed) {
    KillTimer(dialog, AlarmRepeatTimer);
    // A null name asks the Windows sound call to stop what is playing, so the alarm does not
    // outlast the popup.
    SeamPlaySound(nullptr, SND_ASYNC);
  }
  EndDialog(dialog, id);
}

}  // namespace

INT_PTR CALLBACK PopupDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: return InitPopup(dialog, lParam);
    case WM_TIMER:
      if (wParam != AlarmRepeatTimer) return FALSE;
      // SND_NOSTOP lets a sound still playing finish when the next tick comes early.
      PlaySlotSound(soundFiles[AlarmSound], SND_ASYNC | SND_NOSTOP);
      return TRUE;
    case WM_COMMAND:
      if (wParam != 1 && wParam != 2) return FALSE;
      ClosePopup(dialog, AnswerOf(dialog, wParam));
      return TRUE;
    case WM_DESTROY:
      // Alerts run through this procedure too, so the handle is compared before the drag popup is
      // forgotten.
      if (dialog == dragPopup) dragPopup = nullptr;
      return FALSE;
    default: return FALSE;
  }
}

int AlertPopup(HWND owner, LPARAM param) {
  return DialogBoxParam(programInstance, kTemplate, owner, PopupDialogProc, param);
}

HWND CreateDragPopup(HWND owner, LPARAM param) {
  return CreateDialogParam(programInstance, kTemplate, owner, PopupDialogProc, param);
}
