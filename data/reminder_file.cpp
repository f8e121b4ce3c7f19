// Loading and saving the reminder file.
//
// The file is outside input: every loaded record is brought into shape so
// that nothing reads past a text field and every field is in range. A save
// never touches the old file until the new one is complete on disk (the
// kernel's one-step replacement).
#include "data/reminder_file.h"

#include <cstring>

#include "data/reminders.h"
#include "data/seams.h"
#include "winapi/kernel.h"
#include "winapi/user.h"

char reminderFilePath[256] = "";
BOOL savingDisabled = FALSE;
BOOL remindersUnsaved = FALSE;
BOOL saveFailureShown = FALSE;

void ResetReminderFileState() {
  reminderFilePath[0] = '\0';
  savingDisabled = remindersUnsaved = saveFailureShown = FALSE;
}

static const char kCaption[] = "Zentraver";
static const char kSaveFailed[] =
    "Zentraver was unable to save your reminder details. Your disk may be full, or the reminder "
    "file may be read-only.";
static const char kSaveFailedAsk[] =
    "Zentraver was unable to save your reminder details. Your disk may be full, or the reminder "
    "file may be read-only.\n\nPress OK to go ahead and exit without saving.\n\nPress CANCEL if "
    "you want to fix the problem before exiting.";
// DOS "insufficient memory", for a load without a table.
constexpr int kNoMemory = 8;

static int OpenErrorCode(const OFSTRUCT& ofs, int fallback) {
  return ofs.nErrCode != 0 ? ofs.nErrCode : fallback;
}

// Texts always end inside their fields, run-time bits are clear, and time
// and frequency hold values the rest of the program can act on. The
// reserved bytes stay as found.
static void RepairLoadedRecord(ReminderRecord& record) {
  record.location[sizeof record.location - 1] = '\0';
  record.text[sizeof record.text - 1] = '\0';
  record.flags &= KeptFlagsMask;
  if (record.time >= MinutesPerDay) record.time = MinutesPerDay - 1;
  if (record.frequency > LastFrequency) record.frequency = Once;
}

int LoadReminders() {
  if (!AllocateReminderTable()) return kNoMemory;
  reminderCount = 0;
  OFSTRUCT ofs{};
  HFILE file = OpenFile(reminderFilePath, &ofs, OF_READ);
  if (file == HFILE_ERROR) return OpenErrorCode(ofs, DOSERR_FILE_NOT_FOUND);
  LONG length = _llseek(file, 0, FILE_END);
  if (length < 0 || _llseek(file, 0, FILE_BEGIN) != 0) {
    _lclose(file);
    return 0;
  }
  LONG records = length / static_cast<LONG>(sizeof(ReminderRecord));
  if (records > MaxReminders) records = MaxReminders;
  // Only whole records count: a read that comes up short ends the table.
  // A record without a date is none (a save never writes one) and is
  // dropped like any other damage.
  for (LONG i = 0; i < records; ++i) {
    ReminderRecord& record = reminderTable[reminderCount];
    if (_lread(file, &record, sizeof record) != sizeof record) {
      std::memset(&record, 0, sizeof record);
      break;
    }
    if (record.date == 0) {
      std::memset(&record, 0, sizeof record);
      continue;
    }
    RepairLoadedRecord(record);
    ++reminderCount;
  }
  _lclose(file);
  return 0;
}

// Copies every record with a date, without its run-time bits, into
// `records`; the number copied.
static int CollectRecords(ReminderRecord* records) {
  int count = 0;
  for (int i = 0; i < reminderCount; ++i) {
    if (reminderTable[i].date == 0) continue;
    records[count] = reminderTable[i];
    records[count].flags &= KeptFlagsMask;
    ++count;
  }
  return count;
}

// An existing reminder file that may not be written (read-only) is not
// replaced either: the save fails as if the file could not be created.
static int CheckWritable(LPCSTR path) {
  int attributes = DosGetFileAttributes(path);
  if (attributes != -1 && (attributes & (_A_RDONLY | _A_SUBDIR)) != 0) return DOSERR_ACCESS_DENIED;
  OFSTRUCT ofs{};
  HFILE file = OpenFile(path, &ofs, OF_WRITE);
  if (file != HFILE_ERROR) {
    _lclose(file);
    return 0;
  }
  int error = OpenErrorCode(ofs, DOSERR_ACCESS_DENIED);
  return error == DOSERR_FILE_NOT_FOUND ? 0 : error;
}

// The records replace the file in one step, so that it is never half
// written, and it stays the same file: a link stays a link, permissions
// and group stay as they were.
static int WriteReminderFile() {
  int error = CheckWritable(reminderFilePath);
  if (error != 0) return error;
  static ReminderRecord records[MaxReminders];
  int count = CollectRecords(records);
  return DosReplaceFileContents(reminderFilePath, records,
                                static_cast<DWORD>(count) * sizeof(ReminderRecord));
}

// The failure message, one at a time. A save that fails while it is up
// counts as unanswered: not saved, and, at exit, the program stays.
static int ReportSaveFailure(int error, BOOL askOnExit) {
  if (saveFailureShown) return error;
  saveFailureShown = TRUE;
  SeamMessageBeep(MB_ICONEXCLAMATION);
  int answer = IDOK;
  if (!askOnExit) SeamMessageBox(rulerWindow, kSaveFailed, kCaption, MB_OK | MB_ICONEXCLAMATION);
  else
    answer =
        SeamMessageBox(rulerWindow, kSaveFailedAsk, kCaption, MB_OKCANCEL | MB_ICONEXCLAMATION);
  saveFailureShown = FALSE;
  return askOnExit && answer == IDOK ? 0 : error;
}

// Writes the file; whether the table is still unsaved follows the result.
static int WriteAndMark() {
  const int error = WriteReminderFile();
  remindersUnsaved = error != 0;
  return error;
}

int SaveReminders(BOOL askOnExit) {
  if (savingDisabled) return 0;
  if (reminderTable == nullptr) return 0;  // nothing was ever loaded
  int error = WriteAndMark();
  return error == 0 ? 0 : ReportSaveFailure(error, askOnExit);
}

void RetryUnsavedReminders() {
  if (!remindersUnsaved || saveFailureShown || savingDisabled || reminderTable == nullptr) return;
  WriteAndMark();
}
