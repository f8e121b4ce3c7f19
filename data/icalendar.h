// The reminder table to and from iCalendar (RFC 5545) through libical.
#pragma once

#include <string>

#include "winapi/types.h"

// What an import did or why it failed.
struct ImportReport {
  int added = 0;
  int simplified = 0;  // repetitions that became their next occurrence
  int cut = 0;         // texts or locations cut to their fields
  int skipped = 0;     // events without a start or outside the clock's dates
  std::string error;   // empty on success; then the table holds the new ones
};

// The whole table as a calendar text: one VEVENT per reminder with its
// start in local time, DURATION, SUMMARY, DESCRIPTION, LOCATION, an RRULE
// for a repetition, VALARMs for the alarm and the early warning, and a UID
// made from the reminder's fields (the same on every export).
std::string RemindersToCalendar(int earlyWarningMinutes);

// Adds the events and to-dos of a calendar text to the table after the
// given local day and minute (for repetitions that become one-offs): all
// or nothing, nothing on any error.
ImportReport CalendarToReminders(const std::string& text, WORD today, WORD nowMinute);
