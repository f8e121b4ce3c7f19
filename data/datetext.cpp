// Times, hour labels, durations and the international format cache.
#include "data/datetext.h"

#include "data/date_picture.h"
#include "data/reminders.h"
#include "data/settings.h"
#include "data/text_buffer.h"
#include "winapi/kernel.h"

// Builds time, duration and reminder texts by appending piece by piece to buffers of the caller.
// The regional formats live in globals that are read from the profile on first use and again after
// a settings change has cleared the loaded flag. The routines that depend on them load them first,
// so callers need no set-up call. The date text cached beside them depends on these formats and is
// dropped at each reload.
char sLongDate[80] = "d/M/yy";
char sTime[2] = ":";
char s1159[11] = "am";
char s2359[11] = "pm";
int iTime = 0;
int iTLZero = 0;
BOOL intlLoaded = FALSE;

WORD dateCacheDay = 0;
char dateCacheText[80] = "";
BOOL dateCacheValid = FALSE;

static const char kIntl[] = "intl";
static const char kDefaultLongDate[] = "d/M/yy";
static const char kDefaultTimeSeparator[] = ":";
static const char kDefaultMorning[] = "am";
static const char kDefaultAfternoon[] = "pm";

void ResetIntlFormats() {
  lstrcpyn(sLongDate, kDefaultLongDate, sizeof sLongDate);
  lstrcpyn(sTime, kDefaultTimeSeparator, sizeof sTime);
  lstrcpyn(s1159, kDefaultMorning, sizeof s1159);
  lstrcpyn(s2359, kDefaultAfternoon, sizeof s2359);
  iTime = iTLZero = 0;
  intlLoaded = FALSE;
  dateCacheDay = 0;
  dateCacheText[0] = '\0';
  dateCacheValid = FALSE;
}

void LoadIntlFormats() {
  if (intlLoaded) return;
  GetProfileString(kIntl, "sLongDate", kDefaultLongDate, sLongDate, sizeof sLongDate);
  GetProfileString(kIntl, "sTime", kDefaultTimeSeparator, sTime, sizeof sTime);
  GetProfileString(kIntl, "s1159", kDefaultMorning, s1159, sizeof s1159);
  GetProfileString(kIntl, "s2359", kDefaultAfternoon, s2359, sizeof s2359);
  iTime = static_cast<int>(GetProfileInt(kIntl, "iTime", 0));
  iTLZero = static_cast<int>(GetProfileInt(kIntl, "iTLZero", 0));
  intlLoaded = TRUE;
  // The cached text was built from the old picture, and its key is only the day number, so it
  // would otherwise still match.
  dateCacheValid = FALSE;
}

static char FoldAsciiUpper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

BOOL IntlSettingsChanged(LPCSTR section) {
  if (section != nullptr) {
    for (int i = 0;; ++i) {
      // The terminator is compared as well, so "int" and "intl2" both fail; the loop ends only
      // when the two names end together.
      if (FoldAsciiUpper(section[i]) != FoldAsciiUpper(kIntl[i])) return FALSE;
      if (section[i] == '\0') break;
    }
  }
  // The old formats stay in place until the next LoadIntlFormats call, which replaces them.
  intlLoaded = FALSE;
  return TRUE;
}

void AppendNumber(int value, int leadingZero, LPSTR text, size_t size) {
  if (leadingZero != 0 && value < 10) AppendBounded(text, size, "0");
  // Decimal digits written directly: hour labels are formatted every tick.
  char digits[16];
  char* p = digits + sizeof digits;
  *--p = '\0';
  // Negating as unsigned also works for the smallest int, whose positive value does not fit in an
  // int.
  unsigned magnitude = value < 0 ? 0u - static_cast<unsigned>(value) : static_cast<unsigned>(value);
  do {
    *--p = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  if (value < 0) *--p = '-';
  AppendBounded(text, size, p);
}

static const char* Suffix(bool pm) {
  // On the 24-hour clock s2359 follows every time, morning hours included.
  return iTime != 0 || pm ? s2359 : s1159;
}

void AppendTimeText(LPSTR text, size_t size, int hour, int minute) {
  LoadIntlFormats();
  // Decided before the hour is reduced. On the 12-hour clock 14:30 becomes 2:30 with the afternoon
  // suffix, while 0 and 24 both show 12 with the morning one.
  bool pm = hour > 11 && hour < 24;
  if (iTime == 0) {
    if (hour == 0 || hour == 24) hour = 12;
    else if (hour > 12) hour -= 12;
  }
  AppendNumber(hour, iTLZero, text, size);
  AppendBounded(text, size, sTime);
  AppendNumber(minute, 1, text, size);
  AppendBounded(text, size, Suffix(pm));
}

void AppendHourLabel(LPSTR text, size_t size, int hour) {
  LoadIntlFormats();
  const bool pm = hour > 11;
  // The hour of the day, not the shown number, marks the span's first
  // label: 20 shows as 8 without being StartHour 8.
  const bool first = hour == StartHour;
  if (iTime == 0) {
    if (hour == 0) hour = 12;
    else if (hour > 12) hour -= 12;
  }
  AppendNumber(hour, iTLZero, text, size);
  // Only the first label and every shown 12 carry the suffix.
  if (first || hour == 12) {
    AppendBounded(text, size, " ");
    AppendBounded(text, size, Suffix(pm));
  }
}

void AppendIfNonZero(LPSTR text, size_t size, LPCSTR format, UINT value) {
  if (value == 0) return;
  // wsprintf stores at most 1024 characters, so this cannot overflow
  // whatever the format.
  char piece[1025];
  wsprintf(piece, format, value);
  AppendBounded(text, size, piece);
}

void FormatDuration(WORD minutes, LPSTR text, size_t size) {
  if (size == 0) return;
  text[0] = '\0';
  if (minutes == 0) {
    AppendBounded(text, size, "none");
    return;
  }
  // For 1530 minutes: 1 day, rest 90, so "1d 1h 30m " with a space at the end. Parts that are zero
  // are left out.
  UINT rest = minutes % 1440u;
  AppendIfNonZero(text, size, "%ud ", minutes / 1440u);
  AppendIfNonZero(text, size, "%uh ", rest / 60);
  AppendIfNonZero(text, size, "%um ", rest % 60);
}

void FormatReminderWhen(int index, LPSTR text, size_t size) {
  if (size == 0) return;
  text[0] = '\0';
  // The limit is the table's capacity, not reminderCount, so an unused slot is formatted too.
  if (reminderTable == nullptr || index < 0 || index >= MaxReminders) return;
  const ReminderRecord& record = reminderTable[index];
  AppendTimeText(text, size, record.time / 60, record.time % 60);
  AppendBounded(text, size, " ");
  AppendDateText(text, size, record.date);
}
