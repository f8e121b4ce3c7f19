/*
 * Lays out, draws and hit-tests one month of day cells. MeasureCalendar has to run first, because
 * painting and hit testing rely on the rectangles and cell size it leaves in the shared state; a
 * month is then shown or stepped to. A cell's column comes from its day number and its row from
 * the weekday of the month's first day, and CalendarDayAt reverses that sum. Drawing uses the
 * control's own coordinates, while clicks and invalidation use the dialog's. A full paint and the
 * refresh of a single day share DrawCalendarDay.
 */
#include "dialogs/calendar.h"

#include "data/date_picture.h"
#include "data/daynumber.h"
#include "data/reminders.h"
#include "resources/resource_ids.h"
#include "ruler/drawing.h"
#include "ruler/state.h"

CalendarState calendar;

void ResetCalendar() {
  calendar = CalendarState{};
}

namespace {

constexpr int kSunkenShift = 3;

RECT WindowRectOf(HWND window) {
  RECT r;
  GetWindowRect(window, &r);
  return r;
}

// Century years count only when divisible by 400: 2000 is a leap year, 2100 is not.
bool IsLeapYear(int year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// A linear search of the table, run once for each cell drawn.
bool HoldsReminder(WORD day) {
  for (int i = 0; i < reminderCount; ++i)
    if (reminderTable[i].date == day) return true;
  return false;
}

// The objects a calendar cell is drawn with, selected into the control's
// device context, and put back afterwards.
class CalendarDC {
 public:
  explicit CalendarDC(HWND dialog)
      : control_(GetDlgItem(dialog, IDC_MAIN_CALENDAR)), dc_(GetDC(control_)) {
    HRGN clip = CreateRectRgnIndirect(&calendar.inner);
    // The device context takes a copy of the region, so the original can be deleted at once.
    SelectClipRgn(dc_, clip);
    DeleteObject(clip);
    oldBrush_ = SelectObject(dc_, buttonFaceBrush);
    // A null font means the label uses the system font; nothing is selected then, and the
    // destructor has nothing to put back.
    oldFont_ = calendar.labelFont ? SelectObject(dc_, calendar.labelFont) : nullptr;
    // The first pen is kept for the destructor, which lets the edge functions select others
    // without restoring them.
    oldPen_ = SelectObject(dc_, GetStockObject(BLACK_PEN));
    SetTextAlign(dc_, TA_TOP | TA_LEFT);
    SetBkMode(dc_, TRANSPARENT);
  }
  ~CalendarDC() {
    SelectObject(dc_, oldPen_);
    if (oldFont_) SelectObject(dc_, oldFont_);
    SelectObject(dc_, oldBrush_);
    ReleaseDC(control_, dc_);
  }
  CalendarDC(const CalendarDC&) = delete;
  CalendarDC& operator=(const CalendarDC&) = delete;
  HDC dc() const { return dc_; }

 private:
  HWND control_;
  HDC dc_;
  HGDIOBJ oldBrush_, oldFont_, oldPen_;
};

// One continuous path from the bottom left corner: white up the left side and along the top,
// shadow down the right side and back along the bottom. The current position survives the change
// of pen.
void DrawRaisedEdge(HDC dc, int x, int y, int w, int h) {
  MoveTo(dc, x + 1, y + h - 2);
  SelectObject(dc, GetStockObject(WHITE_PEN));
  LineTo(dc, x + 1, y + 1);
  LineTo(dc, x + w - 2, y + 1);
  SelectObject(dc, shadowPen);
  LineTo(dc, x + w - 2, y + h - 2);
  LineTo(dc, x + 1, y + h - 2);
}

// A double shadow along the top and the left.
void DrawSunkenEdge(HDC dc, int x, int y, int w, int h) {
  MoveTo(dc, x + 1, y + h - 2);
  SelectObject(dc, shadowPen);
  LineTo(dc, x + 1, y + 1);
  LineTo(dc, x + w - 1, y + 1);
  MoveTo(dc, x + w - 2, y + 2);
  LineTo(dc, x + 2, y + 2);
  LineTo(dc, x + 2, y + h - 1);
}

// The triangle of a day holding a reminder, pointing up.
void DrawReminderMark(HDC dc, int x, int y, int w, int h, bool sunken) {
  // The mark is centred three quarters across the cell. For a 24 by 24 cell at 0,0 the raised mark
  // has its tip at 18,12 and its base from 14 to 22 at y 22; the sunken one has its tip at 21,15
  // and a narrower base from 19 to 23 at y 23.
  const int b = x + (3 * w) / 4;
  POINT corners[3];
  if (sunken) {
    corners[0] = {b + 3, y + h / 2 + 3};
    corners[1] = {b - w / 9 + 3, y + h - 1};
    corners[2] = {b + w / 9 + 3, y + h - 1};
  } else {
    corners[0] = {b, y + h / 2};
    corners[1] = {b - w / 6, y + h - 2};
    corners[2] = {b + w / 6, y + h - 2};
  }
  HRGN mark = CreatePolygonRgn(corners, 3, ALTERNATE);
  FillRgn(dc, mark, symbolBrush);
  FrameRgn(dc, mark, symbolOutlineBrush, 1, 1);
  DeleteObject(mark);
}

HBRUSH CellBrush(WORD n, int weekday, WORD today) {
  // Today is tested first, so it keeps its own colour on a weekend.
  if (n == today) return todayBrush;
  if (weekday == 0 || weekday == 6) return weekendBrush;
  return buttonFaceBrush;
}

bool InShownMonth(WORD day) {
  int year, month, d;
  DateFromDayNumber(day, &year, &month, &d);
  return year == calendar.shownYear && month == calendar.shownMonth;
}

}  // namespace

// The month must be 1 to 12, as it indexes monthLength directly. February has 29 days in 2096 and
// 28 in 2100.
int DaysInMonth(int year, int month) {
  return monthLength[month] + (month == 2 && IsLeapYear(year) ? 1 : 0);
}

void MeasureCalendar(HWND dialog) {
  const RECT own = WindowRectOf(dialog);
  const RECT control = WindowRectOf(GetDlgItem(dialog, IDC_MAIN_CALENDAR));
  // Window rectangles are in screen coordinates; taking off the dialog's corner, frame and caption
  // gives client coordinates. With the dialog at 100 and a frame of 4, a control at 120 lands at
  // 16.
  const int dx = own.left + GetSystemMetrics(SM_CXDLGFRAME);
  const int dy = own.top + GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYDLGFRAME);
  calendar.area = {control.left - dx, control.top - dy, control.right - dx, control.bottom - dy};
  calendar.inner = {1, 1, control.right - control.left - 1, control.bottom - control.top - 1};
  HWND label = GetDlgItem(dialog, IDC_MAIN_SUN_LABEL);
  const RECT sun = WindowRectOf(label);
  calendar.cellWidth = sun.right - sun.left + 2;
  calendar.cellHeight = 2 * (sun.bottom - sun.top) - 1;
  calendar.labelFont = reinterpret_cast<HFONT>(SendMessage(label, WM_GETFONT, 0, 0));
}

