// A calendar file from anywhere: the import never crashes, adds all or
// nothing, and every record it adds has its texts ended and its fields in
// range.
#include <cstdlib>
#include <string>

#include "data/icalendar.h"
#include "data/reminders.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = AllocateReminderTable();
  if (!ready) return 0;
  reminderCount = 0;
  const std::string text(reinterpret_cast<const char*>(data), size);
  const ImportReport report = CalendarToReminders(text, 17000, 600);
  if (!report.error.empty() && reminderCount != 0) std::abort();
  if (report.error.empty() && reminderCount != report.added) std::abort();
  for (int i = 0; i < reminderCount; ++i) {
    const ReminderRecord& r = reminderTable[i];
    if (r.date == 0 || r.time >= MinutesPerDay || r.frequency > LastFrequency ||
        r.text[sizeof r.text - 1] != '\0' || r.location[sizeof r.location - 1] != '\0')
      std::abort();
  }
  return 0;
}
