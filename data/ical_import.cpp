// Events and to-dos of an iCalendar text into the table, all or nothing.
#include <cstring>
#include <set>
#include <vector>

#include "data/ical_text.h"
#include "data/icalendar.h"
#include "data/reminders.h"

namespace {

// Bounds the walk through a rule that has no end. For a daily rule this covers about 54 years;
// when it runs out, NextOccurrence returns the start.
constexpr int kMostOccurrencesWalked = 20000;

// Owns the parsed tree and frees it on every return path of the import. Copying is disabled
// because two owners would free the same root.
struct Calendar {
  icalcomponent* root;
  explicit Calendar(const std::string& text) : root(icalparser_parse_string(text.c_str())) {}
  ~Calendar() {
    if (root) icalcomponent_free(root);
  }
  Calendar(const Calendar&) = delete;
  Calendar& operator=(const Calendar&) = delete;
};

// A calendar text ends with END:VCALENDAR; anything else was cut short.
bool EndsWhole(const std::string& text) {
  size_t end = text.find_last_not_of(" \t\r\n");
  const std::string last = "END:VCALENDAR";
  // The length test comes first so that the subtraction in the compare cannot wrap for a text
  // shorter than the end mark.
  return end != std::string::npos && end + 1 >= last.size() &&
         text.compare(end + 1 - last.size(), last.size(), last) == 0;
}

// The kind of an RRULE that maps exactly, or -1.
int KindOf(const icalrecurrencetype& r, const icaltimetype& start) {
  // A record has no field for an interval, a count or an end date, so a rule with any of these
  // cannot map exactly.
  if (r.interval != 1 || r.count != 0 || !icaltime_is_null_time(r.until)) return -1;
  const short* others[] = {r.by_second,   r.by_minute,  r.by_hour,
                           r.by_year_day, r.by_week_no, r.by_set_pos};
  for (const short* by : others)
    if (by[0] != ICAL_RECURRENCE_ARRAY_MAX) return -1;
  const bool noDays = r.by_day[0] == ICAL_RECURRENCE_ARRAY_MAX;
  const bool noMonthDays = r.by_month_day[0] == ICAL_RECURRENCE_ARRAY_MAX;
  const bool noMonths = r.by_month[0] == ICAL_RECURRENCE_ARRAY_MAX;
  if (!noMonthDays || !noMonths) return -1;
  if (r.freq == ICAL_DAILY_RECURRENCE && noDays) return Daily;
  // An RRULE skips months without the start's day, while NextMonth shortens the day. The two agree
  // only up to day 28.
  if (r.freq == ICAL_MONTHLY_RECURRENCE && noDays) return start.day <= 28 ? Monthly : -1;
  // The same holds for 29 February: the RRULE waits for the next leap year, while NextYear goes to
  // 28 February.
  if (r.freq == ICAL_YEARLY_RECURRENCE && noDays)
    return !(start.month == 2 && start.day == 29) ? Yearly : -1;
  if (r.freq != ICAL_WEEKLY_RECURRENCE) return -1;
  if (noDays) return Weekly;
  std::set<int> days;
  for (int i = 0; i < ICAL_BY_DAY_SIZE && r.by_day[i] != ICAL_RECURRENCE_ARRAY_MAX; ++i) {
    // A position, as in the first Monday, is not a plain weekday and has no matching kind.
    if (icalrecurrencetype_day_position(r.by_day[i]) != 0) return -1;
    days.insert(static_cast<int>(icalrecurrencetype_day_day_of_week(r.by_day[i])));
  }
  // libical counts weekdays from Sunday as 1, so 2 to 6 are Monday to Friday. The start must be
  // one of them, since the record's own date is its first occurrence.
  if (days == std::set<int>{2, 3, 4, 5, 6})
    return icaltime_day_of_week(start) >= 2 && icaltime_day_of_week(start) <= 6 ? MonFri : -1;
  if (days.size() == 1 && *days.begin() == icaltime_day_of_week(start)) return Weekly;
  return -1;
}

bool Excluded(icalcomponent* item, const icaltimetype& t) {
  for (icalproperty* p = icalcomponent_get_first_property(item, ICAL_EXDATE_PROPERTY); p;
       p = icalcomponent_get_next_property(item, ICAL_EXDATE_PROPERTY)) {
    const icaltimetype ex = icalproperty_get_exdate(p);
    // An EXDATE that is a plain date takes away every occurrence on that day; one with a time must
    // match exactly.
    if (ex.is_date ? icaltime_compare_date_only(ex, t) == 0 : icaltime_compare(ex, t) == 0)
      return true;
  }
  return false;
}

// The first occurrence from `now` on that no EXDATE takes away; the start
// when the rule has none left.
icaltimetype NextOccurrence(icalcomponent* item, const icalrecurrencetype& rule, icaltimetype start,
                            const icaltimetype& now) {
  icalrecur_iterator* it = icalrecur_iterator_new(rule, start);
  if (it == nullptr) return start;
  icaltimetype found = start;
  for (int i = 0; i < kMostOccurrencesWalked; ++i) {
    const icaltimetype t = icalrecur_iterator_next(it);
    if (icaltime_is_null_time(t)) break;
    // The comparison is in local time because now is local. An occurrence in the current minute
    // still counts as ahead, since both sides have their seconds at 0.
    if (!Excluded(item, t) && icaltime_compare(ToLocalTime(t), now) >= 0) {
      found = t;
      break;
    }
  }
  icalrecur_iterator_free(it);
  return found;
}

void CopyCounted(char* dest, size_t size, const std::string& text, int* cut) {
  // One byte is kept for the terminator, so a text of exactly size - 1 characters fits and is not
  // counted as cut. The text is already Latin-1, so a cut cannot split a character.
  const size_t n = std::min(text.size(), size - 1);
  if (n < text.size()) ++*cut;
  std::memcpy(dest, text.data(), n);
  dest[n] = '\0';
}

// Folds all alarms of an item into the record's flag bits. A negative trigger or the export's mark
// makes an early warning, shown or sounded by its action; an alarm at or after the start sets
// SoundAlarm whatever its action. Alarms without an action or a trigger are passed over.
BYTE FlagsOf(icalcomponent* item) {
  BYTE flags = 0;
  for (icalcomponent* a = icalcomponent_get_first_component(item, ICAL_VALARM_COMPONENT); a;
       a = icalcomponent_get_next_component(item, ICAL_VALARM_COMPONENT)) {
    icalproperty* action = icalcomponent_get_first_property(a, ICAL_ACTION_PROPERTY);
    icalproperty* trigger = icalcomponent_get_first_property(a, ICAL_TRIGGER_PROPERTY);
    if (action == nullptr || trigger == nullptr) continue;
    bool warning = icaldurationtype_as_int(icalproperty_get_trigger(trigger).duration) < 0;
    for (icalproperty* x = icalcomponent_get_first_property(a, ICAL_X_PROPERTY); x;
         x = icalcomponent_get_next_property(a, ICAL_X_PROPERTY))
      if (std::strcmp(icalproperty_get_x_name(x), "X-ZENTRAVER-WARNING") == 0) warning = true;
    const bool display = icalproperty_get_action(action) == ICAL_ACTION_DISPLAY;
    flags |= !warning ? SoundAlarm : display ? FlashEarlyWarning : SoundEarlyWarning;
  }
  return flags;
}

// One event or to-do as a record; FALSE when it has no usable start (or a
// text that is no UTF-8: `damaged`).
bool RecordOf(icalcomponent* item, const icaltimetype& now, ReminderRecord* r, ImportReport* report,
              bool* damaged) {
  icalproperty* startProperty = icalcomponent_get_first_property(item, ICAL_DTSTART_PROPERTY);
  if (startProperty == nullptr) return false;
  icaltimetype start = icalcomponent_get_dtstart(item);
  if (icaltime_is_null_time(start) || !icaltime_is_valid_time(start)) return false;
  int kind = Once;
  if (icalproperty* rrule = icalcomponent_get_first_property(item, ICAL_RRULE_PROPERTY)) {
    const icalrecurrencetype rule = icalproperty_get_rrule(rrule);
    const bool extra = icalcomponent_get_first_property(item, ICAL_EXDATE_PROPERTY) ||
                       icalcomponent_get_first_property(item, ICAL_RDATE_PROPERTY);
    // The rule is judged against the local start because the record repeats on local days, and a
    // UTC start can fall on another weekday. Any EXDATE or RDATE rules out an exact match.
    kind = extra ? -1 : KindOf(rule, ToLocalTime(start));
    if (kind < 0) {
      ++report->simplified;
      start = NextOccurrence(item, rule, start, now);
      kind = Once;
    }
  }
  if (!DayAndMinuteOf(ToLocalTime(start), &r->date, &r->time)) return false;
  r->frequency = static_cast<BYTE>(kind);
  if (item && icalcomponent_isa(item) == ICAL_VEVENT_COMPONENT && !start.is_date) {
    const int seconds = icaldurationtype_as_int(icalcomponent_get_duration(item));
    // Seconds are dropped, so 90 seconds become 1 minute. A duration of a day or more is not taken
    // and the field keeps the 0 it was created with.
    if (seconds > 0 && seconds / 60 < MinutesPerDay) r->duration = static_cast<WORD>(seconds / 60);
  }
  r->flags = FlagsOf(item);
  const char* summary = icalcomponent_get_summary(item);
  if (summary == nullptr || *summary == '\0') summary = icalcomponent_get_description(item);
  std::string text, location;
  const char* place = icalcomponent_get_location(item);
  // Unlike a missing start, which skips one item, a text that is not UTF-8 sets damaged and ends
  // the whole import.
  if (!Utf8ToLatin1(summary ? summary : "", &text) ||
      !Utf8ToLatin1(place ? place : "", &location)) {
    *damaged = true;
    return false;
  }
  CopyCounted(r->text, sizeof r->text, text, &report->cut);
  CopyCounted(r->location, sizeof r->location, location, &report->cut);
  return true;
}

}  // namespace