void ShowCalendarMonth(HWND dialog, int year, int month) {
  calendar.shownYear = year;
  calendar.shownMonth = month;
  // Adding 1 before the remainder makes Sunday 0. March 1996 began on a Friday and gives 5.
  calendar.firstWeekday = (DayNumberFromDate(year, month, 1) + 1) % 7;
  SetMonthCaption(dialog);
}

void SetMonthCaption(HWND dialog) {
  char caption[32];
  wsprintf(caption, "%s %d", monthNames[calendar.shownMonth], calendar.shownYear);
  SetDlgItemText(dialog, IDC_MAIN_MONTH_CAPTION, caption);
}

// Works for a step of one month only, since the year changes just at 0 and 13. At either end of
// the range the month is held and the same page is drawn again.
void StepCalendarMonth(HWND dialog, int delta) {
  int year = calendar.shownYear, month = calendar.shownMonth + delta;
  if (month == 0) {
    if (year <= FirstCalendarYear) {
      month = 1;
    } else {
      --year;
      month = 12;
    }
  } else if (month == 13) {
    if (year >= LastCalendarYear) {
      month = 12;
    } else {
      ++year;
      month = 1;
    }
  }
  ShowCalendarMonth(dialog, year, month);
  InvalidateCalendar(dialog);
}

