// The reminder editor "ReminderDialog": the one form in which a reminder
// is created or changed. Modal. Time, date and duration are set with
// arrow buttons on working copies that reach the record only on OK; OK
// also settles the record's run-time flags against the clock, so that an
// edited reminder alerts again when its new time is still ahead.
//
// The creation parameter is MAKELPARAM(slot, mode): mode 1 for a new
// reminder (CreateReminder, the slot beyond reminderCount), 2 for an
// existing one. While the editor is open, editorOpen holds its window and
// editingIndex its slot, which the scheduler leaves alone.
#pragma once

#include "winapi.h"

constexpr WORD EditorNewMode = 1;
constexpr WORD EditorEditMode = 2;
constexpr DWORD ReminderEditorHelpContext = 300;

INT_PTR CALLBACK ReminderDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// The editor, modal, owned by `owner`: 1 after OK, 2 after Cancel, Delete
// or closing. It does not write the reminder file. While one editor is
// open a second is not opened (answers 2): both would share the working
// state, the slot the scheduler leaves alone and, when creating, the slot.
int ReminderDialog(HWND owner, LPARAM param);
