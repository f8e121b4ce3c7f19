/*
 * Runs the main dialog: a calendar with a picked day, and buttons leading to reminders, settings
 * and other dialogs. The picked day is displayedDay, shared with the ruler, so picking a day
 * redraws both the calendar cells and the ruler. Clicks, the Home and Page keys and the Today
 * button all change it, while the arrow buttons move the shown month without picking a day here.
 * The ruler is kept enabled beside the dialog, except while a nested dialog is open.
 */
#include "dialogs/main_dialog.h"

#include "data/daynumber.h"
#include "data/reminders.h"
#include "dialogs/arrow_buttons.h"
#include "dialogs/calendar.h"
#include "dialogs/key_hook.h"
#include "dialogs/shared.h"
#include "resources/resource_ids.h"
#include "ruler/messages.h"
#include "ruler/seams.h"
#include "ruler/state.h"

MainDialogSeams mainDialogSeams;

namespace {

constexpr char kTemplate[] = "MainDialog";
constexpr char kExitQuestion[] =
    "This will exit the Zentraver application.\n\nDo you really want to go ahead and exit?";
// Minutes since midnight: 12 times 60.
constexpr WORD kNoon = 720;
constexpr DWORD kHelpIndex = 8;

RECT logo;

// Declared ahead because the key table below needs the two day handlers, which call it.
void MoveDisplayedDay(HWND dialog, int delta);
void DayBack(HWND dialog) {
  MoveDisplayedDay(dialog, -1);
}
void DayForward(HWND dialog) {
  MoveDisplayedDay(dialog, +1);
}

// Home is posted as the Today button's command, while Page Up and Page Down call their handlers
// directly.
const DialogHookKey kKeys[] = {
    {VK_HOME, IDC_MAIN_TODAY, nullptr},
    {VK_PRIOR, 0, DayBack},
    {VK_NEXT, 0, DayForward},
};
DialogKeyHook keyHook{kKeys, 3};

LRESULT CALLBACK KeyHookProc(int code, WPARAM wParam, LPARAM lParam) {
  return FilterDialogKey(keyHook, code, wParam, lParam);
}

void InvalidateRuler() {
  InvalidateRect(rulerWindow, nullptr, TRUE);
}

// The picked day becomes n: its cell and the old one are drawn again, the
// ruler shows n's reminders.
void PickDay(WORD n) {
  if (n == displayedDay) return;
  // The old day is kept because its cell must be refreshed too, to lose its mark.
  const WORD old = displayedDay;
  displayedDay = n;
  RefreshCalendarDay(old);
  RefreshCalendarDay(n);
  InvalidateRuler();
}

void MoveDisplayedDay(HWND dialog, int delta) {
  const WORD n = static_cast<WORD>(displayedDay + delta);
  // Day numbers start at 1, so a step back from day 1 gives 0 and is ignored, as is a step past
  // the last calendar day.
  if (n == 0 || n > LastCalendarDay) return;
  int year, month, day;
  DateFromDayNumber(n, &year, &month, &day);
  // Compared with the month on show, not with the old day's month, because the arrow buttons may
  // have moved the calendar away from the picked day.
  if (year != calendar.shownYear || month != calendar.shownMonth) {
    ShowCalendarMonth(dialog, year, month);
    InvalidateCalendar(dialog);
  }
  PickDay(n);
}

// Leaves the redrawing to the caller: at initialization nothing is on the screen yet, while
// ShowToday invalidates the calendar and ruler itself.
void PickToday(HWND dialog) {
  displayedDay = TodayDayNumber();
  int year, month, day;
  DateFromDayNumber(displayedDay, &year, &month, &day);
  ShowCalendarMonth(dialog, year, month);
}

void ShowToday(HWND dialog) {
  PickToday(dialog);
  InvalidateCalendar(dialog);
  InvalidateRuler();
}

int ArrowCell(UINT id) {
  // Ties the button ids to the image cells: id 1040 gives cell 1 and 1041 gives cell 2, so
  // renumbering the buttons means changing this offset.
  return static_cast<int>(id) - 1039;
}

void CALLBACK StepMonth(HWND dialog, UINT, UINT, DWORD) {
  ArrowRepeatSwitch(dialog, StepMonth);
  // Any pressed id other than the previous-month arrow counts as a step forward.
  StepCalendarMonth(dialog, arrowPressedId == IDC_MAIN_PREV_MONTH ? -1 : +1);
}

BOOL InitMainDialog(HWND dialog) {
  mainDialogWindow = dialog;
  EnableWindow(rulerWindow, TRUE);  // the ruler stays usable
  PlaceDialog(dialog);
  logo = LogoRect(dialog);
  PickToday(dialog);
  MeasureCalendar(dialog);
  SubclassArrowButton(dialog, IDC_MAIN_PREV_MONTH);
  SubclassArrowButton(dialog, IDC_MAIN_NEXT_MONTH);
  InstallDialogKeyHook(keyHook, dialog, KeyHookProc);
  return TRUE;
}

// A dialog opened from here leaves the ruler disabled while it is open.
void OpenNested(HWND dialog, int (*open)(HWND owner)) {
  EnableWindow(rulerWindow, FALSE);
  // Modal, so the call returns when the nested dialog has closed. With an empty seam nothing opens
  // and the ruler is simply enabled again.
  if (open) open(dialog);
  EnableWindow(rulerWindow, TRUE);
}

// Has the signature OpenNested expects. The new reminder starts on the picked day, at noon.
int NewReminder(HWND dialog) {
  return CreateReminder(dialog, displayedDay, kNoon);
}

void EndMainDialog(HWND dialog, int result) {
  // The hook goes first, so no key press can reach a dialog that is ending.
  RemoveDialogKeyHook(keyHook);
  EndDialog(dialog, result);
}

void AskToExit(HWND dialog) {
  // Any answer but OK leaves the dialog open. The separate result lets the caller tell an exit
  // from a plain close.
  if (ShowProgramMessage(dialog, kExitQuestion, MB_OKCANCEL | MB_ICONQUESTION) == IDOK)
    EndMainDialog(dialog, MainDialogExit);
}

BOOL Command(HWND dialog, WPARAM id) {
  switch (id) {
    case IDCANCEL: EndMainDialog(dialog, IDCANCEL); return TRUE;
    case IDC_MAIN_NEW: OpenNested(dialog, NewReminder); return TRUE;
    case IDC_MAIN_CONFIGURE: OpenNested(dialog, mainDialogSeams.configureDialog); return TRUE;
    case IDC_MAIN_ABOUT: OpenNested(dialog, mainDialogSeams.aboutDialog); return TRUE;
    case IDC_HELP: SeamShowHelp(HELP_CONTEXT, kHelpIndex); return TRUE;
    case IDC_MAIN_TODAY: ShowToday(dialog); return TRUE;
    case IDC_MAIN_EXIT: AskToExit(dialog); return TRUE;
    default: return FALSE;
  }
}

BOOL EraseBackground(HWND dialog, HDC dc) {
  PaintLogoBackground(dc, dialog, &logo);
  // A dialog procedure's return value only says that the message was handled; the message's own
  // result, here that the background is erased, has to be stored in DWL_MSGRESULT.
  SetWindowLong(dialog, DWL_MSGRESULT, TRUE);
  return TRUE;
}

void Destroyed() {
  mainDialogWindow = nullptr;
  // Ended otherwise than by its buttons (the program closing under it).
  RemoveDialogKeyHook(keyHook);
  // A held arrow's repeat timer went with the window.
  arrowRepeatPhase = ArrowIdle;
  // When another day was picked, the ruler is redrawn once the dialog is gone and mainDialogWindow
  // is already null.
  if (displayedDay != TodayDayNumber()) InvalidateRuler();
}

// The dialog's own painting (its background, which also lies under the
// calendar's frame) comes first, so the cells drawn into control 1160
// afterwards stay on the screen.
void PaintDialogThenCalendar(HWND dialog) {
  PAINTSTRUCT ps;
  // BeginPaint sends the pending background erase, which paints the logo, and marks the window as
  // painted; without the pair WM_PAINT would keep coming.
  BeginPaint(dialog, &ps);
  EndPaint(dialog, &ps);
  PaintCalendar(dialog);
}

POINT PointOf(LPARAM lParam) {
  // The casts to short keep the sign: a word of 0xFFFF becomes -1, not 65535.
  return {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
}

}  // namespace

INT_PTR CALLBACK MainDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: return InitMainDialog(dialog);
    case WM_ERASEBKGND: return EraseBackground(dialog, reinterpret_cast<HDC>(wParam));
    case WM_PAINT: PaintDialogThenCalendar(dialog); return TRUE;
    case WM_DRAWITEM:
      return DrawArrowButton(reinterpret_cast<const DRAWITEMSTRUCT*>(lParam), ArrowCell, StepMonth);
    case WM_LBUTTONDOWN:
      // Zero means that no day lies under the point, which works because no real day has the
      // number 0.
      if (const WORD n = CalendarDayAt(PointOf(lParam))) PickDay(n);
      return TRUE;
    // The first click of the pair has already arrived as WM_LBUTTONDOWN and picked the day under
    // it, so the reminder is made for that day. Away from the day cells, the day picked earlier is
    // used.
    case WM_LBUTTONDBLCLK: OpenNested(dialog, NewReminder); return TRUE;
    case WM_COMMAND: return Command(dialog, wParam);
    case WM_DESTROY: Destroyed(); return FALSE;
    default: return FALSE;
  }
}

int MainDialog(HWND owner) {
  return DialogBox(programInstance, kTemplate, owner, MainDialogProc);
}
