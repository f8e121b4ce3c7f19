// The date text, built from the long-date picture of the international
// settings, with a one-entry cache for the day formatted last.
#include "data/date_picture.h"

#include <cstring>

#include "data/datetext.h"
#include "data/daynumber.h"
#include "data/text_buffer.h"

namespace {

const char kDayNames[7][10] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                               "Thursday", "Friday", "Saturday"};

struct DateParts {
  int weekday, year, month, day;
};

// An output text of fixed size.
struct Output {
  char* text;
  size_t size;
};

size_t RunLength(const char* p, char c) {
  size_t n = 0;
  while (p[n] == c) ++n;
  return n;
}

bool IsPictureLetter(char c) {
  return c == 'd' || c == 'M' || c == 'y';
}

void AppendName(Output out, const char* name, bool abbreviated) {
  AppendBounded(out.text, out.size, name, abbreviated ? 3 : std::strlen(name));
}

// One field of the picture: `count` repeats of `letter`. A run of any
// other character is a field that gives nothing.
void AppendField(Output out, char letter, size_t count, const DateParts& date) {
  switch (letter) {
    case 'd': AppendNumber(date.day, count == 2, out.text, out.size); break;
    case 'M':
      if (count >= 3) AppendName(out, monthNames[date.month], count == 3);
      else AppendNumber(date.month, count == 2, out.text, out.size);
      break;
    case 'y':
      if (count == 2) AppendNumber(date.year % 100, 1, out.text, out.size);
      else AppendNumber(date.year, 0, out.text, out.size);
      break;
    default: break;
  }
}

// Copies quoted text; `p` is behind the opening quote. Two quotes in a row
// give one; the closing quote (or the end of the picture) ends it.
const char* CopyQuoted(const char* p, Output out) {
  while (*p != '\0') {
    if (*p == '\'') {
      if (p[1] != '\'') return p + 1;
      AppendBounded(out.text, out.size, "'");
      p += 2;
      continue;
    }
    AppendBounded(out.text, out.size, p, 1);
    ++p;
  }
  return p;
}

// Plain text up to the next picture letter, quotes included.
const char* CopyPlain(const char* p, Output out) {
  const char* start = p;
  while (*p != '\0' && !IsPictureLetter(*p)) ++p;
  AppendBounded(out.text, out.size, start, static_cast<size_t>(p - start));
  return p;
}

void BuildDateText(const char* picture, WORD dayNumber, Output out) {
  DateParts date{};
  date.weekday = DayOfWeek(dayNumber);
  DateFromDayNumber(dayNumber, &date.year, &date.month, &date.day);
  const char* p = picture;
  // A leading run of three or four "d" is the day name; a shorter run is
  // left for the day field.
  size_t leading = RunLength(p, 'd');
  if (leading > 4) leading = 4;
  if (leading >= 3) {
    AppendName(out, kDayNames[date.weekday], leading == 3);
    p += leading;
  }
  // Elements: a literal part, then a field.
  while (*p != '\0') {
    p = *p == '\'' ? CopyQuoted(p + 1, out) : CopyPlain(p, out);
    if (*p == '\0') break;
    size_t count = RunLength(p, *p);
    AppendField(out, *p, count, date);
    p += count;
  }
}

}  // namespace

const char monthNames[13][10] = {"",        "January",  "February", "March",  "April",
                                 "May",     "June",     "July",     "August", "September",
                                 "October", "November", "December"};

void AppendDateText(LPSTR text, size_t size, WORD dayNumber) {
  LoadIntlFormats();
  if (!dateCacheValid || dateCacheDay != dayNumber) {
    dateCacheText[0] = '\0';
    BuildDateText(sLongDate, dayNumber, Output{dateCacheText, sizeof dateCacheText});
    dateCacheDay = dayNumber;
    dateCacheValid = TRUE;
  }
  AppendBounded(text, size, dateCacheText);
}
