// The clock program's seams filled with the real calls. WinMain wires the
// whole program before start-up; a test wires the parts it wants real and
// puts stand-ins in the rest.
#pragma once

// Every part below.
void WireProgram();

// The data module's window calls: IsIconic, IsZoomed, GetWindowRect and
// the repaint of a whole window.
void WireWindowCalls();
// The data module's MessageBeep and MessageBox.
void WireMessageBoxes();
// The ruler's check of the program's own file: the platform's checksum.
void WireIntegrityCheck();
// The scheduler's modal alert popup.
void WireAlertPopup();
// The ruler's drag popup of a held reminder.
void WireDragPopup();
// The reminder editor that CreateReminder and the ruler window open.
void WireReminderEditor();
// The ruler's choose-reminder dialog (right button, Shift+Enter).
void WireChooseReminder();
// ShowHelp behind the ruler's help seam. The help engine's entry itself
// goes into helpSeams.winHelp (dialogs/help.h).
void WireHelp();
// The start-up's first-time dialog.
void WireFirstTimeDialog();
// The main dialog behind the ruler's press-and-hold and Enter, and the
// calendar's RefreshCalendarDay for the data module.
void WireMainDialog();
// The main dialog's configure dialog, with the system's colour, font and
// file-open dialogs and WinExec for the Control Panel applets.
void WireConfigureDialog();
