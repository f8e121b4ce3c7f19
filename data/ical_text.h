// Texts between the reminder record's Latin-1 and iCalendar's UTF-8, and
// local times between the record and libical.
#pragma once

#include <libical/ical.h>

#include <string>

#include "winapi/types.h"

std::string Latin1ToUtf8(const char* text);
// FALSE for a text that is not UTF-8; characters beyond Latin-1 become '?'.
bool Utf8ToLatin1(const char* text, std::string* latin1);

// The record's day and minute as a floating local time, and back; FALSE
// for a time outside the day numbers.
icaltimetype LocalTimeOf(WORD day, WORD minute);
bool DayAndMinuteOf(const icaltimetype& local, WORD* day, WORD* minute);
// A time in any zone (or UTC) as the host's local time; floating times and
// dates stay as they are.
icaltimetype ToLocalTime(icaltimetype t);
