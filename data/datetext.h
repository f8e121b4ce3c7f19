// Date, time, hour-label and duration texts in the user's international
// format (WIN.INI [intl]).
//
// The Append routines add to the end of a NUL-terminated text that the
// caller owns, the Format routines empty it first. Every routine takes the
// size of the caller's buffer and cuts what does not fit, always leaving
// the text NUL-terminated; the overloads for character arrays take the
// size from the array.
#pragma once

#include <cstddef>

#include "winapi/types.h"

// The international format cache, read by LoadIntlFormats.
extern char sLongDate[80];  // long-date picture, default "d/M/yy"
extern char sTime[2];       // time separator, default ":"
extern char s1159[11];      // morning suffix, default "am"
extern char s2359[11];      // afternoon suffix, default "pm"
extern int iTime;           // 0: 12-hour clock, else 24-hour clock
extern int iTLZero;         // nonzero: hours below 10 get a leading zero
extern BOOL intlLoaded;

// The one-entry date-text cache.
extern WORD dateCacheDay;
extern char dateCacheText[80];
extern BOOL dateCacheValid;

// The formats back to their defaults, not loaded, and the date cache
// emptied.
void ResetIntlFormats();
// Reads the formats unless they are loaded; a read also empties the date
// cache.
void LoadIntlFormats();
// The WM_WININICHANGE rule: a null section name or "intl" in any case of
// A-Z clears the loaded flag. TRUE when it did, and the caller repaints.
BOOL IntlSettingsChanged(LPCSTR section);

void AppendNumber(int value, int leadingZero, LPSTR text, size_t size);
// hour 0-24.
void AppendTimeText(LPSTR text, size_t size, int hour, int minute);
void AppendHourLabel(LPSTR text, size_t size, int hour);
void AppendIfNonZero(LPSTR text, size_t size, LPCSTR format, UINT value);
void FormatDuration(WORD minutes, LPSTR text, size_t size);
// "<time> <date>" of the reminder in a slot of the table; empty for a
// slot outside the table.
void FormatReminderWhen(int index, LPSTR text, size_t size);

template <size_t N>
void AppendNumber(int value, int leadingZero, char (&text)[N]) {
  AppendNumber(value, leadingZero, text, N);
}
template <size_t N>
void AppendTimeText(char (&text)[N], int hour, int minute) {
  AppendTimeText(text, N, hour, minute);
}
template <size_t N>
void AppendHourLabel(char (&text)[N], int hour) {
  AppendHourLabel(text, N, hour);
}
template <size_t N>
void AppendIfNonZero(char (&text)[N], LPCSTR format, UINT value) {
  AppendIfNonZero(text, N, format, value);
}
template <size_t N>
void FormatDuration(WORD minutes, char (&text)[N]) {
  FormatDuration(minutes, text, N);
}
template <size_t N>
void FormatReminderWhen(int index, char (&text)[N]) {
  FormatReminderWhen(index, text, N);
}
