// The reminder record, the reminder table and the reminder file.
//
// The table is one block of MaxReminders records obtained once at
// start-up; slots 0 to reminderCount - 1 are in use, without gaps and in
// no particular order. The file is a headerless array of the same 344-byte
// records, little-endian, with the run-time flag bits always clear.
#pragma once

#include <bit>
#include <cstddef>

#include "winapi/types.h"

struct ReminderRecord {
  WORD date;          // day number of the (next) occurrence
  WORD time;          // minute of day, 0-1439
  WORD duration;      // minutes, 0 = none
  BYTE frequency;     // Once ... Yearly
  BYTE flags;         // option bits (low nibble) and run-time bits
  BYTE reserved[2];   // kept as found, zero in new records
  char location[78];  // NUL-terminated, at most 77 characters
  char text[256];     // NUL-terminated, at most 255 characters
};

// The record is the file format: no padding, fields at fixed offsets, and
// the host's byte order must be the file's.
static_assert(sizeof(ReminderRecord) == 344);
static_assert(offsetof(ReminderRecord, time) == 2);
static_assert(offsetof(ReminderRecord, duration) == 4);
static_assert(offsetof(ReminderRecord, frequency) == 6);
static_assert(offsetof(ReminderRecord, flags) == 7);
static_assert(offsetof(ReminderRecord, reserved) == 8);
static_assert(offsetof(ReminderRecord, location) == 10);
static_assert(offsetof(ReminderRecord, text) == 88);
static_assert(std::endian::native == std::endian::little);

// frequency values.
enum : BYTE { Once = 0, Daily = 1, MonFri = 2, Weekly = 3, Monthly = 4, Yearly = 5 };
constexpr BYTE LastFrequency = Yearly;

// flags bits. The low nibble is kept in the file; the high nibble is
// run-time state only.
enum : BYTE {
  FlashEarlyWarning = 0x01,
  SoundAlarm = 0x02,
  SoundEarlyWarning = 0x04,
  Flashing = 0x10,
  EarlyWarningGiven = 0x40,
  AlarmGiven = 0x80,
};
constexpr BYTE KeptFlagsMask = 0x0F;

constexpr int MaxReminders = 100;
constexpr WORD MinutesPerDay = 1440;

// The reminder table (null until AllocateReminderTable) and its count.
extern ReminderRecord* reminderTable;
extern WORD reminderCount;

// Full DOS path of the reminder file, set once at start-up
// (see MakeSiblingPath).
extern char reminderFilePath[256];
// Set when the user chose at start-up to quit rather than run without the
// reminder file, so that nothing overwrites the file to be restored.
extern BOOL savingDisabled;
// The last save failed: the file does not hold the table. Cleared by the
// next save that succeeds.
extern BOOL remindersUnsaved;
// The message that a save failed is up (the scheduler holds back; a save
// that fails meanwhile gives no second box).
extern BOOL saveFailureShown;
// The ruler window: owner of the save messages, repainted after changes.
extern HWND rulerWindow;

// Obtains the table once (zero-filled, fixed address); FALSE when no
// memory can be had. Calling it again keeps the existing table.
BOOL AllocateReminderTable();
// Releases the table at the end of the program; the count goes to 0.
void FreeReminderTable();

// `path` with everything from its last "." (in the last path component)
// replaced by `extension` (".DAT"), cut to fit `size` bytes.
void MakeSiblingPath(LPSTR dest, size_t size, LPCSTR path, LPCSTR extension);

// Fills the table from the reminder file. 0 when the file was opened (even
// if it held nothing), else the DOS error code of the failed open.
int LoadReminders();
// Writes the table to the reminder file. 0 when written, when saving is
// disabled, or when the user chose to exit without saving; else the error
// code (with askOnExit: the user pressed Cancel).
int SaveReminders(BOOL askOnExit);
// Writes the table again if the last save failed, without a message when
// it fails again (the user has been told). Does nothing while the failure
// message is up.
void RetryUnsavedReminders();
// Fills the next free slot from the defaults and opens the reminder
// editor on it; 1 when a reminder was added.
int CreateReminder(HWND owner, WORD day, WORD minute);
// Removes a slot, moving the later ones down; with notify repaints the
// ruler and saves.
void DeleteReminder(int index, BOOL notify);
