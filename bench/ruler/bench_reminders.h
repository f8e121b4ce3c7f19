// The reminder file the clock's measurements run with: 100 reminders, 10
// of them today after a given minute and none due before it, the others
// on the following days.
#pragma once

#include <string>

// Writes `path` (a host path); `today` is a day number, `fromMinute` the
// minute of day after which today's ten fall, one a minute, 20 minutes on.
// False when the file cannot be written.
bool WriteBenchReminders(const std::string& path, unsigned today, int fromMinute);
