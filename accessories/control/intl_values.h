// The date and time formats of WIN.INI [intl] as the International applet
// edits them, and the sample texts it shows: the same rules as the
// programs' own date and time texts.
#pragma once

#include <cstddef>

#include "winapi.h"

struct IntlValues {
  int iDate = 0;                   // 0 month-day-year, 1 day-month-year, 2 year-month-day
  char sDate[2] = "/";             // date separator
  char sShortDate[80] = "M/d/yy";  // short-date picture
  char sLongDate[80] = "d/M/yy";   // long-date picture (the programs' default)
  int iTime = 0;                   // 0 12-hour, else 24-hour clock
  char sTime[2] = ":";             // time separator
  char s1159[11] = "am";           // morning suffix
  char s2359[11] = "pm";           // afternoon suffix (every time in 24-hour mode)
  int iTLZero = 0;                 // hours below 10 with a leading zero
};

// The values of WIN.INI, each missing key at the default above.
void ReadIntlValues(IntlValues* values);
// The values of the host's locale (LC_TIME), or the US defaults.
void SystemIntlValues(IntlValues* values);
// Writes every key that does not already hold its value; an empty
// separator or picture is written as its default. FALSE when a key could
// not be written.
BOOL WriteIntlValues(const IntlValues* values);
// Tells every top-level window of every program: WM_WININICHANGE "intl".
void BroadcastIntlChange();

// The date in the picture, with the English day and month names, appended
// to `text` (cut to `size`). dayOfWeek 0 = Sunday.
void AppendPictureDate(LPSTR text, size_t size, LPCSTR picture, int year, int month, int day,
                       int dayOfWeek);
// The time of day as the programs show it (hour 0-24); with seconds >= 0
// they follow the minutes, behind the separator.
void AppendIntlTime(LPSTR text, size_t size, const IntlValues* values, int hour, int minute,
                    int seconds);
