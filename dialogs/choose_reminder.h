// The choose-reminder dialog "ChooseRmdrDialog": every reminder in one
// owner-drawn list, earliest first, each row its time, date and text; the
// user picks the one to edit.
#pragma once

#include <cstddef>

#include "winapi.h"

// The help context of the dialog's Help button.
constexpr DWORD ChooseReminderHelpContext = 500;
// How many characters of a reminder's text the list shows.
constexpr int ChooseListTextLength = 55;

INT_PTR CALLBACK ChooseRmdrDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// Modal, owned by `owner`: 1 when a reminder was chosen (its slot is then
// in selectedReminder), 2 otherwise.
int ChooseRmdrDialog(HWND owner);

// The text column of a row: the reminder's text whole up to
// ChooseListTextLength characters, a longer one cut there and followed by
// "...". Cut further to fit `size` bytes.
void ShortenListText(LPCSTR text, LPSTR out, size_t size);
