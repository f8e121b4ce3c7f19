// The WHEN parser: the text is split into a date part and a time part,
// each read on its own.
#include "data/when.h"

#include <cctype>
#include <cstring>
#include <string>
#include <string_view>

#include "data/datetext.h"
#include "data/daynumber.h"
#include "data/reminders.h"

namespace {

// The largest day number a WORD holds; "tomorrow" and offsets are checked against it before they
// are narrowed.
constexpr long kLastDay = 65535;

// An empty text matches nothing, not even another empty one, so an unset suffix cannot match. The
// casts are needed because tolower is undefined for negative char values other than EOF.
bool SameWord(std::string_view a, std::string_view b) {
  if (a.size() != b.size() || a.empty()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// Reads up to `maxDigits` digits; false when there are none.
bool ReadNumber(std::string_view& s, int maxDigits, int* value) {
  int n = 0;
  int digits = 0;
  // Digits beyond maxDigits stay in `s`, where the callers' tests for a separator, a unit or the
  // end refuse them: "123" with a limit of 2 leaves "3".
  while (!s.empty() && IsDigit(s.front()) && digits < maxDigits) {
    n = n * 10 + (s.front() - '0');
    s.remove_prefix(1);
    ++digits;
  }
  *value = n;
  return digits > 0;
}

bool ValidDate(int year, int month, int day) {
  if (year < 1980 || year > 2159 || month < 1 || month > 12 || day < 1) return false;
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  const int length = month == 2 && leap ? 29 : monthLength[month];
  if (day > length) return false;
  // Day numbers are kept in 16 bits. One that wrapped round in 2159 would come out below that of 1
  // January, so such a date is refused.
  return year < 2159 || DayNumberFromDate(year, month, day) >= DayNumberFromDate(2159, 1, 1);
}

// The order of day, month and year in the long-date picture, as the
// letters 'd', 'M' and 'y'; "dMy" when the picture lacks one of them.
std::string FieldOrder() {
  std::string order;
  for (const char* p = sLongDate; *p; ++p) {
    const char c = *p == 'm' ? 'M' : *p;
    // Each letter counts once, at its first place: "MMMM d, yyyy" gives "Mdy".
    if ((c == 'd' || c == 'M' || c == 'y') && order.find(c) == std::string::npos) order += c;
  }
  return order.size() == 3 ? order : "dMy";
}

// Two-digit years count from 1980 to 2079.
int FullYear(int year, int digits) {
  if (digits > 2) return year;
  return year < 80 ? 2000 + year : 1900 + year;
}

// "2026-12-31".
bool ReadIsoDate(std::string_view s, WORD* day) {
  int year = 0, month = 0, date = 0;
  // A shorter year is read too, but ValidDate refuses it, so "26-12-31" fails here and is left to
  // ReadUserDate.
  if (!ReadNumber(s, 4, &year) || s.empty() || s.front() != '-') return false;
  s.remove_prefix(1);
  if (!ReadNumber(s, 2, &month) || s.empty() || s.front() != '-') return false;
  s.remove_prefix(1);
  if (!ReadNumber(s, 2, &date) || !s.empty() || !ValidDate(year, month, date)) return false;
  *day = DayNumberFromDate(year, month, date);
  return true;
}

// Three numbers in the picture's order, separated by one non-digit each.
bool ReadUserDate(std::string_view s, WORD* day) {
  // With the order "dMy", "31.12.26" fills fields with 31, 12 and 26; the places of the letters
  // then pick year 26, month 12 and day 31. The year's digits are counted because FullYear adds a
  // century to two-digit years only, and years of one or three digits are refused.
  const std::string order = FieldOrder();
  int fields[3] = {};
  int yearDigits = 0;
  for (int i = 0; i < 3; ++i) {
    const size_t before = s.size();
    if (!ReadNumber(s, order[i] == 'y' ? 4 : 2, &fields[i])) return false;
    if (order[i] == 'y') yearDigits = static_cast<int>(before - s.size());
    if (i < 2) {
      if (s.empty() || IsDigit(s.front())) return false;
      s.remove_prefix(1);
    }
  }
  if (!s.empty() || yearDigits == 1 || yearDigits == 3) return false;
  const int year = FullYear(fields[order.find('y') % 3], yearDigits);
  const int month = fields[order.find('M') % 3];
  const int date = fields[order.find('d') % 3];
  if (!ValidDate(year, month, date)) return false;
  *day = DayNumberFromDate(year, month, date);
  return true;
}

bool ReadDate(std::string_view s, WORD today, WORD* day) {
  if (SameWord(s, "today")) return *day = today, true;
  if (SameWord(s, "tomorrow")) {
    if (today >= kLastDay) return false;
    return *day = static_cast<WORD>(today + 1), true;
  }
  return ReadIsoDate(s, day) || ReadUserDate(s, day);
}

// Drops a morning or afternoon suffix (the user's or am/pm) from the end;
// 0 none, 1 morning, 2 afternoon.
int TakeSuffix(std::string_view& s) {
  const std::string_view suffixes[4] = {s1159, s2359, "am", "pm"};
  for (int i = 0; i < 4; ++i) {
    const std::string_view suffix = suffixes[i];
    // A text no longer than the suffix is passed over, so something is left to be read as the
    // hour.
    if (suffix.empty() || s.size() <= suffix.size()) continue;
    if (SameWord(s.substr(s.size() - suffix.size()), suffix)) {
      s.remove_suffix(suffix.size());
      while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
      // Morning suffixes stand at even places in the array and afternoon ones at odd places; the
      // result relies on that order.
      return i % 2 + 1;
    }
  }
  return 0;
}

// "14:30", "9.00" (the user's separator), "2:30pm", "2pm".
bool ReadTime(std::string_view s, WORD* minute) {
  const int half = TakeSuffix(s);
  int hour = 0, minutes = 0;
  if (!ReadNumber(s, 2, &hour)) return false;
  if (!s.empty()) {
    const bool separator = s.front() == ':' || (sTime[0] != '\0' && s.front() == sTime[0]);
    if (!separator) return false;
    s.remove_prefix(1);
    // Minutes take exactly two digits, so "9:5" is refused.
    if (s.size() != 2 || !ReadNumber(s, 2, &minutes)) return false;
  } else if (half == 0) {
    return false;  // a bare number is no time
  }
  if (minutes > 59) return false;
  if (half != 0) {
    if (hour < 1 || hour > 12) return false;
    // The remainder turns 12 into 0, so "12am" is hour 0 and "12pm" hour 12; "2:30pm" becomes 14 *
    // 60 + 30 = 870.
    hour = hour % 12 + (half == 2 ? 12 : 0);
  }
  if (hour > 23) return false;
  *minute = static_cast<WORD>(hour * 60 + minutes);
  return true;
}

// "+45m", "+2h", "+3d" from now.
bool ReadOffset(std::string_view s, WORD today, WORD nowMinute, WORD* day, WORD* minute) {
  if (s.size() < 3 || s.front() != '+') return false;
  s.remove_prefix(1);
  int amount = 0;
  if (!ReadNumber(s, 6, &amount) || s.size() != 1) return false;
  const char unit = static_cast<char>(std::tolower(static_cast<unsigned char>(s.front())));
  const long scale = unit == 'm' ? 1 : unit == 'h' ? 60 : unit == 'd' ? MinutesPerDay : 0;
  if (scale == 0) return false;
  // Counts in minutes since day 0, so an offset carries over midnight: 23:30 is minute 1410, and
  // "+45m" makes 1455, the next day at minute 15. The limit of six digits keeps the largest sum
  // near 1.53 thousand million, which fits a 32-bit long.
  const long total = static_cast<long>(today) * MinutesPerDay + nowMinute + amount * scale;
  if (total / MinutesPerDay > kLastDay) return false;
  *day = static_cast<WORD>(total / MinutesPerDay);
  *minute = static_cast<WORD>(total % MinutesPerDay);
  return true;
}

std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

}  // namespace

BOOL ParseWhen(LPCSTR text, WORD today, WORD nowMinute, WORD* day, WORD* minute) {
  if (text == nullptr) return FALSE;
  // Runs before the parsing, which reads sLongDate, sTime, s1159 and s2359.
  LoadIntlFormats();
  std::string_view s = Trimmed(text);
  WORD d = today, m = nowMinute;
  bool ok = false;
  if (ReadOffset(s, today, nowMinute, &d, &m)) {
    ok = true;
  } else {
    // The date comes first, up to a blank or an ISO "T" before a digit.
    size_t split = s.find(' ');
    const size_t t = s.find('T');
    // The "T" counts only without a blank and before a digit, so "2026-12-31T14:30" is split at
    // index 10 while "Tomorrow" stays whole.
    if (split == std::string_view::npos && t != std::string_view::npos && t + 1 < s.size() &&
        IsDigit(s[t + 1]))
      split = t;
    // A single part is tried as a date, then as a time. The part not given keeps its starting
    // value: a lone date takes the present minute, a lone time takes today even if that minute has
    // passed.
    if (split == std::string_view::npos) ok = ReadDate(s, today, &d) || ReadTime(s, &m);
    else ok = ReadDate(s.substr(0, split), today, &d) && ReadTime(Trimmed(s.substr(split + 1)), &m);
  }
  if (!ok) return FALSE;
  *day = d;
  *minute = m;
  return TRUE;
}
