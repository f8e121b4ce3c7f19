/*
 * Turns calendar dates into 16-bit day numbers and back, and moves reminders along by their
 * frequency. The month and year steps split a day number into a date, change that and build a new
 * number, so they rely on the two conversions being exact inverses. Sums wrap modulo 65536, which
 * is why the casts to WORD matter. AdvanceReminder is the one function here that changes shared
 * state, a record in reminderTable.
 */
#include "data/daynumber.h"

#include "data/reminders.h"
#include "winapi/kernel.h"

const WORD daysBefore[14] = {0, 0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};
const BYTE monthLength[13] = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

static bool IsLeapYear(int year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

WORD DayNumberFromDate(int year, int month, int day) {
  if (month < 1 || month > 12) return 0;
  WORD y = static_cast<WORD>(year);
  WORD shifted = month <= 2 ? static_cast<WORD>(y - 1) : y;
  // Only the low 16 bits of (year - 1) * 365 take part, like every other
  // term; the final sum modulo 65536 is still exact over the whole range.
  WORD yearDays = static_cast<WORD>(static_cast<WORD>(y - 1) * 365u);
  // January and February use the leap count of the year before, so a year's own 29 February enters
  // the sum from March on. For 1 January 1980 the terms are 494 - 19 + 4 + 0 + 1439 + 1 - 1918 =
  // 1.
  WORD sum = static_cast<WORD>(shifted / 4 - shifted / 100 + shifted / 400 + daysBefore[month] +
                               yearDays + static_cast<WORD>(day) - 1918);
  return sum;
}

static int16_t DayOfYear(WORD dayNumber, int year) {
  return static_cast<int16_t>(static_cast<WORD>(dayNumber - DayNumberFromDate(year, 1, 1) + 1));
}

void DateFromDayNumber(WORD dayNumber, int* year, int* month, int* day) {
  uint32_t estimate = (400u * dayNumber + 289198648u) / 146097u + 1;
  int y = static_cast<int>(estimate);
  int doy = DayOfYear(dayNumber, y);
  // The estimate runs a year ahead in the later half of a year. Day 184 gives 1981 and day of year
  // -182, so the year drops to 1980 and the day becomes 184; the signed 16-bit result is what
  // makes this test work.
  if (doy <= 0) {
    --y;
    doy = DayOfYear(dayNumber, y);
  }
  bool leap = IsLeapYear(y);
  // The search runs on the common-year table; in a leap year 29 February
  // and every later day are folded onto it by taking one day off at March.
  int m = 1;
  while (m < 12 && daysBefore[m + 1] < doy) {
    ++m;
    if (leap && m == 3) --doy;
  }
  int d = doy - daysBefore[m];
  // Day 60 of a leap year stops at March with doy 59 and d 0, which stands for 29 February.
  if (d == 0 && m == 3) {
    d = 29;
    m = 2;
  }
  *year = y;
  *month = m;
  *day = d;
}

int DayOfWeek(WORD dayNumber) {
  return static_cast<int>((static_cast<unsigned>(dayNumber) + 1) % 7);
}

WORD TodayDayNumber() {
  DOSDATETIME now;
  DosGetDateTime(&now);
  return DayNumberFromDate(now.year, now.month, now.day);
}

WORD NowMinuteOfDay() {
  DOSDATETIME now;
  DosGetDateTime(&now);
  return static_cast<WORD>(now.hour * 60 + now.minute);
}

static WORD NextMonFri(WORD date) {
  int w = DayOfWeek(date);
  if (w == 5 || w == 6) return static_cast<WORD>(date + (8 - w));
  return static_cast<WORD>(date + 1);
}

static WORD NextMonth(WORD date) {
  int year, month, day;
  DateFromDayNumber(date, &year, &month, &day);
  if (month == 12) {
    ++year;
    month = 1;
  } else {
    ++month;
    // The shortened day is not remembered: 31 January goes to 28 February and then to 28 March.
    if (day > monthLength[month]) day = monthLength[month];
  }
  return DayNumberFromDate(year, month, day);
}

static WORD NextYear(WORD date) {
  int year, month, day;
  DateFromDayNumber(date, &year, &month, &day);
  ++year;
  if (month == 2 && day == 29) day = 28;
  return DayNumberFromDate(year, month, day);
}

static WORD NextDate(WORD date, BYTE frequency) {
  switch (frequency) {
    case Daily: return static_cast<WORD>(date + 1);
    case MonFri: return NextMonFri(date);
    case Weekly: return static_cast<WORD>(date + 7);
    case Monthly: return NextMonth(date);
    case Yearly: return NextYear(date);
    default: return date;  // Once, or a value without meaning
  }
}

void AdvanceReminder(int index) {
  if (reminderTable == nullptr || index < 0 || index >= MaxReminders) return;
  ReminderRecord& record = reminderTable[index];
  record.date = NextDate(record.date, record.frequency);
  record.flags &= KeptFlagsMask;
}
