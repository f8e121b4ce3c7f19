// The WHEN text of a reminder given on the command line: a date, a time
// or both, in the user's own formats (the order of day, month and year of
// the long-date picture, the time separator and the morning and afternoon
// suffixes of [intl]) or in ISO 8601 ("2026-12-31 14:30", "2026-12-31T14:30"),
// and the words "today" and "tomorrow" ("tomorrow 9:00") and offsets from
// now ("+45m", "+2h", "+3d").
#pragma once

#include "winapi/types.h"

// Reads `text` relative to the given day and minute of day. A date without
// a time keeps `nowMinute`; a time without a date is on `today`. FALSE
// (and nothing written) for anything else, for impossible dates and times
// and for dates outside the day numbers.
BOOL ParseWhen(LPCSTR text, WORD today, WORD nowMinute, WORD* day, WORD* minute);
