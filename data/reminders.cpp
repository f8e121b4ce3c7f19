// The reminder table and its operations in memory.
#include "data/reminders.h"

#include <cstring>

#include "data/reminder_file.h"
#include "data/seams.h"
#include "data/settings.h"
#include "winapi/kernel.h"
#include "winapi/user.h"

// All three globals hold their start-up values again after ResetReminders; FreeReminderTable alone
// leaves rulerWindow as it is.
ReminderRecord* reminderTable = nullptr;
WORD reminderCount = 0;
HWND rulerWindow = nullptr;

// The handle behind reminderTable, kept because GlobalUnlock and GlobalFree take the handle, not
// the pointer. Both are set and cleared together.
static HGLOBAL tableMemory = nullptr;

static const char kCaption[] = "Zentraver";
static const char kTableFull[] =
    "Zentraver cannot create a new reminder. Delete an old reminder and try again.";

BOOL AllocateReminderTable() {
  if (reminderTable != nullptr) return TRUE;
  tableMemory = GlobalAlloc(GMEM_FIXED | GMEM_ZEROINIT, sizeof(ReminderRecord) * MaxReminders);
  if (tableMemory == nullptr) return FALSE;
  reminderTable = static_cast<ReminderRecord*>(GlobalLock(tableMemory));
  // A block that cannot be locked is given back, so a later call starts afresh instead of leaking
  // it.
  if (reminderTable == nullptr) {
    GlobalFree(tableMemory);
    tableMemory = nullptr;
    return FALSE;
  }
  reminderCount = 0;
  return TRUE;
}

void FreeReminderTable() {
  if (tableMemory != nullptr) {
    GlobalUnlock(tableMemory);
    GlobalFree(tableMemory);
  }
  tableMemory = nullptr;
  reminderTable = nullptr;
  reminderCount = 0;
}

void ResetReminders() {
  FreeReminderTable();
  rulerWindow = nullptr;
}

// With "C:\ZEN\ZENTRAVE.EXE" and ".DAT" the scan runs back from the end, meets the dot at index 15
// and keeps the 15 characters before it. A separator met first ends the scan, so a dot in a
// directory name does not count and the extension goes after the whole path.
void MakeSiblingPath(LPSTR dest, size_t size, LPCSTR path, LPCSTR extension) {
  if (size == 0) return;
  size_t stem = std::strlen(path);
  for (size_t i = stem; i > 0; --i) {
    char c = path[i - 1];
    if (c == '\\' || c == '/' || c == ':') break;
    if (c == '.') {
      stem = i - 1;
      break;
    }
  }
  size_t extensionLength = std::strlen(extension);
  if (stem + extensionLength >= size) {
    // Cut rather than overflow; the result is then not a usable path, and
    // opening it fails like any other bad name.
    stem = stem < size - 1 ? stem : size - 1;
    extensionLength = size - 1 - stem;
  }
  std::memcpy(dest, path, stem);
  std::memcpy(dest + stem, extension, extensionLength);
  dest[stem + extensionLength] = '\0';
}

int CreateReminder(HWND owner, WORD day, WORD minute) {
  if (!AllocateReminderTable()) return 0;
  if (reminderCount >= MaxReminders) {
    SeamMessageBeep(MB_ICONHAND);
    SeamMessageBox(owner, kTableFull, kCaption, MB_OK | MB_ICONHAND);
    return 0;
  }
  const WORD slot = reminderCount;
  ReminderRecord& record = reminderTable[slot];
  std::memset(&record, 0, sizeof record);
  record.date = day;
  record.time = minute;
  record.flags = LOBYTE(AlarmFlags);
  // The slot is not counted while the editor is open, so neither the
  // scheduler nor the ruler sees the half-made record.
  if (SeamReminderEditor(owner, MAKELPARAM(slot, 1)) != IDOK) return 0;
  if (reminderCount > slot) return 0;  // the slot was taken meanwhile
  // A deletion while the editor was open lowers the count: with slot 5 and a count now 4, the
  // record moves from 5 to 4, so the used slots stay without a gap.
  if (reminderCount < slot) reminderTable[reminderCount] = reminderTable[slot];
  const WORD date = reminderTable[reminderCount].date;
  ++reminderCount;
  SaveReminders(FALSE);
  SeamRefreshCalendarDay(date);
  SeamInvalidateWindow(rulerWindow);
  return 1;
}

// An index outside the used slots removes nothing, though notify still repaints and saves.
// Deleting index 2 of 5 moves 5 - 2 - 1 = 2 records; deleting the last one moves none.
void DeleteReminder(int index, BOOL notify) {
  if (reminderTable != nullptr && index >= 0 && index < reminderCount) {
    std::memmove(&reminderTable[index], &reminderTable[index + 1],
                 sizeof(ReminderRecord) * (reminderCount - index - 1));
    --reminderCount;
  }
  if (notify) {
    SeamInvalidateWindow(rulerWindow);
    SaveReminders(FALSE);
  }
}
