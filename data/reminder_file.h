// Loading and saving the reminder file: a headerless array of reminder
// records (reminders.h), little-endian, with the run-time flag bits always
// clear.
#pragma once

#include "winapi/types.h"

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
// The path emptied and the three flags above cleared, as before start-up.
void ResetReminderFileState();
