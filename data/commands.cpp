// The reminder commands: reading the switches, and /add, /list, /delete.
#include "data/commands.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <numeric>

#include "data/datetext.h"
#include "data/icalendar.h"
#include "data/settings.h"
#include "data/daynumber.h"
#include "data/reminder_file.h"
#include "data/reminders.h"
#include "data/when.h"
#include "winapi/kernel.h"

namespace {

// Turns the words of a command line into one operation on the global reminder table and a result
// holding an exit status and the texts to print. A dispatcher picks the command by its lower-case
// switch name; adding, deleting and importing end in a common save step, while listing and
// exporting leave the table as it is. The table must be loaded before a command runs: the on-file
// entry point does that itself, the other leaves it to its caller. Status 2 means a badly written
// command, 1 an operation that failed.
constexpr int kUsageError = 2;
constexpr int kFailure = 1;

constexpr const char* kUsage =
    "Usage: ZENTRAVE [command]\n"
    "  /add WHEN TEXT [/at LOCATION] [/for DURATION]\n"
    "       [/repeat once|daily|weekdays|weekly|monthly|yearly] [/alarm] [/warn] [/flash]\n"
    "  /list [/from DATE] [/to DATE] [/tsv]\n"
    "  /delete N\n"
    "  /export FILE.ics\n"
    "  /import FILE.ics\n"
    "WHEN: a date and time in your formats or as 2026-12-31 14:30,\n"
    "      today 14:30, tomorrow 9:00, +45m, +2h, +3d.\n"
    "DURATION: minutes, or 1h30m. N: the number /list shows.\n";

// The index is the frequency value stored in a record, used both to parse /repeat and to print
// /tsv. The order must therefore follow the frequency constants, with one name for each value up
// to LastFrequency.
constexpr const char* kRepeatNames[] = {"once", "daily", "weekdays", "weekly", "monthly", "yearly"};

// A digit after the sign makes the word plain text, so "-5" can stand in a reminder, and so does a
// second dash or a lone "/" or "-".
bool IsSwitch(const std::string& word) {
  return word.size() > 1 && (word[0] == '/' || word[0] == '-') && word[1] != '-' &&
         !std::isdigit(static_cast<unsigned char>(word[1])) && word != "-";
}

std::string SwitchName(const std::string& word) {
  std::string name = word.substr(1);
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return name;
}

bool IsSwitchNamed(const std::string& word, const char* name) {
  return IsSwitch(word) && SwitchName(word) == name;
}

CommandResult Fail(int status, const std::string& message) {
  CommandResult result;
  result.status = status;
  result.error = "ZENTRAVE: " + message + "\n";
  return result;
}

CommandResult Succeed(std::string output) {
  CommandResult result;
  result.output = std::move(output);
  return result;
}

// Cuts to size - 1 characters and always terminates the text. The size must be at least 1, since
// size - 1 would wrap around for 0.
void CopyCut(char* dest, size_t size, const std::string& text) {
  const size_t n = std::min(text.size(), size - 1);
  std::memcpy(dest, text.data(), n);
  dest[n] = '\0';
}

// "90", "45m", "2h", "1h30m"; false for anything else or beyond a day.
bool ParseDuration(const std::string& text, WORD* minutes) {
  // A number of -1 means that no digits are waiting for a unit, which is why "h" alone or "1hm" is
  // refused. For "1h30m", 1 and "h" make the total 60, the number goes back to -1, then 30 and "m"
  // make it 90.
  long total = 0, number = -1;
  for (char c : text) {
    if (std::isdigit(static_cast<unsigned char>(c))) {
      number = (number < 0 ? 0 : number) * 10 + (c - '0');
      // Checked at each digit, so a long row of digits is refused before the number can overflow.
      if (number > MinutesPerDay) return false;
    } else if ((c == 'h' || c == 'H' || c == 'm' || c == 'M') && number >= 0) {
      total += (c == 'h' || c == 'H') ? number * 60 : number;
      number = -1;
    } else {
      return false;
    }
  }
  // Digits left without a unit are minutes: "90" gives 90, and "1h30" gives 60 + 30 = 90.
  if (number >= 0) total += number;
  if (text.empty() || total >= MinutesPerDay) return false;
  *minutes = static_cast<WORD>(total);
  return true;
}

// Compares in lower case, so "Weekly" matches index 3. On failure the frequency is left untouched.
bool ParseRepeat(const std::string& text, BYTE* frequency) {
  std::string lower = text;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (BYTE i = 0; i <= LastFrequency; ++i)
    if (lower == kRepeatNames[i]) return *frequency = i, true;
  return false;
}

// The slots in date and time order: what /list numbers and /delete takes.
std::vector<int> SlotsInOrder() {
  // Sorts slot numbers, not records, so the table keeps its own order. The sort is stable:
  // reminders with the same date and time stay in slot order, and /list and /delete agree on their
  // numbers as long as the table is unchanged.
  std::vector<int> slots(reminderCount);
  std::iota(slots.begin(), slots.end(), 0);
  std::stable_sort(slots.begin(), slots.end(), [](int a, int b) {
    const ReminderRecord& x = reminderTable[a];
    const ReminderRecord& y = reminderTable[b];
    return x.date != y.date ? x.date < y.date : x.time < y.time;
  });
  return slots;
}

// The success text is dropped when saving fails, so no command reports success for a change that
// did not reach the file. The change itself stays in the table in memory.
CommandResult SaveOrFail(std::string output) {
  const int error = SaveReminders(FALSE);
  if (error != 0)
    return Fail(kFailure,
                "the reminder file could not be saved (error " + std::to_string(error) + ")");
  return Succeed(std::move(output));
}

// WHEN is one word or two ("tomorrow 9:00"); the count taken, 0 if none.
size_t TakeWhen(const std::vector<std::string>& words, size_t at, WORD today, WORD now, WORD* day,
                WORD* minute) {
  // The longer reading is tried first. Otherwise a first word that is a valid WHEN by itself would
  // be taken alone, and the time after it would end up in the reminder text. A switch is never
  // joined on as the second word.
  if (at + 1 < words.size() && !IsSwitch(words[at + 1])) {
    const std::string two = words[at] + " " + words[at + 1];
    if (ParseWhen(two.c_str(), today, now, day, minute)) return 2;
  }
  if (at < words.size() && ParseWhen(words[at].c_str(), today, now, day, minute)) return 1;
  return 0;
}

// The record starts zeroed: no flags, no duration, no location and frequency 0, "once". The text
// is gathered here at full length and cut to the record's field only when Add stores it.
struct AddOptions {
  ReminderRecord record{};
  std::string text;
};

// The switches after WHEN and TEXT; an empty text when they are good.
std::string ReadAddSwitches(const std::vector<std::string>& words, size_t at, AddOptions* add) {
  // Text words and switches may be mixed: "Call /for 1h Bob" gives the text "Call Bob" and a
  // duration of 60. The word after /at, /for or /repeat is consumed as its value whatever it looks
  // like, even if it begins with "/".
  for (; at < words.size(); ++at) {
    const std::string& word = words[at];
    const bool hasValue = at + 1 < words.size();
    if (IsSwitchNamed(word, "alarm")) {
      add->record.flags |= SoundAlarm;
    } else if (IsSwitchNamed(word, "warn")) {
      add->record.flags |= SoundEarlyWarning;
    } else if (IsSwitchNamed(word, "flash")) {
      add->record.flags |= FlashEarlyWarning;
    } else if (IsSwitchNamed(word, "at") && hasValue) {
      CopyCut(add->record.location, sizeof add->record.location, words[++at]);
    } else if (IsSwitchNamed(word, "for") && hasValue) {
      if (!ParseDuration(words[++at], &add->record.duration)) return "bad duration: " + words[at];
    } else if (IsSwitchNamed(word, "repeat") && hasValue) {
      if (!ParseRepeat(words[++at], &add->record.frequency)) return "bad repetition: " + words[at];
    } else if (IsSwitch(word)) {
      // Also reached by /at, /for or /repeat as the last word, because their branches require a
      // value.
      return "unknown or incomplete switch: " + word;
    } else {
      if (!add->text.empty()) add->text += ' ';
      add->text += word;
    }
  }
  return "";
}

// Builds the record apart from the table and appends it only after every check has passed, so a
// refused command changes nothing and saves nothing.
CommandResult Add(const std::vector<std::string>& words, WORD today, WORD now) {
  AddOptions add;
  const size_t taken = TakeWhen(words, 1, today, now, &add.record.date, &add.record.time);
  if (taken == 0)
    return Fail(kUsageError,
                words.size() > 1 ? "bad date or time: " + words[1] : "/add needs WHEN and TEXT");
  // The switches start behind the one or two words that WHEN used; word 0 is the command itself.
  const std::string problem = ReadAddSwitches(words, 1 + taken, &add);
  if (!problem.empty()) return Fail(kUsageError, problem);
  if (add.text.empty()) return Fail(kUsageError, "/add needs a reminder text");
  // Day number 0 is refused even when the date was parsed successfully.
  if (add.record.date == 0) return Fail(kUsageError, "bad date or time");
  if (reminderCount >= MaxReminders)
    return Fail(kFailure, "the table is full (" + std::to_string(MaxReminders) + " reminders)");
  CopyCut(add.record.text, sizeof add.record.text, add.text);
  reminderTable[reminderCount++] = add.record;
  return SaveOrFail("");
}

// One reminder as a line: "3  14:30 Fri 1 Jan 2027  Text (at Place)" or
// tab-separated fields.
std::string ListLine(int number, const ReminderRecord& r, bool tsv) {
  char when[128] = "";
  // The slot is worked out from the address, so the record must be a reference into reminderTable;
  // a copy would give a meaningless index.
  const int slot = static_cast<int>(&r - reminderTable);
  FormatReminderWhen(slot, when);
  if (tsv) {
    int year = 0, month = 0, day = 0;
    DateFromDayNumber(r.date, &year, &month, &day);
    char iso[40];
    wsprintf(iso, "%04d-%02d-%02d\t%02d:%02d", year, month, day, r.time / 60, r.time % 60);
    // A frequency beyond LastFrequency is printed as "once" instead of reading past the end of the
    // names.
    return std::to_string(number) + "\t" + iso + "\t" + std::to_string(r.duration) + "\t" +
           kRepeatNames[r.frequency <= LastFrequency ? r.frequency : 0] + "\t" + r.location + "\t" +
           r.text + "\n";
  }
  std::string line = std::to_string(number) + "  " + when + "  " + r.text;
  if (r.location[0] != '\0') line += std::string(" (at ") + r.location + ")";
  return line + "\n";
}

CommandResult List(const std::vector<std::string>& words, WORD today, WORD now) {
  // The default bounds span the whole WORD range, so without /from and /to every reminder is
  // listed. Both bounds are inclusive. ParseWhen also delivers a minute, which is ignored here:
  // the filter works on whole days.
  WORD from = 0, to = 0xFFFF, minute = 0;
  bool tsv = false;
  for (size_t at = 1; at < words.size(); ++at) {
    const std::string& word = words[at];
    const bool hasValue = at + 1 < words.size();
    if (IsSwitchNamed(word, "tsv")) {
      tsv = true;
    } else if ((IsSwitchNamed(word, "from") || IsSwitchNamed(word, "to")) && hasValue) {
      WORD* bound = IsSwitchNamed(word, "from") ? &from : &to;
      if (!ParseWhen(words[++at].c_str(), today, now, bound, &minute))
        return Fail(kUsageError, "bad date: " + words[at]);
    } else {
      return Fail(kUsageError, "unknown or incomplete switch: " + word);
    }
  }
  std::string output;
  int number = 0;
  for (int slot : SlotsInOrder()) {
    // Counted before the date filter, so a number is the place among all reminders. If /from hides
    // the first two, the next line still shows 3, and that is the number /delete expects.
    ++number;
    const ReminderRecord& r = reminderTable[slot];
    if (r.date >= from && r.date <= to) output += ListLine(number, r, tsv);
  }
  return Succeed(output);
}

CommandResult Delete(const std::vector<std::string>& words) {
  if (words.size() != 2) return Fail(kUsageError, "/delete needs the number /list shows");
  const std::string& text = words[1];
  // At most four digits are accepted, which keeps stoi within range. Anything else becomes 0 and
  // is turned down by the range test below.
  const bool digits =
      !text.empty() && text.size() < 5 && std::all_of(text.begin(), text.end(), [](char c) {
        return std::isdigit(static_cast<unsigned char>(c));
      });
  const int number = digits ? std::stoi(text) : 0;
  if (number < 1 || number > reminderCount) return Fail(kFailure, "no such reminder: " + text);
  // The number is a place in date order, not a slot, so it has to go through the same ordering as
  // /list. With slots 0 and 1 holding Friday and Monday before it, number 1 deletes slot 1.
  DeleteReminder(SlotsInOrder()[number - 1], FALSE);
  return SaveOrFail("");
}

// 8 x 1,048,576 = 8,388,608 bytes; a file of exactly this length is still read.
constexpr LONG kLargestCalendar = 8L << 20;

// The whole of a file; FALSE when it cannot be read or is too large.
bool ReadWholeFile(const std::string& path, std::string* text) {
  OFSTRUCT ofs{};
  HFILE file = OpenFile(path.c_str(), &ofs, OF_READ);
  if (file == HFILE_ERROR) return false;
  // Seeking to the end yields the length, and a second seek goes back to the start for reading. A
  // negative length means that the seek failed.
  const LONG length = _llseek(file, 0, FILE_END);
  bool ok = length >= 0 && length <= kLargestCalendar && _llseek(file, 0, FILE_BEGIN) == 0;
  if (ok) {
    text->assign(static_cast<size_t>(length), '\0');
    // An empty file counts as read without a call to _lread. Otherwise a short read is a failure,
    // so a partial calendar is never passed on as whole.
    ok = length == 0 ||
         _lread(file, text->data(), static_cast<UINT>(length)) == static_cast<UINT>(length);
  }
  _lclose(file);
  return ok;
}

// Works on the table as loaded and does not save it, so this is not among the commands that
// ChangesReminders names.
CommandResult Export(const std::vector<std::string>& words) {
  if (words.size() != 2) return Fail(kUsageError, "/export needs a file name");
  const std::string text = RemindersToCalendar(EarlyWarning);
  const int error =
      DosReplaceFileContents(words[1].c_str(), text.data(), static_cast<DWORD>(text.size()));
  if (error != 0)
    return Fail(kFailure, "cannot write " + words[1] + " (error " + std::to_string(error) + ")");
  return Succeed(std::to_string(reminderCount) + " reminders exported\n");
}

CommandResult Import(const std::vector<std::string>& words, WORD today, WORD now) {
  if (words.size() != 2) return Fail(kUsageError, "/import needs a file name");
  std::string text;
  if (!ReadWholeFile(words[1], &text)) return Fail(kFailure, "cannot read " + words[1]);
  const ImportReport report = CalendarToReminders(text, today, now);
  // An import error returns before the save, leaving the reminder file as it was.
  if (!report.error.empty()) return Fail(kFailure, report.error);
  std::string output = std::to_string(report.added) + " reminders imported";
  // The counts of simplified, cut and skipped entries are mentioned only when they are not zero.
  if (report.simplified)
    output += ", " + std::to_string(report.simplified) + " repetitions made one-off";
  if (report.cut) output += ", " + std::to_string(report.cut) + " texts cut";
  if (report.skipped)
    output += ", " + std::to_string(report.skipped) + " entries without a usable start left out";
  return SaveOrFail(output + "\n");
}

// A file whose length is no whole number of records is damaged.
bool ReminderFileDamaged() {
  OFSTRUCT ofs{};
  HFILE file = OpenFile(reminderFilePath, &ofs, OF_READ);
  // A file that cannot be opened is not called damaged; the LoadReminders call that follows
  // reports the error, or finds that there is no file yet.
  if (file == HFILE_ERROR) return false;
  const LONG length = _llseek(file, 0, FILE_END);
  _lclose(file);
  // A file with more records than the table can hold counts as damaged too. An empty file passes,
  // as 0 is a multiple of the record size.
  return length < 0 || length % static_cast<LONG>(sizeof(ReminderRecord)) != 0 ||
         length > static_cast<LONG>(MaxReminders * sizeof(ReminderRecord));
}

}  // namespace

