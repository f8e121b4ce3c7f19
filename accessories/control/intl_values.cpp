/*
 * Carries the date and time formats between the [intl] section, the host's locale and IntlValues,
 * and renders dates and times with them. Reading brings the numeric keys into range, and writing
 * compares each key with the stored one first. Writing does not announce itself: the caller
 * follows it with BroadcastIntlChange. The rendering calls add to a buffer that must already be
 * null-terminated, and text that does not fit is cut.
 */
#include "intl_values.h"

#include <cstdio>
#include <cstring>

namespace {

const char kSection[] = "intl";
const char* const kDayNames[7] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                  "Thursday", "Friday", "Saturday"};
// The blank entry 0 lets months 1 to 12 index the table directly.
const char* const kMonthNames[13] = {"",        "January",  "February", "March",  "April",
                                     "May",     "June",     "July",     "August", "September",
                                     "October", "November", "December"};

void Append(LPSTR text, size_t size, const char* part, size_t length) {
  const size_t used = std::strlen(text);
  if (used + 1 >= size) return;
  // One byte is held back for the terminating null. With size 8 and "Monday" in the buffer, room
  // is 8 - 1 - 6 = 1, so of ", " only the comma is added.
  const size_t room = size - 1 - used;
  const size_t n = length < room ? length : room;
  std::memcpy(text + used, part, n);
  text[used + n] = '\0';
}

void Append(LPSTR text, size_t size, const char* part) {
  Append(text, size, part, std::strlen(part));
}

void AppendNumber(LPSTR text, size_t size, int value, bool leadingZero) {
  char digits[16];
  // Only 0 to 9 get the extra zero: 5 becomes "05", 12 stays "12".
  std::snprintf(digits, sizeof digits, leadingZero && value >= 0 && value < 10 ? "0%d" : "%d",
                value);
  Append(text, size, digits);
}

bool IsPictureLetter(char c) {
  return c == 'd' || c == 'M' || c == 'y';
}

size_t RunOf(const char* p) {
  size_t n = 0;
  while (p[n] != '\0' && p[n] == p[0]) ++n;
  return n;
}

void AppendField(LPSTR text, size_t size, char letter, size_t run, int year, int month, int day) {
  // Keeps the name lookup inside the table; a month written as a number is printed as given.
  const int m = month >= 1 && month <= 12 ? month : 1;
  switch (letter) {
    case 'd': AppendNumber(text, size, day, run == 2); break;
    case 'M':
      // For March, "M" gives 3, "MM" 03, "MMM" Mar, and four or more the full name.
      if (run <= 2) AppendNumber(text, size, month, run == 2);
      else if (run == 3) Append(text, size, kMonthNames[m], 3);
      else Append(text, size, kMonthNames[m]);
      break;
    // Exactly two letters give the short year, 2005 as "05"; any other run gives the full year.
    case 'y': AppendNumber(text, size, run == 2 ? year % 100 : year, run == 2); break;
    default: break;  // a plain character behind quoted text: no output
  }
}

// Quoted text behind the opening quote; returns where it ends.
const char* AppendQuoted(LPSTR text, size_t size, const char* p) {
  while (*p != '\0') {
    if (*p == '\'') {
      // A lone quote ends the text and a doubled one stands for itself, so 'o''clock' gives
      // o'clock. Without a closing quote the text runs to the end of the picture.
      if (p[1] != '\'') return p + 1;
      Append(text, size, "'", 1);
      p += 2;
      continue;
    }
    Append(text, size, p++, 1);
  }
  return p;
}

void ReadText(const char* key, const char* fallback, char* buffer, int size) {
  GetProfileString(kSection, key, fallback, buffer, size);
}

// Each write is a flushed rewrite of WIN.INI, so a key that already holds
// the value is left alone: an OK that changes one format costs one.
BOOL WriteIfChanged(const char* key, const char* value) {
  char current[96];
  // The odd fallback tells a missing key from one that is present but empty; a missing key is
  // therefore written even when the new value is empty.
  GetProfileString(kSection, key, "\x01", current, sizeof current);
  if (std::strcmp(current, value) == 0) return TRUE;
  return WriteProfileString(kSection, key, value);
}

BOOL WriteText(const char* key, const char* value, const char* fallback) {
  return WriteIfChanged(key, *value != '\0' ? value : fallback);
}

BOOL WriteNumber(const char* key, int value) {
  char digits[16];
  std::snprintf(digits, sizeof digits, "%d", value);
  return WriteIfChanged(key, digits);
}

}  // namespace

void ReadIntlValues(IntlValues* v) {
  const IntlValues defaults;
  v->iDate = static_cast<int>(GetProfileInt(kSection, "iDate", defaults.iDate));
  if (v->iDate < 0 || v->iDate > 2) v->iDate = 0;
  ReadText("sDate", defaults.sDate, v->sDate, sizeof v->sDate);
  ReadText("sShortDate", defaults.sShortDate, v->sShortDate, sizeof v->sShortDate);
  ReadText("sLongDate", defaults.sLongDate, v->sLongDate, sizeof v->sLongDate);
  // Any non-zero number counts as 24-hour and is stored as 1, the index of that item in the
  // applet's combo box.
  v->iTime = GetProfileInt(kSection, "iTime", 0) != 0 ? 1 : 0;
  ReadText("sTime", defaults.sTime, v->sTime, sizeof v->sTime);
  ReadText("s1159", defaults.s1159, v->s1159, sizeof v->s1159);
  ReadText("s2359", defaults.s2359, v->s2359, sizeof v->s2359);
  v->iTLZero = GetProfileInt(kSection, "iTLZero", 0) != 0 ? 1 : 0;
}

