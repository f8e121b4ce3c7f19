// The table as an iCalendar text.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "data/ical_text.h"
#include "data/icalendar.h"
#include "data/reminders.h"
#include "winapi/kernel.h"

namespace {

// Indexed by a record's frequency, so the order must follow the frequency values. EventOf asks for
// no rule when the frequency is Once, which keeps the null entry away from the parser.
constexpr const char* kRules[] = {nullptr,       "FREQ=DAILY",   "FREQ=WEEKLY;BYDAY=MO,TU,WE,TH,FR",
                                  "FREQ=WEEKLY", "FREQ=MONTHLY", "FREQ=YEARLY"};

// FNV-1a over the fields a reminder keeps while it repeats (not its date,
// which moves on), so an unchanged reminder keeps its UID.
std::string UidOf(const ReminderRecord& r, int sameBefore) {
  // The order of the mix calls and the full field sizes are part of the UID; changing either gives
  // every reminder a new one. Bytes after a text's terminator are hashed too. The flags are left
  // out, so switching an alarm on or off keeps the UID.
  unsigned long long hash = 14695981039346656037ull;
  auto mix = [&hash](const void* data, size_t size) {
    for (size_t i = 0; i < size; ++i) {
      hash ^= static_cast<const unsigned char*>(data)[i];
      hash *= 1099511628211ull;
    }
  };
  mix(&r.time, sizeof r.time);
  mix(&r.duration, sizeof r.duration);
  mix(&r.frequency, sizeof r.frequency);
  mix(r.location, sizeof r.location);
  mix(r.text, sizeof r.text);
  char uid[64];
  std::snprintf(uid, sizeof uid, "%016llx-%d@zentraver", hash, sameBefore);
  return uid;
}

// Builds a VALARM that the caller must hand to an event, which then owns it. The trigger is in
// seconds relative to the start: 5 minutes before becomes -300. The text is used for a DISPLAY
// alarm only, where iCalendar requires a description.
icalcomponent* Alarm(icalproperty_action action, int minutesBefore, const char* text,
                     bool warning) {
  icalcomponent* alarm = icalcomponent_new_valarm();
  icalcomponent_add_property(alarm, icalproperty_new_action(action));
  icalcomponent_add_property(
      alarm, icalproperty_new_trigger(icaltriggertype_from_int(-60 * minutesBefore)));
  if (action == ICAL_ACTION_DISPLAY)
    icalcomponent_add_property(alarm, icalproperty_new_description(text));
  if (warning) {
    // Marks the early warning, which a warning time of 0 could not tell
    // from the alarm.
    icalproperty* mark = icalproperty_new_x("TRUE");
    icalproperty_set_x_name(mark, "X-ZENTRAVER-WARNING");
    icalcomponent_add_property(alarm, mark);
  }
  return alarm;
}

// The host's zone as libical knows it; null when the host's zone has no
// database name, and then times are written floating (local wherever read).
icaltimezone* HostZone() {
  char name[80];
  if (GetHostTimeZoneName(name, sizeof name) == 0) return nullptr;
  // UTC gets libical's own UTC object because StartOf and RemindersToCalendar recognise it by
  // comparing pointers.
  if (std::strcmp(name, "UTC") == 0 || std::strcmp(name, "Etc/UTC") == 0)
    return icaltimezone_get_utc_timezone();
  return icaltimezone_get_builtin_timezone(name);
}

// A start property in the zone: UTC times end in Z, others name the zone
// by TZID, whose VTIMEZONE the calendar carries.
icalproperty* StartOf(const ReminderRecord& r, icaltimezone* zone) {
  icaltimetype start = LocalTimeOf(r.date, r.time);
  if (zone == nullptr) return icalproperty_new_dtstart(start);
  // This only attaches the zone and does not shift the clock time, which is already local to it.
  start = icaltime_set_timezone(&start, zone);
  icalproperty* property = icalproperty_new_dtstart(start);
  if (zone != icaltimezone_get_utc_timezone())
    icalproperty_add_parameter(property, icalparameter_new_tzid(icaltimezone_get_tzid(zone)));
  return property;
}

// The zone's rules from the earliest start on, so the file stays small.
icalcomponent* ZoneComponent(icaltimezone* zone) {
  icalcomponent* rules = icaltimezone_get_component(zone);
  if (rules == nullptr) return nullptr;
  // The built-in zone's component is shared inside libical, so the truncation below must work on a
  // clone. The clone belongs to the caller.
  icalcomponent* copy = icalcomponent_new_clone(rules);
  icaltimetype earliest = icaltime_null_time();
  for (int i = 0; i < reminderCount; ++i) {
    icaltimetype start = LocalTimeOf(reminderTable[i].date, reminderTable[i].time);
    // The null time stands for "none seen yet", so the first reminder is taken without a
    // comparison.
    if (icaltime_is_null_time(earliest) || icaltime_compare(start, earliest) < 0) earliest = start;
  }
  if (!icaltime_is_null_time(earliest)) {
    earliest = icaltime_set_timezone(&earliest, zone);
    icaltimezone_truncate_vtimezone(
        copy, icaltime_convert_to_zone(earliest, icaltimezone_get_utc_timezone()),
        icaltime_null_time(), 0);
  }
  return copy;
}

icalcomponent* EventOf(const ReminderRecord& r, const std::string& uid, int earlyWarning,
                       icaltimezone* zone) {
  const std::string text = Latin1ToUtf8(r.text);
  icalcomponent* event = icalcomponent_new_vevent();
  icalcomponent_add_property(event, icalproperty_new_uid(uid.c_str()));
  // The stamp is fixed at the Unix epoch, so exporting an unchanged table at another moment does
  // not alter the event.
  icalcomponent_add_property(event, icalproperty_new_dtstamp(icaltime_from_timet_with_zone(
                                        0, 0, icaltimezone_get_utc_timezone())));
  icalcomponent_add_property(event, StartOf(r, zone));
  if (r.duration > 0)
    icalcomponent_add_property(
        event, icalproperty_new_duration(icaldurationtype_from_int(60 * r.duration)));
  icalcomponent_add_property(event, icalproperty_new_summary(text.c_str()));
  icalcomponent_add_property(event, icalproperty_new_description(text.c_str()));
  if (r.location[0] != '\0')
    icalcomponent_add_property(event, icalproperty_new_location(Latin1ToUtf8(r.location).c_str()));
  // The upper bound keeps a frequency outside the known values from indexing past kRules; such a
  // reminder is written without a repetition.
  if (r.frequency != Once && r.frequency <= LastFrequency)
    icalcomponent_add_property(
        event, icalproperty_new_rrule(icalrecurrencetype_from_string(kRules[r.frequency])));
  if (r.flags & SoundAlarm)
    icalcomponent_add_component(event, Alarm(ICAL_ACTION_AUDIO, 0, "", false));
  // Both early warnings carry the mark that FlagsOf looks for on import. With earlyWarning 0 their
  // trigger equals that of the alarm, and the mark alone tells them apart.
  if (r.flags & SoundEarlyWarning)
    icalcomponent_add_component(event, Alarm(ICAL_ACTION_AUDIO, earlyWarning, "", true));
  if (r.flags & FlashEarlyWarning)
    icalcomponent_add_component(event,
                                Alarm(ICAL_ACTION_DISPLAY, earlyWarning, text.c_str(), true));
  return event;
}

}  // namespace