// A quote only switches grouping on or off and may stand inside a word: a"b c"d becomes the single
// word ab cd. There is no way to escape a quote, and an unclosed one runs to the end of the line.
std::vector<std::string> SplitCommandLine(LPCSTR commandLine) {
  std::vector<std::string> words;
  if (commandLine == nullptr) return words;
  std::string word;
  bool inWord = false, quoted = false;
  for (const char* p = commandLine; *p; ++p) {
    if (*p == '"') {
      quoted = !quoted;
      // Marks a word as begun even if nothing follows between the quotes, so "" yields an empty
      // word instead of vanishing.
      inWord = true;
    } else if (!quoted && (*p == ' ' || *p == '\t')) {
      if (inWord) words.push_back(word);
      word.clear();
      inWord = false;
    } else {
      word += *p;
      inWord = true;
    }
  }
  if (inWord) words.push_back(word);
  return words;
}

BOOL IsReminderCommand(const std::vector<std::string>& words) {
  if (words.empty() || !IsSwitch(words[0])) return FALSE;
  const std::string name = SwitchName(words[0]);
  return name == "?" || name == "add" || name == "list" || name == "delete" || name == "export" ||
         name == "import";
}

BOOL ChangesReminders(const std::vector<std::string>& words) {
  if (!IsReminderCommand(words)) return FALSE;
  const std::string name = SwitchName(words[0]);
  return name == "add" || name == "delete" || name == "import";
}

