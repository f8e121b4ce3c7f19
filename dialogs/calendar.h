// The main dialog's month calendar: one month of day cells, Sunday first,
// drawn straight into the dialog's calendar control (1160) through its
// own device context. Today, the weekends, the days holding reminders and
// the picked day (displayedDay, drawn sunken) are marked.
#pragma once

#include "winapi.h"

// The last day a calendar can show: 31 December 2149.
constexpr WORD LastCalendarDay = 62092;
constexpr int FirstCalendarYear = 1980;
constexpr int LastCalendarYear = 2149;

struct CalendarState {
  int shownYear = 0;
  int shownMonth = 0;    // 1-12
  int firstWeekday = 0;  // of the shown month's first day, 0 = Sunday
  RECT area{};           // the calendar control in the dialog's client coordinates
  RECT inner{};          // the control's client area inside its black frame
  int cellWidth = 0;     // W: the "Sun" label's width + 2
  int cellHeight = 0;    // H: twice the label's height - 1
  HFONT labelFont = nullptr;
};

extern CalendarState calendar;

// Back to the values before any dialog.
void ResetCalendar();

// Days of a month of the Gregorian calendar.
int DaysInMonth(int year, int month);

// Measures the layout from the dialog's controls (the dialog is not
// necessarily shown yet).
void MeasureCalendar(HWND dialog);
// Makes year-month the shown month and sets the month caption (1052).
void ShowCalendarMonth(HWND dialog, int year, int month);
// The month caption: "March 1996".
void SetMonthCaption(HWND dialog);
// The previous (delta -1) or next (+1) month, January 1980 and December
// 2149 staying where they are.
void StepCalendarMonth(HWND dialog, int delta);
// The calendar area invalidated with erasing: drawn again on the next
// WM_PAINT.
void InvalidateCalendar(HWND dialog);

// WM_PAINT of the dialog: the control's frame, then every cell of the
// shown month.
void PaintCalendar(HWND dialog);
// One cell: day of month d, day number n.
void DrawCalendarDay(HDC dc, int d, WORD n, WORD today);
// Draws the cell of that day again at once, if the main dialog is open
// and the day lies in the shown month; otherwise nothing.
void RefreshCalendarDay(WORD day);
// The day number of the cell under a point of the dialog's client area;
// 0 outside the calendar or on a cell without a day.
WORD CalendarDayAt(POINT p);
