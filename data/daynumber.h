// Day numbers, minutes of day and the recurrence rules of reminders.
//
// A day number is an unsigned 16-bit count of days: 1 January 1980 is 1,
// 31 December 1979 is 0 and 5 June 2159 is 65535 (proleptic Gregorian
// calendar). A minute of day is hour * 60 + minute. Day of week 0 is Sunday.
// The arithmetic is fixed exactly: day numbers written by one build are
// read by another through the reminder file.
#pragma once

#include "winapi/types.h"

// Days before each month in a common year, indexed by month 1-12; entry 13
// (365) stops the month search.
extern const WORD daysBefore[14];
// Month lengths indexed by month 1-12 (entry 0 is 0). February is always
// 28 here: the monthly recurrence rule uses the table unchanged.
extern const BYTE monthLength[13];

// Day number of a date, every step taken modulo 65536. A month outside
// 1-12 gives 0.
WORD DayNumberFromDate(int year, int month, int day);
// The calendar date of a day number; the exact inverse of
// DayNumberFromDate for every day number.
void DateFromDayNumber(WORD dayNumber, int* year, int* month, int* day);
// 0 = Sunday ... 6 = Saturday.
int DayOfWeek(WORD dayNumber);

// The current local date and minute of day (the platform's clock).
WORD TodayDayNumber();
WORD NowMinuteOfDay();

// Moves the reminder in the given slot of the reminder table to its next
// date by its frequency and clears its run-time flag bits. A slot outside
// the table is left alone.
void AdvanceReminder(int index);
