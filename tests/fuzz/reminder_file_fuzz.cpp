// The reminder file as anything on disk may hold it: every loaded record
// is in range and ends its texts inside their fields, a save writes what
// was loaded, and loading that again gives the same table.
#include <cstdlib>
#include <cstring>
#include <vector>

#include "data/datetext.h"
#include "data/reminder_file.h"
#include "data/reminders.h"
#include "fuzz_drive.h"

namespace {

void CheckRecord(const ReminderRecord& r) {
  if (r.date == 0 || r.time >= MinutesPerDay || r.frequency > LastFrequency ||
      (r.flags & ~KeptFlagsMask) != 0 || std::memchr(r.text, 0, sizeof r.text) == nullptr ||
      std::memchr(r.location, 0, sizeof r.location) == nullptr) {
    std::abort();
  }
}

std::vector<ReminderRecord> Table() {
  return std::vector<ReminderRecord>(reminderTable, reminderTable + reminderCount);
}

bool SameTable(const std::vector<ReminderRecord>& a, const std::vector<ReminderRecord>& b) {
  return a.size() == b.size() &&
         (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(ReminderRecord)) == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zt::fuzz::WriteDriveFile("ZENTRAVE.DAT", data, size);
  std::strcpy(reminderFilePath, "C:\\ZENTRAVE.DAT");
  if (LoadReminders() != 0 || reminderCount > MaxReminders) std::abort();
  char when[80];
  for (int i = 0; i < reminderCount; ++i) {
    CheckRecord(reminderTable[i]);
    FormatReminderWhen(i, when);
  }
  const std::vector<ReminderRecord> loaded = Table();
  if (SaveReminders(FALSE) != 0) std::abort();
  if (LoadReminders() != 0 || !SameTable(loaded, Table())) std::abort();
  return 0;
}
