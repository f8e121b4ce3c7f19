// The reminder record and the reminder table in memory (the file that
// holds them: reminder_file.h).
//
// The table is one block of MaxReminders records obtained once at
// start-up; slots 0 to reminderCount - 1 are in use, without gaps and in
// no particular order. A record is laid out as the reminder file holds it.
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

// The ruler window: owner of the save messages, repainted after changes.
extern HWND rulerWindow;

// Obtains the table once (zero-filled, fixed address); FALSE when no
// memory can be had. Calling it again keeps the existing table.
BOOL AllocateReminderTable();
// Releases the table at the end of the program; the count goes to 0.
void FreeReminderTable();
// The table released and the ruler window forgotten, as before start-up.
void ResetReminders();

// `path` with everything from its last "." (in the last path component)
// replaced by `extension` (".DAT"), cut to fit `size` bytes.
void MakeSiblingPath(LPSTR dest, size_t size, LPCSTR path, LPCSTR extension);

// Fills the next free slot from the defaults and opens the reminder
// editor on it; 1 when a reminder was added.
int CreateReminder(HWND owner, WORD day, WORD minute);
// Removes a slot, moving the later ones down; with notify repaints the
// ruler and saves.
void DeleteReminder(int index, BOOL notify);