CommandResult RunReminderCommand(const std::vector<std::string>& words, WORD today,
                                 WORD nowMinute) {
  // An empty list gives an empty name, which matches no command and ends in the usage error.
  const std::string name = words.empty() ? "" : SwitchName(words[0]);
  if (name == "?") return Succeed(kUsage);
  if (name == "add") return Add(words, today, nowMinute);
  if (name == "list") return List(words, today, nowMinute);
  if (name == "delete") return Delete(words);
  if (name == "export") return Export(words);
  if (name == "import") return Import(words, today, nowMinute);
  return Fail(kUsageError, "unknown command; ZENTRAVE /? shows the commands");
}

CommandResult RunReminderCommandOnFile(const std::vector<std::string>& words) {
  // Help is answered first, so it works without settings, memory or a readable reminder file.
  if (!words.empty() && SwitchName(words[0]) == "?") return Succeed(kUsage);
  LoadSettings();
  if (!AllocateReminderTable()) return Fail(kFailure, "not enough memory");
  // Checked before loading and before any command runs, so a damaged file is never overwritten by
  // the save that follows a change.
  if (ReminderFileDamaged()) return Fail(kFailure, "the reminder file is damaged");
  const int error = LoadReminders();
  // A missing file is accepted, so the first /add can work before any reminder file exists.
  if (error != 0 && error != DOSERR_FILE_NOT_FOUND)
    return Fail(kFailure,
                "the reminder file could not be read (error " + std::to_string(error) + ")");
  return RunReminderCommand(words, TodayDayNumber(), NowMinuteOfDay());
}