void InvalidateCalendar(HWND dialog) {
  InvalidateRect(dialog, &calendar.area, TRUE);
}

void PaintCalendar(HWND dialog) {
  // The control draws its frame now, so that its own paint cannot come
  // after the cells and wipe them.
  HWND control = GetDlgItem(dialog, IDC_MAIN_CALENDAR);
  InvalidateRect(control, nullptr, TRUE);
  UpdateWindow(control);
  CalendarDC cells(dialog);
  // Clears what the previous month left in places where this one has no cell.
  FillRect(cells.dc(), &calendar.inner, buttonFaceBrush);
  const WORD first = DayNumberFromDate(calendar.shownYear, calendar.shownMonth, 1);
  calendar.firstWeekday = (first + 1) % 7;
  const WORD today = TodayDayNumber();
  const int days = DaysInMonth(calendar.shownYear, calendar.shownMonth);
  for (int d = 1; d <= days; ++d)
    DrawCalendarDay(cells.dc(), d, static_cast<WORD>(first + d - 1), today);
}

void DrawCalendarDay(HDC dc, int d, WORD n, WORD today) {
  const int w = calendar.cellWidth, h = calendar.cellHeight;
  const int weekday = (n + 1) % 7;
  // In March 1996, with firstWeekday 5, day 2 gives 6 / 7, row 0, and day 3 gives 7 / 7, row 1. So
  // firstWeekday must belong to the month being drawn.
  const int row = (d + calendar.firstWeekday - 1) / 7;
  // Cells are one pixel apart, hence the pitch of w + 1 and h + 1.
  const int x = (w + 1) * weekday + 1, y = (h + 1) * row + 1;
  const bool sunken = n == displayedDay;
  const int shift = sunken ? kSunkenShift : 0;

  HGDIOBJ oldBrush = SelectObject(dc, CellBrush(n, weekday, today));
  SelectObject(dc, GetStockObject(BLACK_PEN));
  Rectangle(dc, x, y, x + w, y + h);
  // Takes the cell's brush out of the device context again before the edges and mark are drawn.
  SelectObject(dc, oldBrush);
  if (sunken) DrawSunkenEdge(dc, x, y, w, h);
  else DrawRaisedEdge(dc, x, y, w, h);
  if (HoldsReminder(n)) DrawReminderMark(dc, x, y, w, h, sunken);

  char number[8];
  wsprintf(number, "%u", static_cast<UINT>(d));
  // The number of a sunken cell moves 3 pixels right and down, as the tip of the reminder mark
  // does.
  TextOut(dc, x + shift + 2, y + shift + 1, number, lstrlen(number));
}

void RefreshCalendarDay(WORD day) {
  // Without this check a day of another month would be drawn over a cell of the shown one.
  if (!mainDialogWindow || !InShownMonth(day)) return;
  int year, month, d;
  DateFromDayNumber(day, &year, &month, &d);
  CalendarDC cells(mainDialogWindow);
  DrawCalendarDay(cells.dc(), d, day, TodayDayNumber());
}

WORD CalendarDayAt(POINT p) {
  if (!PtInRect(&calendar.area, p)) return 0;
  // The rectangle test has ruled out negative offsets, so unsigned division is sound; the
  // remainder keeps the column within 0 to 6 where the control is wider than seven cells.
  const unsigned col = (static_cast<unsigned>(p.x - calendar.area.left) /
                        static_cast<unsigned>(calendar.cellWidth + 1)) %
                       7;
  const unsigned row = static_cast<unsigned>(p.y - calendar.area.top) /
                       static_cast<unsigned>(calendar.cellHeight + 1);
  // With firstWeekday 5, column 0 of row 2 gives 0 + 14 - 5 + 1 = 10, while column 4 of row 0
  // gives 0, an empty cell before the first day.
  const int d = static_cast<int>(col + 7 * row) - calendar.firstWeekday + 1;
  if (d <= 0 || d > DaysInMonth(calendar.shownYear, calendar.shownMonth)) return 0;
  return DayNumberFromDate(calendar.shownYear, calendar.shownMonth, d);
}
