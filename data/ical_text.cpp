// Latin-1 and UTF-8 texts; local times. The host's time zone rules come
// from the C library (localtime_r), the same rules the platform's clock
// follows.
#include "data/ical_text.h"

#include <ctime>

#include "data/daynumber.h"

std::string Latin1ToUtf8(const char* text) {
  std::string out;
  // The bytes are read as unsigned because a signed char above 0x7F would be negative and pass the
  // test for ASCII.
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
    if (*p < 0x80) {
      out += static_cast<char>(*p);
    } else {
      // A Latin-1 byte is its own code point, so two bytes are enough: 0xE9 becomes 0xC3 0xA9.
      out += static_cast<char>(0xC0 | *p >> 6);
      out += static_cast<char>(0x80 | (*p & 0x3F));
    }
  }
  return out;
}

bool Utf8ToLatin1(const char* text, std::string* latin1) {
  latin1->clear();
  const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
  while (*p) {
    const unsigned char c = *p;
    int extra = c < 0x80             ? 0
                : (c & 0xE0) == 0xC0 ? 1
                : (c & 0xF0) == 0xE0 ? 2
                : (c & 0xF8) == 0xF0 ? 3
                                     : -1;
    // 0xC0 and 0xC1 could only start a two-byte form of an ASCII character, which UTF-8 forbids.
    if (extra < 0 || (extra == 1 && c < 0xC2)) return false;
    // The mask keeps the payload bits of the lead byte: 0x1F, 0x0F or 0x07 for one, two or three
    // following bytes.
    unsigned long code = extra == 0 ? c : c & (0x3F >> extra);
    for (int i = 1; i <= extra; ++i) {
      // The terminating zero fails this test as well, so a sequence cut off at the end is refused
      // before anything past it is read.
      if ((p[i] & 0xC0) != 0x80) return false;
      code = code << 6 | (p[i] & 0x3F);
    }
    *latin1 += code < 0x100 ? static_cast<char>(code) : '?';
    p += extra + 1;
  }
  return true;
}

icaltimetype LocalTimeOf(WORD day, WORD minute) {
  int year = 0, month = 0, date = 0;
  DateFromDayNumber(day, &year, &month, &date);
  // The null time has no zone, which makes the result a floating time.
  icaltimetype t = icaltime_null_time();
  t.year = year;
  t.month = month;
  t.day = date;
  t.hour = minute / 60;
  t.minute = minute % 60;
  return t;
}

bool DayAndMinuteOf(const icaltimetype& local, WORD* day, WORD* minute) {
  if (local.year < 1980 || local.year > 2159 || local.month < 1 || local.month > 12) return false;
  // A floating time is taken as written, so a damaged one can hold an hour
  // past the day's end.
  if (!local.is_date &&
      (local.hour < 0 || local.hour > 23 || local.minute < 0 || local.minute > 59))
    return false;
  const WORD d = DayNumberFromDate(local.year, local.month, local.day);
  // Day numbers wrap after 5 June 2159: 6 June gives 0 and 7 June gives 1, below the 65380 of 1
  // January 2159, so both are refused.
  if (d == 0 || (local.year == 2159 && d < DayNumberFromDate(2159, 1, 1))) return false;
  *day = d;
  *minute = static_cast<WORD>(local.is_date ? 0 : local.hour * 60 + local.minute);
  return true;
}

icaltimetype ToLocalTime(icaltimetype t) {
  if (t.is_date || (t.zone == nullptr && !icaltime_is_utc(t))) return t;
  const time_t when = icaltime_as_timet_with_zone(t, t.zone);
  std::tm local{};
  // The null time has year 0, which DayAndMinuteOf refuses, so a failed conversion ends as a
  // skipped item.
  if (localtime_r(&when, &local) == nullptr) return icaltime_null_time();
  icaltimetype out = icaltime_null_time();
  out.year = local.tm_year + 1900;
  out.month = local.tm_mon + 1;
  out.day = local.tm_mday;
  out.hour = local.tm_hour;
  out.minute = local.tm_min;
  return out;
}