// Builds the whole calendar as one libical tree, turns it into text and frees it. The zone is
// settled before any event is made, because all the starts must agree with the VTIMEZONE that was
// or was not added.
std::string RemindersToCalendar(int earlyWarningMinutes) {
  icalcomponent* calendar = icalcomponent_new_vcalendar();
  icalcomponent_add_property(calendar, icalproperty_new_version("2.0"));
  icalcomponent_add_property(calendar, icalproperty_new_prodid("-//Zentraver//Reminders//EN"));
  icaltimezone* zone = reminderCount > 0 ? HostZone() : nullptr;
  if (zone != nullptr && zone != icaltimezone_get_utc_timezone()) {
    // Without a zone component a TZID would refer to nothing, so the starts fall back to floating
    // times.
    if (icalcomponent* rules = ZoneComponent(zone)) icalcomponent_add_component(calendar, rules);
    else zone = nullptr;
  }
  for (int i = 0; i < reminderCount; ++i) {
    int sameBefore = 0;
    const std::string base = UidOf(reminderTable[i], 0);
    // Counts the earlier rows with the same hash, so three identical reminders get the suffixes 0,
    // 1 and 2 and their UIDs stay distinct. Each base is built with suffix 0, so the comparison
    // depends on the hash alone.
    for (int j = 0; j < i; ++j) sameBefore += UidOf(reminderTable[j], 0) == base;
    icalcomponent_add_component(
        calendar,
        EventOf(reminderTable[i], UidOf(reminderTable[i], sameBefore), earlyWarningMinutes, zone));
  }
  char* text = icalcomponent_as_ical_string_r(calendar);
  std::string out = text ? text : "";
  // The _r variant returns a buffer the caller must free; freeing the calendar releases the
  // components and properties added to it, but not this text.
  std::free(text);
  icalcomponent_free(calendar);
  return out;
}