void SystemIntlValues(IntlValues* v) {
  char number[8];
  GetHostIntlFormat("iDate", number, sizeof number);
  // Only the first character counts, and anything but 0, 1 or 2 becomes month-day-year.
  v->iDate = number[0] >= '0' && number[0] <= '2' ? number[0] - '0' : 0;
  GetHostIntlFormat("sDate", v->sDate, sizeof v->sDate);
  GetHostIntlFormat("sShortDate", v->sShortDate, sizeof v->sShortDate);
  GetHostIntlFormat("sLongDate", v->sLongDate, sizeof v->sLongDate);
  GetHostIntlFormat("iTime", number, sizeof number);
  v->iTime = number[0] == '1' ? 1 : 0;
  GetHostIntlFormat("sTime", v->sTime, sizeof v->sTime);
  GetHostIntlFormat("s1159", v->s1159, sizeof v->s1159);
  GetHostIntlFormat("s2359", v->s2359, sizeof v->s2359);
  GetHostIntlFormat("iTLZero", number, sizeof number);
  v->iTLZero = number[0] == '1' ? 1 : 0;
}

BOOL WriteIntlValues(const IntlValues* v) {
  const IntlValues defaults;
  BOOL ok = WriteNumber("iDate", v->iDate);
  // The call stands before `&& ok` so that every key is still tried after one has failed; the
  // other way round the first failure would skip the rest.
  ok = WriteText("sDate", v->sDate, defaults.sDate) && ok;
  ok = WriteText("sShortDate", v->sShortDate, defaults.sShortDate) && ok;
  ok = WriteText("sLongDate", v->sLongDate, defaults.sLongDate) && ok;
  ok = WriteNumber("iTime", v->iTime) && ok;
  ok = WriteText("sTime", v->sTime, defaults.sTime) && ok;
  // The suffixes bypass WriteText because an empty one is a valid choice, not a request for the
  // default.
  ok = WriteIfChanged("s1159", v->s1159) && ok;
  ok = WriteIfChanged("s2359", v->s2359) && ok;
  ok = WriteNumber("iTLZero", v->iTLZero) && ok;
  return ok;
}

void BroadcastIntlChange() {
  // SendMessage returns after the receivers have handled the message; the section name is a static
  // array, so the pointer stays valid throughout.
  SendMessage(HWND_BROADCAST, WM_WININICHANGE, 0, reinterpret_cast<LPARAM>(kSection));
}

void AppendPictureDate(LPSTR text, size_t size, LPCSTR picture, int year, int month, int day,
                       int dayOfWeek) {
  const char* p = picture;
  const int w = dayOfWeek >= 0 && dayOfWeek <= 6 ? dayOfWeek : 0;
  // A leading run of three or four "d" is the day's name.
  if (*p == 'd') {
    // Only a run of three or four is consumed here. A shorter one is left for the loop as the
    // day's number, and letters beyond the fourth are read there as a new field.
    size_t run = RunOf(p);
    if (run > 4) run = 4;
    if (run == 3) Append(text, size, kDayNames[w], 3);
    if (run == 4) Append(text, size, kDayNames[w]);
    if (run >= 3) p += run;
  }
  // Each pass copies literal text and then expands one run of letters. "d/M/yy" on 5 March 2024
  // gives "5", then "/" and "3", then "/" and "24".
  while (*p != '\0') {
    if (*p == '\'') {
      p = AppendQuoted(text, size, p + 1);
    } else {
      const char* start = p;
      while (*p != '\0' && !IsPictureLetter(*p)) ++p;
      Append(text, size, start, static_cast<size_t>(p - start));
    }
    if (*p == '\0') break;
    const size_t run = RunOf(p);
    AppendField(text, size, *p, run, year, month, day);
    p += run;
  }
}

void AppendIntlTime(LPSTR text, size_t size, const IntlValues* v, int hour, int minute,
                    int seconds) {
  // Hour 24 is midnight and so takes the morning suffix, as hour 0 does.
  const bool pm = hour > 11 && hour < 24;
  int shown = hour;
  if (v->iTime == 0) {
    // Hours 0 and 24 show as 12, 13 as 1, and 12 stays. With the default values 0:05 reads
    // "12:05am" and 15:05 reads "3:05pm".
    if (shown == 0 || shown == 24) shown = 12;
    else if (shown > 12) shown -= 12;
  }
  AppendNumber(text, size, shown, v->iTLZero != 0);
  Append(text, size, v->sTime);
  AppendNumber(text, size, minute, true);
  if (seconds >= 0) {
    Append(text, size, v->sTime);
    AppendNumber(text, size, seconds, true);
  }
  Append(text, size, v->iTime != 0 || pm ? v->s2359 : v->s1159);
}