// Collects the records in a vector and touches the table only once every item has passed, which
// makes the import all or nothing. Callers must judge success by the empty error text, since the
// counters may already have moved when an import stops. Saving the table is left to the caller.
ImportReport CalendarToReminders(const std::string& text, WORD today, WORD nowMinute) {
  ImportReport report;
  // The parser is given a C string and would silently ignore whatever follows a zero byte.
  if (text.find('\0') != std::string::npos || !EndsWhole(text)) {
    report.error = "the calendar file is damaged";
    return report;
  }
  Calendar calendar(text);
  // Text holding several calendars parses to a wrapper component and is refused here. The parser
  // also carries on past bad lines and records them as errors, so the count is needed to reject a
  // partly read calendar.
  if (calendar.root == nullptr || icalcomponent_isa(calendar.root) != ICAL_VCALENDAR_COMPONENT ||
      icalcomponent_count_errors(calendar.root) > 0) {
    report.error = "the calendar file is damaged";
    return report;
  }
  const icaltimetype now = LocalTimeOf(today, nowMinute);
  std::vector<ReminderRecord> found;
  bool damaged = false;
  for (icalcomponent_kind kind : {ICAL_VEVENT_COMPONENT, ICAL_VTODO_COMPONENT}) {
    // libical keeps the position of this walk inside the root, so nothing called from the loop may
    // start another walk over the root's children.
    for (icalcomponent* item = icalcomponent_get_first_component(calendar.root, kind); item;
         item = icalcomponent_get_next_component(calendar.root, kind)) {
      // Zeroing gives the fields RecordOf leaves alone their defaults and clears the bytes after
      // the texts, which UidOf includes in its hash.
      ReminderRecord r{};
      if (RecordOf(item, now, &r, &report, &damaged)) found.push_back(r);
      else ++report.skipped;
      if (damaged) {
        report.error = "the calendar file is not UTF-8 text";
        return report;
      }
      // A table filled exactly to the limit is accepted: with 98 reminders present, two new ones
      // pass and a third is refused.
      if (found.size() + reminderCount > MaxReminders) {
        report.error = "the table would hold more than 100 reminders; nothing was imported";
        return report;
      }
    }
  }
  for (const ReminderRecord& r : found) reminderTable[reminderCount++] = r;
  report.added = static_cast<int>(found.size());
  return report;
}
