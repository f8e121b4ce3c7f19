/*
 * Writes MaxReminders records as raw ReminderRecord structures, one after another, so the file has
 * the structure's memory layout.
 */
#include "bench_reminders.h"

#include <cstdio>
#include <cstring>

#include "data/reminders.h"

bool WriteBenchReminders(const std::string& path, unsigned today, int fromMinute) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  bool ok = true;
  for (int i = 0; i < MaxReminders; ++i) {
    ReminderRecord r{};
    const bool isToday = i < 10;
    // Indices 10 to 39 take the 30 days after today; index 40 starts again at tomorrow.
    r.date = static_cast<WORD>(isToday ? today : today + 1 + (i - 10) % 30);
    int minute = isToday ? fromMinute + 20 + i : 9 * 60 + 15 * (i % 40);
    r.time = static_cast<WORD>(minute < MinutesPerDay ? minute : MinutesPerDay - 1);
    r.duration = 30;
    r.frequency = Once;
    r.flags = FlashEarlyWarning;
    std::snprintf(r.location, sizeof r.location, "Room %d", i + 1);
    std::snprintf(r.text, sizeof r.text, "Reminder number %d", i + 1);
    ok = ok && std::fwrite(&r, sizeof r, 1, file) == 1;
  }
  // fclose stands first so that the file is closed even after a failed write, and its own failure
  // counts too.
  return std::fclose(file) == 0 && ok;
}
