// The command line a script may pass: the WHEN parser under any [intl]
// values, and whole reminder commands on the table (saving off), which
// must keep the table within its bounds and every record's texts ended
// (export and import left out: they reach files).
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "data/commands.h"
#include "data/datetext.h"
#include "data/reminder_file.h"
#include "data/reminders.h"
#include "data/when.h"

namespace {

void CheckTable() {
  if (reminderCount > MaxReminders) std::abort();
  for (int i = 0; i < reminderCount; ++i) {
    const ReminderRecord& r = reminderTable[i];
    if (r.text[sizeof r.text - 1] != '\0' || r.location[sizeof r.location - 1] != '\0' ||
        r.time >= MinutesPerDay || r.frequency > LastFrequency)
      std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4) return 0;
  static const bool ready = AllocateReminderTable();
  if (!ready) return 0;
  savingDisabled = TRUE;
  const WORD today = static_cast<WORD>(data[0] | data[1] << 8);
  const WORD now = static_cast<WORD>((data[2] | data[3] << 8) % MinutesPerDay);
  const std::string text(reinterpret_cast<const char*>(data + 4), size - 4);
  const size_t cut = std::min<size_t>(text.find('\n'), text.size());
  // The first line is the long-date picture, the rest the words.
  std::strncpy(sLongDate, text.substr(0, cut).c_str(), sizeof sLongDate - 1);
  intlLoaded = TRUE;
  const std::string line = cut < text.size() ? text.substr(cut + 1) : text;
  WORD day = 0, minute = 0;
  if (ParseWhen(line.c_str(), today, now, &day, &minute) && minute >= MinutesPerDay) std::abort();
  reminderCount = static_cast<WORD>(data[0] % (MaxReminders + 1));
  const auto words = SplitCommandLine(line.c_str());
  // Export and import would reach files; their own target covers import.
  const bool touchesFiles =
      !words.empty() && words[0].size() > 1 &&
      (words[0][1] == 'e' || words[0][1] == 'E' || words[0][1] == 'i' || words[0][1] == 'I');
  if (IsReminderCommand(words) && !touchesFiles) RunReminderCommand(words, today, now);
  CheckTable();
  return 0;
}
