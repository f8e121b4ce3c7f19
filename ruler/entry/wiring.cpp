// The program's seams wired to the real calls. A module that fills seams
// (a dialog, help) gets a part of its own here.
#include "ruler/entry/wiring.h"

#include "data/seams.h"
#include "dialogs/about_dialog.h"
#include "dialogs/alert_popup.h"
#include "dialogs/calendar.h"
#include "dialogs/choose_reminder.h"
#include "dialogs/configure_dialog.h"
#include "dialogs/first_time_dialog.h"
#include "dialogs/help.h"
#include "dialogs/main_dialog.h"
#include "dialogs/reminder_editor.h"
#include "ruler/scheduler.h"
#include "ruler/seams.h"
#include "winapi/resource.h"

namespace {

// Gives InvalidateRect the one-argument form the seam takes. The null rectangle stands for the
// whole client area, and TRUE has the background erased too.
void InvalidateWhole(HWND window) {
  InvalidateRect(window, nullptr, TRUE);
}

// Fits the checksum call to a seam that passes no arguments.
BOOL OwnFileIntact() {
  return VerifyModuleChecksum(nullptr);
}

// The ruler's seam takes no answer.
void ShowHelpForRuler(UINT command, DWORD data) {
  ShowHelp(command, data);
}

}  // namespace

// Stores pointers and calls none of them, so it can run before there is a window.
void WireWindowCalls() {
  dataSeams.isIconic = IsIconic;
  dataSeams.isZoomed = IsZoomed;
  dataSeams.getWindowRect = GetWindowRect;
  dataSeams.invalidateWindow = InvalidateWhole;
}

void WireMessageBoxes() {
  dataSeams.messageBeep = MessageBeep;
  dataSeams.messageBox = MessageBox;
}

void WireIntegrityCheck() {
  rulerSeams.programFileIntact = OwnFileIntact;
}

void WireAlertPopup() {
  schedulerSeams.alertPopup = AlertPopup;
}

// The seam sits in the scheduler's table, although PickUpReminder is what asks for the popup.
void WireDragPopup() {
  schedulerSeams.createDragPopup = CreateDragPopup;
}

void WireReminderEditor() {
  dataSeams.reminderEditor = ReminderDialog;
}

void WireChooseReminder() {
  rulerSeams.chooseReminderDialog = ChooseRmdrDialog;
}

void WireHelp() {
  rulerSeams.showHelp = ShowHelpForRuler;
  helpSeams.winHelp = WinHelp;
}

void WireFirstTimeDialog() {
  rulerSeams.firstTimeDialog = FirstTimeDialog;
}

// Touches three seam tables: the ruler's way into the dialog, the calendar refresh wanted after an
// edit changes a reminder's date, and the dialog's own way to the about box.
void WireMainDialog() {
  rulerSeams.mainDialog = MainDialog;
  dataSeams.refreshCalendarDay = RefreshCalendarDay;
  mainDialogSeams.aboutDialog = AboutDialog;
}

// The configure dialog is reached through the main dialog's seams, so this part goes together with
// WireMainDialog.
void WireConfigureDialog() {
  mainDialogSeams.configureDialog = ConfigureDialog;
  configureSeams.chooseColor = ChooseColor;
  configureSeams.chooseFont = ChooseFont;
  configureSeams.getOpenFileName = GetOpenFileName;
  configureSeams.winExec = WinExec;
}

// No two parts write the same member, so their order is free. The call itself has to come before
// StartProgram.
void WireProgram() {
  WireWindowCalls();
  WireMessageBoxes();
  WireIntegrityCheck();
  WireAlertPopup();
  WireDragPopup();
  WireReminderEditor();
  WireChooseReminder();
  WireHelp();
  WireFirstTimeDialog();
  WireMainDialog();
  WireConfigureDialog();
}
